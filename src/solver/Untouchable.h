#pragma once
// Each player's lines that the other can never take away, worked out for a position from
// scratch or, much cheaper, from those of the position before the last line.

#include "solver/LineSet.h"
#include "solver/LineTables.h"
#include "solver/Symmetries.h"

namespace vexa {

// Each player's lines of a position that no open line of the other strikes: the other can
// never take them away, only the player's own moves can.
struct TUntouchable {
  TLineSet Mover;
  TLineSet Other;
};

TUntouchable UntouchableIn(const TSolvePosition& position, const TLineTables& tables);

// The untouchable lines of next, the position after the mover of a position drew the line,
// from those of that position (before).
TUntouchable UntouchableAfter(const TSolvePosition& next, const TUntouchable& before, int32_t line,
                              const TLineTables& tables);

}  // namespace vexa
