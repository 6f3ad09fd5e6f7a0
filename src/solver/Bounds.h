#pragma once
// What a position's counts of moves decide without a search: a win or a loss for the
// player to move, or nothing, and how good it looks for him when they decide nothing.

#include <cstdint>

#include "solver/LineTables.h"
#include "solver/Mirror.h"
#include "solver/Symmetries.h"
#include "solver/Untouchable.h"

namespace vexa {

enum class TProof : uint8_t { Win, Loss, Stopped };

template <int32_t WordCount>
class TBoundsOf {
public:
  using TLines = TLineSetOf<WordCount>;
  using TPosition = TSolvePositionOf<WordCount>;
  using TUntouchable = TUntouchableOf<WordCount>;

  // mirrors: the maps under which the other may answer every line with its image, or none.
  TBoundsOf(const TStrikesOf<WordCount>& tables, const TMirrorsOf<WordCount>* mirrors)
      : Tables(tables), Mirrors(mirrors) {}

  // Win or Loss for the mover when the bounds decide, else Stopped; with outlook, also
  // how good the position looks for the mover when they leave it open (see the definition).
  TProof Decide(const TPosition& position, const TUntouchable& untouchable, int32_t* outlook) const;
  // The loss tests of Decide alone, which need only the other's untouchable lines.
  bool MoverLoses(const TPosition& position, const TLines& otherUntouchable) const;

private:
  const TStrikesOf<WordCount>& Tables;
  const TMirrorsOf<WordCount>* Mirrors;

  bool OtherOutmovesByContested(const TPosition& position, const TLines& otherUntouchable, int32_t moverMost,
                                int32_t otherSure) const;
};

}  // namespace vexa
