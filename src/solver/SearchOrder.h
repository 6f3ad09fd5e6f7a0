#pragma once
// The order in which the solve tries the lines of a position before it knows anything
// about them, shared by the solve's first lines and the split into work units, so that
// units come in the order the solve itself would prove them.

#include <cstdint>

#include "solver/Search.h"
#include "solver/Untouchable.h"

namespace vexa {

// The mover's open lines of the position in the search's first-look order, written to
// order; returns their number. winsAtOnce: some line leaves the other lost by the bounds
// alone (it is then first).
template <int32_t WordCount>
int32_t LinesInSearchOrder(TSearch<WordCount>& search, const TStrikesOf<WordCount>& tables,
                           const TSolvePositionOf<WordCount>& position, int32_t* order, bool& winsAtOnce) {
  const TUntouchableAfterLines<WordCount> afterLines(position, UntouchableIn(position, tables), tables,
                                                     TListedByMakers::None);
  return search.OrderMoves(position, position.Mover, order, false, winsAtOnce, afterLines);
}

}  // namespace vexa
