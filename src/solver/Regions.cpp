#include "solver/Regions.h"

#include <algorithm>

namespace vexa {

// Why one-player regions may be taken out. The items here are the players' open lines: a
// line open for both is two items, one for each. Two items interact when a move on one
// strikes the other: two lines of one player when one is in the other's OwnStruck (which
// goes both ways), a line of each player when either is in the other's OtherStruck. A
// move strikes only items it interacts with, so a region, a set of items closed under
// interaction, is untouched by moves outside it, and its moves touch nothing outside.
// Two lines of one player that merely touch do not interact: a player may touch his own
// lines. In a region where only player P has open lines the other player never gains
// one (open sets only shrink), so the region is a heap of moves for P alone, untouched by
// anything else. What P can do there is make some number of moves, at most MostMoves of
// it, and he can make exactly that many by following one largest set in any order. Such
// a region plays like a pile of that many spare moves for P: each strategy with the
// region turns into one with the pile and back (a move in the region is a move from the
// pile; a move from the pile is the next line of the fixed largest set), so the outcome
// is the same. Piles of both players cancel move for move (the player with fewer takes
// one each time the other does), so only their difference matters: spare = mover's pile
// less the other's, and a spare move exists for the mover when spare > 0. Regions where
// both can move stay in the position and are searched together, never combined by
// outcome.

namespace {

// Whether at most one other line of the set strikes the line (it strikes itself).
template <int32_t WordCount>
bool IsLoose(const TLineSetOf<WordCount>& lines, int32_t line, const TStrikesOf<WordCount>& tables) {
  return (tables.OwnStruck(line) & lines).AtMostTwo();
}

// Takes every line that has at most one other line of the set striking it: some largest
// set holds such a line (a largest set holding its one neighbour can hold the line
// instead), so taking it and dropping what it strikes keeps the answer. Own strikes run
// along rows of one direction, so this alone usually empties the set.
template <int32_t WordCount>
int32_t TakeLooseLines(TLineSetOf<WordCount>& lines, const TStrikesOf<WordCount>& tables) {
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
// set takes its first line and every second one after it: (k + 1) / 2 lines. So the count
// is the set's size less the lines at odd places of their runs. Rows are numbered line
// after line (LineTables), so a line's row neighbour before it is one number down when
// FollowsInRow holds it.
//
// All runs at once, without a loop over them: the lines that continue a run (their row
// neighbour before is in the set) form runs of their own, one per run of two lines or
// more, each starting at place 1 of its run and kept apart from the next by that run's
// first line. The lines to leave out are those at even places of these continuation runs.
// Adding a run's start bit to the set sends a carry through the whole run, which clears
// it; so adding the start bits at even bit numbers clears exactly the runs that start at
// an even bit, whose even places are then their even bits, and the other runs' even places
// are their odd bits. The words are worked through as one long number, lowest word first,
// with shifted-out bits and the addition's carry passed on to the next word.
//
// Built for each number of words, so that the loop over them unrolls.
template <int32_t WordCount>
[[gnu::always_inline]] inline int32_t CountOnRows(const uint64_t* lines, const uint64_t* follows) {
  constexpr uint64_t EvenBits = 0x5555555555555555ull;
  int32_t count = 0;
  uint64_t lineCarry = 0, continueCarry = 0, addCarry = 0;
  for (int32_t w = 0; w < WordCount; ++w) {
    const uint64_t word = lines[w];
    const uint64_t continues = word & ((word << 1) | lineCarry) & follows[w];
    const uint64_t starts = continues & ~((continues << 1) | continueCarry);
    const uint64_t evenStarts = starts & EvenBits;
    const uint64_t partial = continues + evenStarts;
    const uint64_t sum = partial + addCarry;
    const uint64_t evenRuns = continues & ~sum;
    addCarry = uint64_t(partial < continues) | uint64_t(sum < partial);
    lineCarry = word >> 63;
    continueCarry = continues >> 63;
    const uint64_t leftOut = (evenRuns & EvenBits) | (continues & ~evenRuns & ~EvenBits);
    count += BitCount(word) - BitCount(leftOut);
  }
  return count;
}

// The solver spends much of its time here, a good part of it counting bits, so the count
// is built twice: for processors with a popcount instruction, which the compiler then
// uses for BitCount, and for those without. The build flags stay as they are, and the
// processor is asked once, when the program starts, which one it can run; the search
// then calls it through a pointer. (The compiler's own way of picking a build at
// start-up, target_clones, runs before ThreadSanitizer is ready and crashes it.)
template <int32_t WordCount>
[[gnu::target("popcnt")]] int32_t CountOnRowsWithPopcount(const uint64_t* lines, const uint64_t* follows) {
  return CountOnRows<WordCount>(lines, follows);
}

template <int32_t WordCount>
int32_t CountOnRowsWithoutPopcount(const uint64_t* lines, const uint64_t* follows) {
  return CountOnRows<WordCount>(lines, follows);
}

template <int32_t WordCount>
TCountOnRows CountOnRowsForThisProcessor() {
  // Called while the program's globals are set up, which may come before the compiler's
  // own look at the processor.
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt") ? CountOnRowsWithPopcount<WordCount> : CountOnRowsWithoutPopcount<WordCount>;
}

}  // namespace

namespace {

TCountsOnRows CountsForEachWidth() {
  TCountsOnRows counts{};
  counts[2] = CountOnRowsForThisProcessor<2>();
  counts[3] = CountOnRowsForThisProcessor<3>();
  counts[4] = CountOnRowsForThisProcessor<4>();
  counts[8] = CountOnRowsForThisProcessor<8>();
  counts[16] = CountOnRowsForThisProcessor<16>();
  counts[32] = CountOnRowsForThisProcessor<32>();
  counts[SearchWordsMost] = CountOnRowsForThisProcessor<SearchWordsMost>();
  return counts;
}

}  // namespace

const TCountsOnRows MostMovesOnRows = CountsForEachWidth();

template <int32_t WordCount>
int32_t MostMovesOffRows(TLineSetOf<WordCount> lines, const TStrikesOf<WordCount>& tables) {
  const int32_t taken = TakeLooseLines(lines, tables);
  if (lines.Empty()) return taken;
  // Every line has two neighbours or more: a largest set either leaves out the first
  // line or holds it and none of what it strikes.
  const int32_t line = lines.First();
  TLineSetOf<WordCount> without = lines;
  without.Remove(line);
  const int32_t best = std::max(MostMoves(without, tables), 1 + MostMoves(lines - tables.OwnStruck(line), tables));
  return taken + best;
}

namespace {

// The lines of candidates, untouchable lines of one player, whose whole region lies
// among them. No line of the other player strikes a candidate, and so a candidate
// strikes none of his either (strikes go both ways, LineTables): a candidate interacts
// only with lines of its own player. One goes when it strikes such a line outside the
// candidates; by the chains of interaction this reaches every line of a region that is
// not wholly among them, and never one of a region that is.
template <int32_t WordCount>
TLineSetOf<WordCount> WholeRegionsAmong(TLineSetOf<WordCount> candidates, const TLineSetOf<WordCount>& own,
                                        const TStrikesOf<WordCount>& tables) {
  bool changed = !candidates.Empty();
  while (changed) {
    changed = false;
    const TLineSetOf<WordCount> outside = own - candidates;
    ForEachLine(candidates, [&](int32_t line) {
      if (!tables.OwnStruck(line).Intersects(outside)) return;
      candidates.Remove(line);
      changed = true;
    });
  }
  return candidates;
}

}  // namespace

// Every line of a one-player region is untouchable: a line of the other player that
// struck it would interact with it, and so be in its region. So the regions are looked
// for among the untouchable lines only, which in most positions are few.
template <int32_t WordCount>
void SplitOffOnePlayerRegions(TLineSetOf<WordCount>& mover, TLineSetOf<WordCount>& other, int32_t& spare,
                              const TLineSetOf<WordCount>& moverUntouchable,
                              const TLineSetOf<WordCount>& otherUntouchable, const TStrikesOf<WordCount>& tables) {
  const TLineSetOf<WordCount> moverOnly = WholeRegionsAmong(moverUntouchable, mover, tables);
  const TLineSetOf<WordCount> otherOnly = WholeRegionsAmong(otherUntouchable, other, tables);
  if (!moverOnly.Empty()) {
    spare += MostMoves(moverOnly, tables);
    mover -= moverOnly;
  }
  if (!otherOnly.Empty()) {
    spare -= MostMoves(otherOnly, tables);
    other -= otherOnly;
  }
}

template int32_t MostMovesOffRows(TLineSetOf<2>, const TStrikesOf<2>&);
template int32_t MostMovesOffRows(TLineSetOf<3>, const TStrikesOf<3>&);
template int32_t MostMovesOffRows(TLineSetOf<4>, const TStrikesOf<4>&);
template int32_t MostMovesOffRows(TLineSetOf<8>, const TStrikesOf<8>&);
template int32_t MostMovesOffRows(TLineSetOf<16>, const TStrikesOf<16>&);
template int32_t MostMovesOffRows(TLineSetOf<32>, const TStrikesOf<32>&);
template int32_t MostMovesOffRows(TLineSetOf<144>, const TStrikesOf<144>&);
template void SplitOffOnePlayerRegions(TLineSetOf<2>&, TLineSetOf<2>&, int32_t&, const TLineSetOf<2>&,
                                       const TLineSetOf<2>&, const TStrikesOf<2>&);
template void SplitOffOnePlayerRegions(TLineSetOf<3>&, TLineSetOf<3>&, int32_t&, const TLineSetOf<3>&,
                                       const TLineSetOf<3>&, const TStrikesOf<3>&);
template void SplitOffOnePlayerRegions(TLineSetOf<4>&, TLineSetOf<4>&, int32_t&, const TLineSetOf<4>&,
                                       const TLineSetOf<4>&, const TStrikesOf<4>&);
template void SplitOffOnePlayerRegions(TLineSetOf<8>&, TLineSetOf<8>&, int32_t&, const TLineSetOf<8>&,
                                       const TLineSetOf<8>&, const TStrikesOf<8>&);
template void SplitOffOnePlayerRegions(TLineSetOf<16>&, TLineSetOf<16>&, int32_t&, const TLineSetOf<16>&,
                                       const TLineSetOf<16>&, const TStrikesOf<16>&);
template void SplitOffOnePlayerRegions(TLineSetOf<32>&, TLineSetOf<32>&, int32_t&, const TLineSetOf<32>&,
                                       const TLineSetOf<32>&, const TStrikesOf<32>&);
template void SplitOffOnePlayerRegions(TLineSetOf<144>&, TLineSetOf<144>&, int32_t&, const TLineSetOf<144>&,
                                       const TLineSetOf<144>&, const TStrikesOf<144>&);

}  // namespace vexa
