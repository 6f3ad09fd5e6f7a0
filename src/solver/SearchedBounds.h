#pragma once
// Integer bounds on the value of a region, found by searching the region alone against
// piles of spare moves: far sharper than the counts of moves each player can make there,
// and each search is of that region only, not of every region left open together.

#include <cstdint>
#include <functional>
#include <optional>

#include "solver/LineGraph.h"
#include "solver/Solver.h"

namespace vexa {

// The search of the region alone with Left (the solve's mover) or Right to move and
// spare moves for the player to move (negative: for his opponent). Unknown when it gave
// up, which leaves the bound it was to decide as it was.
using TSearchAlone = std::function<TSolveResult(bool leftToMove, int32_t spare)>;

// The tightest integer bounds within known, which must hold: the largest Low with
// Low <= value and the smallest High with value <= High, as far as the searches end.
TValueBounds SearchedBounds(const TValueBounds& known, const TSearchAlone& search);

}  // namespace vexa
