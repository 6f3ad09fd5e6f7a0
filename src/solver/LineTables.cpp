#include "solver/LineTables.h"

#include <string>
#include <utility>

#include "board/RasterField.h"
#include "players/Player.h"

namespace vexa {

// Why fixed tables are enough. RegisterMove strikes lines from a list that depends only
// on the move and on whether the move is the player's own (its own line and the two it
// overlaps, or every line touching or crossing it), each through PlaceLine with
// plIgnoreOverlap on the player's RemainingField. There PlaceLine refuses a line exactly
// when it is not open: the only owners in that field are the player himself or no grid
// point, the overlap test is off, and the crossing test only looks for another player's
// diagonals. So in any position a move strikes (fixed list) ∩ (lines open now). A fresh
// player has every line of the board open, so striking on a fresh player yields
// (fixed list) ∩ (board's lines), and since the lines open now are board lines, the
// strike now is that fresh result ∩ (lines open now). Both players' fields are made from
// the same raster and the list does not name the player, so one table serves both.

int32_t DirectionSlot(int32_t direction) {
  switch (direction) {
    case dirHorizontal: return 0;
    case dirVertical: return 1;
    case dirRising: return 2;
    default: return 3;
  }
}

TLineTables::TLineTables(const TRaster& raster, const TField& open0, const TField& open1) : FieldWidth(open0.Width) {
  NumberLines(open0, open1);
  SetWords = WordsFor(Count());
  switch (SetWords) {
    case 2: Derive<2>(raster); break;
    case 3: Derive<3>(raster); break;
    case 4: Derive<4>(raster); break;
    case 8: Derive<8>(raster); break;
    case 16: Derive<16>(raster); break;
    case 32: Derive<32>(raster); break;
    default: Derive<SearchWordsMost>(raster); break;
  }
}

void TLineTables::NumberLines(const TField& open0, const TField& open1) {
  NumberAt.assign(size_t(4 * open0.Count), -1);
  for (int32_t y = 0; y < open0.Height; ++y)
    for (int32_t x = 0; x < open0.Width; ++x) {
      const int32_t at = x + y * open0.Width;
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
        if (!IsOpenIn(open0, x, y, d) && !IsOpenIn(open1, x, y, d)) continue;
        if (int32_t(Lines.size()) == MaxSolveLines)
          throw TTooManyLines("more than " + std::to_string(MaxSolveLines) + " open lines");
        NumberAt[size_t(4 * at + DirectionSlot(d))] = int32_t(Lines.size());
        Lines.push_back(TMove{x, y, d, 0});
      }
    }
}

int32_t TLineTables::NumberOf(const TMove& line) const {
  if (line.X < 0 || line.X >= FieldWidth || line.Y < 0 || !IsDirection(line.Direction)) return -1;
  const size_t at = size_t(4 * (line.X + line.Y * FieldWidth) + DirectionSlot(line.Direction));
  return at < NumberAt.size() ? NumberAt[at] : -1;
}

void ForEachStruckLine(const TRaster& raster, const std::vector<TMove>& lines, const std::vector<int32_t>& numberAt,
                       const std::function<void(size_t, int32_t, int32_t)>& onStruck) {
  const TPlayer fresh[2] = {TPlayer(0, raster, "", true, 0), TPlayer(1, raster, "", true, 0)};
  TPlayer work[2] = {fresh[0], fresh[1]};
  for (size_t i = 0; i < lines.size(); ++i)
    for (int32_t side = 0; side < 2; ++side) {
      work[side].RegisterMove(lines[i], true);
      const TField& before = fresh[side].RemainingField;
      TField& after = work[side].RemainingField;
      for (int32_t at = 0; at < after.Count; ++at) {
        const int32_t gained = after.Points[size_t(at)].Lines & ~before.Points[size_t(at)].Lines;
        for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
          const int32_t number = (gained & d) ? numberAt[size_t(4 * at + DirectionSlot(d))] : -1;
          if (number >= 0) onStruck(i, side, number);
        }
      }
      after.Points = before.Points;
    }
}

