#pragma once
// Independent regions of a position, and the regions where only one player can still
// move, which the search replaces by a count of spare moves.

#include <cstdint>

#include "solver/LineSet.h"
#include "solver/LineTables.h"

namespace vexa {

// The most moves one player can make in a row among these lines of his, with nobody
// else striking them: the largest set of them none of which strikes another.
template <int32_t WordCount>
int32_t MostMoves(TLineSetOf<WordCount> lines, const TStrikesOf<WordCount>& tables);

// Takes the regions where only one player has open lines out of the position and adds
// their worth to spare, which counts the mover's spare moves less the other's. The
// untouchable sets are each player's lines that no open line of the other strikes.
template <int32_t WordCount>
void SplitOffOnePlayerRegions(TLineSetOf<WordCount>& mover, TLineSetOf<WordCount>& other, int32_t& spare,
                              const TLineSetOf<WordCount>& moverUntouchable,
                              const TLineSetOf<WordCount>& otherUntouchable, const TStrikesOf<WordCount>& tables);

}  // namespace vexa
