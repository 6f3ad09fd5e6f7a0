#pragma once
// Independent regions of a position, and the regions where only one player can still
// move, which the search replaces by a count of spare moves.

#include <cstdint>

#include "solver/LineSet.h"
#include "solver/LineTables.h"

namespace vexa {

// The lines of live linked to seeds through chains of linked lines (seeds included when
// live). Lines of live outside it can neither strike nor be struck by anything inside.
TLineSet RegionOf(const TLineSet& seeds, const TLineSet& live, const TLineTables& tables);

// The most moves one player can make in a row among these lines of his, with nobody
// else striking them: the largest set of them none of which strikes another.
int32_t MostMoves(TLineSet lines, const TLineTables& tables);

// Takes the regions where only one player has open lines out of the position and adds
// their worth to spare, which counts the mover's spare moves less the other's.
void SplitOffOnePlayerRegions(TLineSet& mover, TLineSet& other, int32_t& spare, const TLineTables& tables);

}  // namespace vexa
