#pragma once
// Independent regions of a position, and the regions where only one player can still
// move, which the search replaces by a count of spare moves.

#include <array>
#include <cstdint>

#include "solver/LineSet.h"
#include "solver/LineTables.h"

namespace vexa {

// MostMoves where own strikes form rows (TLineTables::OwnStrikesFormRows), the usual
// case: a count over the words of the set, no search. By the number of words of the sets
// (2, 3, 4, 8, 16, 32 or SearchWordsMost; the rest empty), each built for the processor
// at hand (see the definition).
using TCountOnRows = int32_t (*)(const uint64_t* lines, const uint64_t* follows);
using TCountsOnRows = std::array<TCountOnRows, SearchWordsMost + 1>;
extern const TCountsOnRows MostMovesOnRows;

// MostMoves for tables whose own strikes do not form rows, by a small search.
template <int32_t WordCount>
int32_t MostMovesOffRows(TLineSetOf<WordCount> lines, const TStrikesOf<WordCount>& tables);

// The most moves one player can make in a row among these lines of his, with nobody
// else striking them: the largest set of them none of which strikes another. Inline, as
// the search counts this in nearly every step.
template <int32_t WordCount>
inline int32_t MostMoves(const TLineSetOf<WordCount>& lines, const TStrikesOf<WordCount>& tables) {
  if (tables.OwnStrikesFormRows()) return MostMovesOnRows[WordCount](lines.Words, tables.FollowsInRow().Words);
  return MostMovesOffRows(lines, tables);
}

// Takes the regions where only one player has open lines out of the position and adds
// their worth to spare, which counts the mover's spare moves less the other's. The
// untouchable sets are each player's lines that no open line of the other strikes.
template <int32_t WordCount>
void SplitOffOnePlayerRegions(TLineSetOf<WordCount>& mover, TLineSetOf<WordCount>& other, int32_t& spare,
                              const TLineSetOf<WordCount>& moverUntouchable,
                              const TLineSetOf<WordCount>& otherUntouchable, const TStrikesOf<WordCount>& tables);

}  // namespace vexa
