#pragma once
// The four directions and their steps, as the geometry tests work them out independently
// of the line tables.

#include <cstdint>

#include "board/Fields.h"

namespace vexa {

namespace line_steps {

inline constexpr int32_t Directions[4] = {dirHorizontal, dirVertical, dirRising, dirFalling};

struct TStep {
  int32_t X, Y;
};

inline TStep StepOf(int32_t direction) {
  switch (direction) {
    case dirHorizontal: return {1, 0};
    case dirVertical: return {0, 1};
    case dirRising: return {1, -1};
    default: return {1, 1};
  }
}

}  // namespace line_steps

}  // namespace vexa
