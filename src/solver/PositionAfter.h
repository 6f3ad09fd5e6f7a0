#pragma once
// The positions a line leaves, built at every step of the search: defined here, where the
// compiler inlines them.

#include <cstdint>

#include "solver/LineTables.h"
#include "solver/Symmetries.h"

namespace vexa {

// The position after the mover draws the line, seen from the other player.
template <int32_t WordCount>
TSolvePositionOf<WordCount> AfterLine(const TStrikesOf<WordCount>& tables, const TSolvePositionOf<WordCount>& position,
                                      int32_t line) {
  return TSolvePositionOf<WordCount>{position.Other - tables.OtherStruck(line), position.Mover - tables.OwnStruck(line),
                                     -position.Spare};
}

// The position after the other draws the line while the mover passes, the mover still
// to move: where the search tries the other's replies as if the mover passed.
template <int32_t WordCount>
TSolvePositionOf<WordCount> AfterOtherLine(const TStrikesOf<WordCount>& tables,
                                           const TSolvePositionOf<WordCount>& position, int32_t line) {
  return TSolvePositionOf<WordCount>{position.Mover - tables.OtherStruck(line), position.Other - tables.OwnStruck(line),
                                     position.Spare};
}

}  // namespace vexa
