#include "solver/Refutation.h"

#include <algorithm>

#include "solver/Regions.h"

namespace vexa {

namespace {

// Where no reply refutes every line at once, the replies tried as the first of two
// (RefutedByTwoReplies). More refute more lines, but each costs a look at every second
// reply.
constexpr int32_t RepliesTriedTwice = 4;

}  // namespace

template <int32_t WordCount>
TRefutationOf<WordCount>::TRefutationOf(const TStrikesOf<WordCount>& tables, const TBoundsOf<WordCount>& bounds)
    : Tables(tables), Bounds(bounds) {
  for (auto& killers : Killers)
    for (int32_t& killer : killers) killer = -1;
}

template <int32_t WordCount>
void TRefutationOf<WordCount>::NoteKiller(int32_t line, int32_t ply) {
  int32_t* killers = Killers[ply % KillerDepths];
  if (killers[0] == line) return;
  for (int32_t k = KillersKept - 1; k > 0; --k) killers[k] = killers[k - 1];
  killers[0] = line;
}

// The lines of the mover that a reply refutes whatever they are, found for all of them at
// once. Say the other draws the reply K while the mover passes, and the plain loss test of
// the bounds then holds for the mover with one move to spare: the other's sure moves less
// the spare count are at least the mover's most moves less one. Then K refutes every line
// L of the mover that does not strike K (and so is not struck by it: strikes go both
// ways). After L and K, in either order, the mover's most moves are one fewer at least: a
// largest set of his lines after both, with L added, is a set of his lines after K alone.
// And the other's sure moves are as many at least: his untouchable lines after K are
// struck by no open line of the mover, L among them, so they stay open and, with the
// mover's lines only fewer, untouchable. So the loss test holds after L and K. Only the
// plain test is used, as the contested count need not carry over.
//
// The replies that last refuted lines at this depth are tried first, then every line of
// the other that could refute a line not yet refuted. The first reply that refutes
// anything becomes a killer reply (see KillerWinsAtOnce). The replies that failed are
// kept in failed, with how far they fell short, for RefutedByTwoReplies.
template <int32_t WordCount>
TLineSetOf<WordCount> TRefutationOf<WordCount>::RefutedByOneReply(const TPosition& position, const TLines& lines,
                                                                  const TUntouchableAfterLines<WordCount>& afterLines,
                                                                  int32_t replyPly, TFailedReplies& failed) {
  TLines refuted;
  failed.Count = 0;
  auto tryReply = [&](int32_t reply) {
    if ((lines - refuted - Tables.OtherStruck(reply)).Empty()) return;
    const TPosition afterReply = AfterOtherLine(Tables, position, reply);
    const int32_t otherSure = MostMoves(afterLines.OtherAfterOwnLine(afterReply, reply), Tables);
    const int32_t shortfall = MostMoves(afterReply.Mover, Tables) - (otherSure - position.Spare + 1);
    if (shortfall > 0) {
      failed.Replies[failed.Count++] = TFailedReply{shortfall, reply};
      return;
    }
    if (refuted.Empty()) NoteKiller(reply, replyPly);
    refuted |= lines - Tables.OtherStruck(reply);
  };
  int32_t killers[KillersKept];
  std::copy(Killers[replyPly % KillerDepths], Killers[replyPly % KillerDepths] + KillersKept, killers);
  TLines others = position.Other;
  for (int32_t killer : killers) {
    if (killer < 0 || !others.Has(killer)) continue;
    others.Remove(killer);
    tryReply(killer);
  }
  ForEachLine(others, tryReply);
  return refuted;
}

// Lines of the mover that a reply R and a second reply K refute together, where no reply
// refutes them alone. Say the other draws R and then K while the mover passes twice, and
// the plain loss test then holds for the mover with two moves to spare. Take a line L of
// the mover that strikes neither R nor K, the reply R, and any answer M of the mover that
// does not strike K. After L, R, M and K the loss test holds for the mover: as in
// RefutedByOneReply, a largest set of his lines after all four, with L and M added, is a
// set of his lines after R and K alone (L and M are open there and strike neither each
// other nor the set), so his most moves are two fewer at least; and the other's
// untouchable lines after R and K are struck by neither L nor M, so they stay open and
// untouchable. So L is refuted by R when every answer M, that is every open line of the
// mover after L and R, leaves such a K that L does not strike. This needs the mover to
// have no spare move (a spare count above nought), which he could make instead of M.
//
// The replies tried as R are those that fell shortest in RefutedByOneReply, and each needs
// the other's untouchable lines after each K: listed once for the position after R,
// mostly copied from the listing for this position where afterLines lists the other's
// lines (the widest searches list none, and list them anew).
template <int32_t WordCount>
TLineSetOf<WordCount> TRefutationOf<WordCount>::RefutedByTwoReplies(const TPosition& position, const TLines& lines,
                                                                    const TUntouchableAfterLines<WordCount>& afterLines,
                                                                    TFailedReplies& failed) {
  TLines refuted;
  if (position.Spare > 0) return refuted;
  const TListingOf<WordCount> otherListing = afterLines.Listing();
  for (int32_t tried = 0; tried < RepliesTriedTwice; ++tried) {
    // The reply that fell shortest among those not tried that could refute a line left.
    TFailedReply* best = nullptr;
    for (int32_t i = 0; i < failed.Count; ++i) {
      TFailedReply& candidate = failed.Replies[i];
      if (candidate.Reply < 0 || (best && best->Shortfall <= candidate.Shortfall)) continue;
      if ((lines - refuted - Tables.OtherStruck(candidate.Reply)).Empty()) continue;
      best = &candidate;
    }
    if (!best) break;
    const int32_t reply = best->Reply;
    best->Reply = -1;  // tried
    const TLines open = lines - refuted - Tables.OtherStruck(reply);
    const TPosition afterReply = AfterOtherLine(Tables, position, reply);
    const TLines otherUntouchable = afterLines.OtherAfterOwnLine(afterReply, reply);
    if (otherListing.Made)
      OtherMade.FillFrom(*otherListing.Made, otherListing.Threats, afterReply.Other,
                         afterReply.Other - otherUntouchable, afterReply.Mover, Tables);
    else OtherMade.Fill(afterReply.Other, afterReply.Other - otherUntouchable, afterReply.Mover, Tables);
    // The open lines not yet refuted are the first left entries.
    int32_t left = 0;
    ForEachLine(open, [&](int32_t line) {
      const TLines answers = afterReply.Mover - Tables.OwnStruck(line);
      if (answers.Empty()) refuted.Add(line);
      else Unanswered[left++] = TUnanswered{line, answers};
    });
    // The second replies, until every open line is refuted.
    ForEachLine(afterReply.Other, [&](int32_t second) {
      if (left == 0) return;
      const TPosition afterBoth = AfterOtherLine(Tables, afterReply, second);
      const TLines otherSureLines = OtherMade.UntouchableAfter(otherUntouchable, afterBoth.Other, second);
      if (MostMoves(otherSureLines, Tables) - position.Spare + 2 < MostMoves(afterBoth.Mover, Tables)) return;
      for (int32_t i = 0; i < left;) {
        TUnanswered& entry = Unanswered[i];
        if (!Tables.OtherStruck(entry.Line).Has(second)) entry.Answers &= Tables.OtherStruck(second);
        if (!entry.Answers.Empty()) {
          ++i;
          continue;
        }
        refuted.Add(entry.Line);
        entry = Unanswered[--left];
      }
    });
  }
  return refuted;
}

template class TRefutationOf<2>;
template class TRefutationOf<3>;
template class TRefutationOf<4>;
template class TRefutationOf<8>;
template class TRefutationOf<16>;
template class TRefutationOf<32>;
template class TRefutationOf<144>;

}  // namespace vexa
