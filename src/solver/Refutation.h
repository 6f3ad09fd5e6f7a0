#pragma once
// Which lines of the player to move are refuted without a search of their own: by a reply
// or two of the other that the bounds show winning whatever the line was, and which line
// of the mover wins at once by being the one that did so in the positions beside.

#include <cstdint>

#include "solver/Bounds.h"
#include "solver/LineTables.h"
#include "solver/PositionAfter.h"
#include "solver/Untouchable.h"

namespace vexa {

template <int32_t WordCount>
class TRefutationOf {
public:
  using TLines = TLineSetOf<WordCount>;
  using TPosition = TSolvePositionOf<WordCount>;

  TRefutationOf(const TStrikesOf<WordCount>& tables, const TBoundsOf<WordCount>& bounds);

  template <typename DrawerUntouchable>
  bool KillerWinsAtOnce(const TPosition& position, int32_t ply, DrawerUntouchable drawerUntouchable);
  // The line left the other lost by the bounds alone at this depth.
  void NoteKiller(int32_t line, int32_t ply);

  // Replies that refuted no line alone, with how many moves they fell short by.
  struct TFailedReply {
    int32_t Shortfall;
    int32_t Reply;
  };
  struct TFailedReplies {
    TFailedReply Replies[TLineSetOf<WordCount>::Capacity];
    int32_t Count = 0;
  };
  TLines RefutedByOneReply(const TPosition& position, const TLines& lines,
                           const TUntouchableAfterLines<WordCount>& afterLines, int32_t replyPly,
                           TFailedReplies& failed);
  TLines RefutedByTwoReplies(const TPosition& position, const TLines& lines,
                             const TUntouchableAfterLines<WordCount>& afterLines, TFailedReplies& failed);

private:
  const TStrikesOf<WordCount>& Tables;
  const TBoundsOf<WordCount>& Bounds;
  // By depth (wrapping round; only a hint): the last two lines that won by the bounds
  // alone, the latest first.
  static constexpr int32_t KillerDepths = 64;
  static constexpr int32_t KillersKept = 2;
  int32_t Killers[KillerDepths][KillersKept];
  // An open line with its answers that no second reply found so far takes care of.
  struct TUnanswered {
    int32_t Line;
    TLines Answers;
  };
  // RefutedByTwoReplies' open lines: a member, as the table is large and zeroing it on
  // every call cost 1-2% of a solve.
  TUnanswered Unanswered[TLineSetOf<WordCount>::Capacity];
  // RefutedByTwoReplies' listing of the other's lines after a reply: a member, as it is
  // large with many lines.
  TMadeUntouchable<WordCount> OtherMade;
};

// Whether one of the lines that last left the other lost by the bounds alone at this
// depth does so here too. Positions at one depth are often siblings that differ in a
// line or two, so it usually does, and then neither the table nor the ordering of every
// line is needed: a line after which the other loses proves the win like any other.
// drawerUntouchable(killer, next) gives the mover's untouchable lines in next, the
// position after he draws the killer line.
template <int32_t WordCount>
template <typename DrawerUntouchable>
bool TRefutationOf<WordCount>::KillerWinsAtOnce(const TPosition& position, int32_t ply,
                                                DrawerUntouchable drawerUntouchable) {
  for (int32_t k = 0; k < KillersKept; ++k) {
    const int32_t killer = Killers[ply % KillerDepths][k];
    if (killer < 0 || !position.Mover.Has(killer)) continue;
    const TPosition next = AfterLine(Tables, position, killer);
    if (!Bounds.MoverLoses(next, drawerUntouchable(killer, next))) continue;
    NoteKiller(killer, ply);
    return true;
  }
  return false;
}

}  // namespace vexa
