#include "solver/Regions.h"

#include <algorithm>

namespace vexa {

// Why one-player regions may be taken out. Call a region a set of live lines closed under
// "linked" (Linked is symmetric). A move strikes only lines linked to it, so a move
// outside a region strikes nothing inside, and a move inside strikes nothing outside. In a
// region where only player P has open lines the other player never gains one (open sets
// only shrink), so the region is a heap of moves for P alone, untouched by anything else.
// What P can do there is make some number of moves, at most MostMoves of it, and he can
// make exactly that many by following one largest set in any order. Such a region plays
// like a pile of that many spare moves for P: each strategy with the region turns into
// one with the pile and back (a move in the region is a move from the pile; a move from
// the pile is the next line of the fixed largest set), so the outcome is the same.
// Piles of both players cancel move for move (the player with fewer takes one each time
// the other does), so only their difference matters: spare = mover's pile less the
// other's, and a spare move exists for the mover when spare > 0. Regions where both can
// move stay in the position and are searched together, never combined by outcome.

TLineSet RegionOf(const TLineSet& seeds, const TLineSet& live, const TLineTables& tables) {
  TLineSet reached = seeds & live;
  TLineSet frontier = reached;
  while (!frontier.Empty()) {
    TLineSet next;
    ForEachLine(frontier, [&](int32_t line) { next |= tables.Linked(line); });
    next &= live;
    next -= reached;
    reached |= next;
    frontier = next;
  }
  return reached;
}

namespace {

// Whether at most one other line of the set strikes the line (it strikes itself).
bool IsLoose(const TLineSet& lines, int32_t line, const TLineTables& tables) {
  return (tables.OwnStruck(line) & lines).AtMostTwo();
}

// Takes every line that has at most one other line of the set striking it: some largest
// set holds such a line (a largest set holding its one neighbour can hold the line
// instead), so taking it and dropping what it strikes keeps the answer. Own strikes run
// along rows of one direction, so this alone usually empties the set.
int32_t TakeLooseLines(TLineSet& lines, const TLineTables& tables) {
  int32_t taken = 0;
  bool changed = true;
  while (changed) {
    changed = false;
    ForEachLine(lines, [&](int32_t line) {
      if (!lines.Has(line) || !IsLoose(lines, line, tables)) return;
      lines -= tables.OwnStruck(line);
      ++taken;
      changed = true;
    });
  }
  return taken;
}

// Along a row a line strikes only its neighbours, so the lines of the set on one row
// form runs that do not strike each other, and a run of k lines is a path whose largest
// set leaves out every second line: (k + 1) / 2 of them.
int32_t MostMovesOnRows(const TLineSet& lines, const TLineTables& tables) {
  int32_t count = 0;
  ForEachLine(lines, [&](int32_t line) {
    const int32_t before = tables.RowBefore(line);
    if (before >= 0 && lines.Has(before)) return;  // inside a run counted from its start
    int32_t length = 0;
    for (int32_t l = line; l >= 0 && lines.Has(l); l = tables.RowAfter(l)) ++length;
    count += (length + 1) / 2;
  });
  return count;
}

}  // namespace

int32_t MostMoves(TLineSet lines, const TLineTables& tables) {
  if (tables.OwnStrikesFormRows()) return MostMovesOnRows(lines, tables);
  const int32_t taken = TakeLooseLines(lines, tables);
  if (lines.Empty()) return taken;
  // Every line has two neighbours or more: a largest set either leaves out the first
  // line or holds it and none of what it strikes.
  const int32_t line = lines.First();
  TLineSet without = lines;
  without.Remove(line);
  const int32_t best = std::max(MostMoves(without, tables), 1 + MostMoves(lines - tables.OwnStruck(line), tables));
  return taken + best;
}

void SplitOffOnePlayerRegions(TLineSet& mover, TLineSet& other, int32_t& spare, const TLineTables& tables) {
  const TLineSet live = mover | other;
  const TLineSet moverOnly = mover - RegionOf(other, live, tables);
  const TLineSet otherOnly = other - RegionOf(mover, live, tables);
  if (!moverOnly.Empty()) {
    spare += MostMoves(moverOnly, tables);
    mover -= moverOnly;
  }
  if (!otherOnly.Empty()) {
    spare -= MostMoves(otherOnly, tables);
    other -= otherOnly;
  }
}

}  // namespace vexa