namespace {

// A solve's strike tables while they are worked out, in sets of WordCount words.
template <int32_t WordCount>
struct TStrikeSets {
  using TLines = TLineSetOf<WordCount>;
  std::vector<TLines> Own;
  std::vector<TLines> Other;
  std::vector<TLines> OtherReach;
  TLines Follows;
  // The row neighbours of each line, before and after it (-1 at a row's ends), where the
  // lines form rows (FindRows).
  std::vector<int32_t> Before;
  std::vector<int32_t> After;

  int32_t Count() const { return int32_t(Own.size()); }
};

template <int32_t WordCount>
void DeriveStrikes(TStrikeSets<WordCount>& sets, const TRaster& raster, const std::vector<TMove>& lines,
                   const std::vector<int32_t>& numberAt) {
  sets.Own.assign(lines.size(), TLineSetOf<WordCount>());
  sets.Other.assign(lines.size(), TLineSetOf<WordCount>());
  ForEachStruckLine(raster, lines, numberAt, [&](size_t line, int32_t side, int32_t struck) {
    (side == 0 ? sets.Own : sets.Other)[line].Add(struck);
  });
}

// The one-player count (Regions) and the move bounds of the search take a sequence of
// one player's moves to be a set of lines none of which strikes another; that needs
// each line to strike itself and "strikes" to go both ways. The region split takes a
// line that no line of the other player strikes to strike none of his either. The
// overlap rule and the touching or crossing rule are both symmetric, so this only fails
// if the bookkeeping changed its meaning.
template <int32_t WordCount>
void CheckStrikesAreMutual(const TStrikeSets<WordCount>& sets) {
  for (int32_t i = 0; i < sets.Count(); ++i) {
    if (!sets.Own[size_t(i)].Has(i)) throw std::logic_error("a line does not strike itself for its player");
    ForEachLine(sets.Own[size_t(i)], [&](int32_t j) {
      if (!sets.Own[size_t(j)].Has(i)) throw std::logic_error("own strikes are not mutual");
    });
    ForEachLine(sets.Other[size_t(i)], [&](int32_t j) {
      if (!sets.Other[size_t(j)].Has(i)) throw std::logic_error("strikes on the other player are not mutual");
    });
  }
}

// Whether the own strikes form rows, noting each line's neighbours in its row.
template <int32_t WordCount>
bool FindRows(TStrikeSets<WordCount>& sets) {
  const size_t count = sets.Own.size();
  sets.Before.assign(count, -1);
  sets.After.assign(count, -1);
  std::vector<bool> placed(count, false);
  auto neighbours = [&](int32_t line) {
    TLineSetOf<WordCount> others = sets.Own[size_t(line)];
    others.Remove(line);
    return others;
  };
  bool rows = true;
  for (int32_t i = 0; i < sets.Count(); ++i) {
    const TLineSetOf<WordCount> around = neighbours(i);
    if (!around.AtMostTwo()) rows = false;
    // A row is walked from one of its ends: a line with one neighbour or none.
    if (placed[size_t(i)] || around.Count() > 1) continue;
    int32_t previous = -1;
    for (int32_t line = i; line >= 0;) {
      placed[size_t(line)] = true;
      sets.Before[size_t(line)] = previous;
      TLineSetOf<WordCount> ahead = neighbours(line);
      if (previous >= 0) ahead.Remove(previous);
      const int32_t next = ahead.Empty() ? -1 : ahead.First();
      if (next >= 0 && placed[size_t(next)]) break;
      sets.After[size_t(line)] = next;
      previous = line;
      line = next;
    }
  }
  // A line never reached from an end lies on a closed loop, which rows do not have.
  for (size_t i = 0; i < placed.size(); ++i)
    if (!placed[i]) rows = false;
  return rows;
}

template <int32_t WordCount>
TLineSetOf<WordCount> Renumbered(const TLineSetOf<WordCount>& set, const std::vector<int32_t>& newNumber) {
  TLineSetOf<WordCount> renumbered;
  ForEachLine(set, [&](int32_t line) { renumbered.Add(newNumber[size_t(line)]); });
  return renumbered;
}

// The new numbers of the lines, row after row, each row from its first line on (rows in
// the order of their first lines), by old number; byRows gets the old numbers in the
// new order.
std::vector<int32_t> NumbersByRows(const std::vector<int32_t>& before, const std::vector<int32_t>& after,
                                   std::vector<int32_t>& byRows) {
  byRows.clear();
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i] < 0)
      for (int32_t line = int32_t(i); line >= 0; line = after[size_t(line)]) byRows.push_back(line);
  std::vector<int32_t> newNumber(before.size());
  for (size_t n = 0; n < byRows.size(); ++n) newNumber[size_t(byRows[n])] = int32_t(n);
  return newNumber;
}

