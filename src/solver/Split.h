#pragma once
// A proof cut into work units: the positions some plies below a given one that its
// proof needs, in the search's order, each to be solved on its own (on other machines)
// and the answers combined by the game's rule: a line wins when every reply to it loses
// for the opponent, and a position is lost when every line of its mover is refuted.

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "board/Fields.h"
#include "solver/Solver.h"

namespace vexa {

class TRaster;
class TPlayer;

// Deeper splits only multiply the units: each ply multiplies them by the open lines.
constexpr int32_t MaxSplitDepth = 8;
// More units than this would take longer to list and hand out than many of them to solve.
constexpr size_t MaxSplitUnits = 1000000;

// The split would list more than MaxSplitUnits units.
class TSplitTooLarge : public std::length_error {
public:
  using std::length_error::length_error;
};

struct TSplitUnit {
  // The lines that reach the unit from the given position, the players taking turns,
  // the given position's mover first; each carries its player's id.
  std::vector<TMove> Lines;
  // At each ply, the line's place among the open lines of its position in the search's
  // order: the unit's place in the tree of the proof.
  std::vector<int32_t> Path;
  // For the unit's player to move. Unknown: the unit needs a solve. Win or Loss: the
  // bounds or a mirror answer settle it at once; such a unit may stand above the depth
  // asked for, as nothing below it is needed.
  TSolveResult Result = TSolveResult::Unknown;
  // The path of an earlier position of the tree that is this one's up to a symmetry of
  // the lines, so that it has the same answer; empty when there is none. The earlier one
  // may be a unit or stand above units.
  std::vector<int32_t> TwinOf;
};

struct TSplit {
  // The open lines of the player to move, in the search's order, and the place of each in
  // the game's enumeration order (where the solve lists its winning lines).
  std::vector<TMove> FirstLines;
  std::vector<int32_t> FirstLineRanks;
  int32_t Symmetries = 1;         // as in TSolveReport
  std::vector<TSplitUnit> Units;  // in the tree's depth-first order
};

// The units depth plies (1 to MaxSplitDepth) below the position where mover is to move
// against other. Every first line is followed, as a table of all winning lines needs
// them; below, a position is settled as won once one of its lines leaves the other lost
// at once. Throws TTooManyLines as SolvePosition does and TSplitTooLarge.
TSplit SplitPosition(const TRaster& raster, const TPlayer& mover, const TPlayer& other, int32_t depth);

}  // namespace vexa
