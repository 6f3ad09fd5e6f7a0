#pragma once
// In which order the search tries the lines of the player to move, and which of them it
// need not try at all.

#include <cstdint>

#include "solver/Bounds.h"
#include "solver/LineTables.h"
#include "solver/PositionAfter.h"
#include "solver/Refutation.h"
#include "solver/Untouchable.h"

namespace vexa {

struct TKeyedLine;

template <int32_t WordCount>
class TMoveOrderOf {
public:
  using TLines = TLineSetOf<WordCount>;
  using TPosition = TSolvePositionOf<WordCount>;
  using TUntouchable = TUntouchableOf<WordCount>;

  TMoveOrderOf(const TStrikesOf<WordCount>& tables, const TBoundsOf<WordCount>& bounds,
               TRefutationOf<WordCount>& refutation)
      : Tables(tables), Bounds(bounds), Refutation(refutation) {}

  // These lines of the mover in the order the search tries them; returns their number.
  // winsAtOnce: some line leaves the other lost by the bounds alone (it is then first;
  // with justSearch only that line is given, and lines that lose by the bounds alone
  // are left out).
  // history: how often each line won before for this mover (see TSearch::ProveByMoves),
  // or null.
  // afterLines: the untouchable lines after each line of the position.
  // replyPly: with justSearch, the depth of the replies whose killer lines may refute a
  // line at once (see the definition), or -1.
  int32_t OrderMoves(const TPosition& position, const TLines& lines, int32_t* order, bool justSearch, bool& winsAtOnce,
                     const TUntouchableAfterLines<WordCount>& afterLines, const int64_t* history = nullptr,
                     int32_t replyPly = -1);
  // The order where one line must be found (see the definition); rated: how many lines
  // at the start had their bounds tried in full and found open.
  int32_t OrderByFirstLook(const TPosition& position, const TLines& lines, int32_t* order, bool& winsAtOnce,
                           const TUntouchableAfterLines<WordCount>& afterLines, const int64_t* history, int32_t& rated);
  // Lines of the mover that a neighbour does at least as well as.
  TLines Dominated(const TPosition& position) const;

private:
  const TStrikesOf<WordCount>& Tables;
  const TBoundsOf<WordCount>& Bounds;
  TRefutationOf<WordCount>& Refutation;

  TProof RateLine(const TPosition& position, const TPosition& next, int32_t line, const TUntouchable& untouchable,
                  const int64_t* history, TKeyedLine& keyed) const;
};

}  // namespace vexa