template <int32_t WordCount>
void DeriveReaches(TStrikeSets<WordCount>& sets) {
  sets.OtherReach.assign(sets.Own.size(), TLineSetOf<WordCount>());
  for (size_t i = 0; i < sets.Own.size(); ++i)
    ForEachLine(sets.Other[i], [&](int32_t line) { sets.OtherReach[i] |= sets.Other[size_t(line)]; });
}

template <int32_t WordCount>
void AppendWords(std::vector<uint64_t>& words, const TLineSetOf<WordCount>& set) {
  words.insert(words.end(), set.Words, set.Words + WordCount);
}

template <int32_t WordCount>
void Flatten(std::vector<TLineSetOf<WordCount>>& sets, std::vector<uint64_t>& words) {
  words.reserve(sets.size() * WordCount);
  for (const TLineSetOf<WordCount>& set : sets) AppendWords(words, set);
  std::vector<TLineSetOf<WordCount>>().swap(sets);
}

}  // namespace

// Works out what each line strikes in sets of WordCount words, renumbers the lines by
// rows where there are rows (only the numbers change: every table is carried over, and
// Rank keeps the enumeration order for whatever is put in that order), and keeps the
// sets' words.
template <int32_t WordCount>
void TLineTables::Derive(const TRaster& raster) {
  TStrikeSets<WordCount> sets;
  DeriveStrikes(sets, raster, Lines, NumberAt);
  CheckStrikesAreMutual(sets);
  Ranks.resize(Lines.size());
  for (int32_t i = 0; i < Count(); ++i) Ranks[size_t(i)] = i;
  RowsFound = FindRows(sets);
  if (RowsFound) {
    std::vector<int32_t> byRows;
    const std::vector<int32_t> newNumber = NumbersByRows(sets.Before, sets.After, byRows);
    TStrikeSets<WordCount> renumbered;
    std::vector<TMove> lines(Lines.size());
    for (size_t n = 0; n < byRows.size(); ++n) {
      const size_t old = size_t(byRows[n]);
      lines[n] = Lines[old];
      renumbered.Own.push_back(Renumbered(sets.Own[old], newNumber));
      renumbered.Other.push_back(Renumbered(sets.Other[old], newNumber));
      Ranks[n] = int32_t(old);
      if (n > 0 && sets.Before[old] == byRows[n - 1]) renumbered.Follows.Add(int32_t(n));
    }
    for (int32_t& number : NumberAt)
      if (number >= 0) number = newNumber[size_t(number)];
    Lines = std::move(lines);
    sets = std::move(renumbered);
  }
  DeriveReaches(sets);
  // One table at a time, each set's memory given back once its words are kept: with
  // thousands of lines each table takes some 10 MB.
  Flatten(sets.Own, Own);
  Flatten(sets.Other, Other);
  Flatten(sets.OtherReach, OtherReach);
  AppendWords(Follows, sets.Follows);
}

}  // namespace vexa
