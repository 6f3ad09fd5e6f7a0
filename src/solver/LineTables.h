#pragma once
// The lines of one solve, numbered, and what drawing each of them strikes: tables taken
// from the players' own bookkeeping, so the solver plays by the game's rules without a
// second copy of them.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "board/Fields.h"
#include "solver/LineSet.h"

namespace vexa {

class TRaster;

// More lines are open than a solve can number (MaxSolveLines), or than the sets of
// the search or of a valued region hold.
class TTooManyLines : public std::length_error {
public:
  using std::length_error::length_error;
};

// Whether the line centred at (x, y) in the direction is open in a RemainingField.
inline bool IsOpenIn(const TField& remaining, int32_t x, int32_t y, int32_t direction) {
  const TGridPoint& point = remaining.Points[size_t(x + y * remaining.Width)];
  return (point.FreeLines & direction) && !(point.Lines & direction);
}

// The slot of a direction (1, 2, 4, 8) in tables by point and direction, which hold a
// line at 4 * point + slot.
int32_t DirectionSlot(int32_t direction);

// What drawing each of these lines strikes, from fresh players' bookkeeping on the raster
// (the argument is at the top of LineTables.cpp): onStruck(i, side, number) for every
// line numbered in numberAt (by 4 * point + slot, -1 for none) that lines[i] takes away
// from its drawer (side 0) or from the other player (side 1).
void ForEachStruckLine(const TRaster& raster, const std::vector<TMove>& lines, const std::vector<int32_t>& numberAt,
                       const std::function<void(size_t, int32_t, int32_t)>& onStruck);

class TLineTables {
public:
  // Numbers the lines open in either field and works out, for each, what it strikes.
  // The fields are the two players' RemainingFields over this raster. Throws
  // TTooManyLines when more than MaxSolveLines are open, which no board the game
  // accepts has.
  TLineTables(const TRaster& raster, const TField& open0, const TField& open1);

  int32_t Count() const { return int32_t(Lines.size()); }
  const TMove& Line(int32_t number) const { return Lines[size_t(number)]; }
  // The line's place in the game's enumeration order (rows, then points, then
  // directions 1, 2, 4, 8). Numbers follow the rows below instead, when there are rows.
  int32_t Rank(int32_t number) const { return Ranks[size_t(number)]; }
  // The line's number, or -1 when it is not one of this solve's lines.
  int32_t NumberOf(const TMove& line) const;

  // The sets below are kept in as few words as the lines need (WordsFor), so a small
  // region's tables stay small; each is read as a set of any width that holds them.
  int32_t Words() const { return SetWords; }
  // The numbered lines open in a RemainingField over the same raster.
  template <int32_t WordCount>
  TLineSetOf<WordCount> OpenIn(const TField& remaining) const {
    TLineSetOf<WordCount> open;
    for (int32_t i = 0; i < Count(); ++i) {
      const TMove& line = Lines[size_t(i)];
      if (IsOpenIn(remaining, line.X, line.Y, line.Direction)) open.Add(i);
    }
    return open;
  }

  // The mover's own lines that drawing the line strikes (it and the same-direction
  // lines it overlaps).
  const uint64_t* OwnStruck(int32_t number) const { return &Own[size_t(number) * size_t(SetWords)]; }
  // The other player's lines that drawing the line strikes (every line touching or
  // crossing it).
  const uint64_t* OtherStruck(int32_t number) const { return &Other[size_t(number) * size_t(SetWords)]; }
  // Every line that some line of the other's struck by drawing this one strikes as the
  // other's: the mover's lines that may lose their last threat when those lines go.
  const uint64_t* ReachOfOtherStruck(int32_t number) const { return &OtherReach[size_t(number) * size_t(SetWords)]; }
  // Whether a set of these tables holds the line.
  static bool Holds(const uint64_t* set, int32_t line) { return (set[line >> 6] >> (line & 63)) & 1u; }

  // Own strikes link a line to the lines of its direction that it overlaps, so they
  // should form rows: paths along which each line strikes only its two neighbours.
  // Whether they do. Then the lines of a row are numbered one after the other, and
  // FollowsInRow holds every line whose row neighbour before it is the line numbered
  // one below, so that whole rows are walked with a few word operations.
  bool OwnStrikesFormRows() const { return RowsFound; }
  const uint64_t* FollowsInRow() const { return Follows.data(); }

private:
  int32_t FieldWidth = 0;
  int32_t SetWords = 0;
  bool RowsFound = false;
  std::vector<int32_t> Ranks;
  std::vector<TMove> Lines;
  std::vector<int32_t> NumberAt;  // by point and direction slot: 4 * (x + y * width) + slot
  // One set of SetWords words for each line, one after the other.
  std::vector<uint64_t> Own;
  std::vector<uint64_t> Other;
  std::vector<uint64_t> OtherReach;
  std::vector<uint64_t> Follows;

  void NumberLines(const TField& open0, const TField& open1);
  template <int32_t WordCount>
  void Derive(const TRaster& raster);
};

// The strike tables of a solve in sets of WordCount words, which the search uses: it
// runs with the fewest words that hold the solve's lines (WordsFor), and every set
// operation costs by its words. Throws TTooManyLines when the lines do not fit.
template <int32_t WordCount>
class TStrikesOf {
public:
  using TLines = TLineSetOf<WordCount>;

  explicit TStrikesOf(const TLineTables& tables) : Tables(tables) {
    if (tables.Count() > 64 * WordCount) throw TTooManyLines("more lines than the search's sets hold");
    const int32_t words = tables.Words();
    for (int32_t i = 0; i < tables.Count(); ++i) {
      Own.push_back(TLines::FromWords(tables.OwnStruck(i), words));
      Other.push_back(TLines::FromWords(tables.OtherStruck(i), words));
      OtherReach.push_back(TLines::FromWords(tables.ReachOfOtherStruck(i), words));
    }
    Follows = TLines::FromWords(tables.FollowsInRow(), words);
  }

  int32_t Count() const { return Tables.Count(); }
  int32_t Rank(int32_t number) const { return Tables.Rank(number); }
  bool OwnStrikesFormRows() const { return Tables.OwnStrikesFormRows(); }
  // As in TLineTables.
  const TLines& OwnStruck(int32_t number) const { return Own[size_t(number)]; }
  const TLines& OtherStruck(int32_t number) const { return Other[size_t(number)]; }
  const TLines& ReachOfOtherStruck(int32_t number) const { return OtherReach[size_t(number)]; }
  const TLines& FollowsInRow() const { return Follows; }

private:
  const TLineTables& Tables;
  std::vector<TLines> Own;
  std::vector<TLines> Other;
  std::vector<TLines> OtherReach;
  TLines Follows;
};

}  // namespace vexa
