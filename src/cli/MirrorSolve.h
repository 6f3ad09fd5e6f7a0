#pragma once
// Positions too large for the solver's search that the mirror answers settle anyway:
// every empty symmetric board is won by the first player, and a board whose centre is a
// hole, such as the Ring, is lost by the player to move.

#include <cstdint>
#include <optional>

#include "game/Game.h"
#include "solver/Solver.h"

namespace vexa {

// The proof by mirror answers of the position with toMove to move, when there is one:
// a loss when the other answers every line with its image, or (only when not every
// winning line is asked for, as others may win too) a win with the line that starts
// the answers. No search is made, so nodes and table hits are nought.
std::optional<TSolveReport> SolveByMirror(const TGame& game, int32_t toMove, bool allLines);

}  // namespace vexa
