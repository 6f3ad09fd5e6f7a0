#include "solver/MoveOrder.h"

#include <algorithm>
#include <climits>

#include "solver/Regions.h"

namespace vexa {

// A line with what orders it (OrderMoves).
struct TKeyedLine {
  int32_t Outlook;
  int64_t History;
  int32_t Rating;
  int32_t Rank;
  int32_t Line;
};

namespace {

// Where one line must be found, the lines worth a full rating (OrderByFirstLook).
constexpr int32_t LinesRatedInFull = 4;

void SortKeyed(TKeyedLine* keyed, int32_t count) {
  std::sort(keyed, keyed + count, [](const TKeyedLine& a, const TKeyedLine& b) {
    if (a.Outlook != b.Outlook) return a.Outlook < b.Outlook;
    if (a.History != b.History) return a.History > b.History;
    if (a.Rating != b.Rating) return a.Rating > b.Rating;
    return a.Rank < b.Rank;
  });
}

}  // namespace

// Lines are tried by the outlook after them (see TBoundsOf::Decide), the other's worst first, then
// those that won more often before (history), then by how many of the other's open lines
// they strike (the computer players' rating of a line), then in the game's enumeration
// order. A line after which the bounds alone show the other losing comes first of all.
// With justSearch the order is only what the search needs: it ends at the first such
// line met, as that line is all the search needs (so the lines are looked at in their
// numbering instead), and it leaves out the lines after which the bounds show the other
// winning, as they can neither win nor need refuting. With replyPly, the depth of the
// replies, a line is first tried against the replies that last refuted lines at that
// depth (TRefutationOf::KillerWinsAtOnce), and left out when one of them shows it losing by the bounds.
template <int32_t WordCount>
int32_t TMoveOrderOf<WordCount>::OrderMoves(const TPosition& position, const TLines& lines, int32_t* order,
                                            bool justSearch, bool& winsAtOnce,
                                            const TUntouchableAfterLines<WordCount>& afterLines, const int64_t* history,
                                            int32_t replyPly) {
  TKeyedLine keyed[TLineSetOf<WordCount>::Capacity];
  int32_t count = 0;
  winsAtOnce = false;
  ForEachLine(lines, [&](int32_t line) {
    if (winsAtOnce && justSearch) return;
    const TPosition next = AfterLine(Tables, position, line);
    const TLines moverUntouchable = afterLines.MoverAfter(next, line);
    auto replierUntouchable = [&](int32_t reply, const TPosition& afterReply) {
      return afterLines.OtherAfterReply(afterReply, line, reply, moverUntouchable);
    };
    if (replyPly >= 0 && Refutation.KillerWinsAtOnce(next, replyPly, replierUntouchable)) return;
    const TProof settled = RateLine(
        position, next, line, TUntouchable{moverUntouchable, afterLines.OtherAfter(next, line)}, history, keyed[count]);
    if (settled == TProof::Win && justSearch) return;
    winsAtOnce = winsAtOnce || settled == TProof::Loss;
    ++count;
  });
  if (winsAtOnce && justSearch) {
    order[0] = keyed[count - 1].Line;
    return 1;
  }
  SortKeyed(keyed, count);
  for (int32_t i = 0; i < count; ++i) order[i] = keyed[i].Line;
  return count;
}

// Bounds after the line, with the line's keys for OrderMoves.
template <int32_t WordCount>
TProof TMoveOrderOf<WordCount>::RateLine(const TPosition& position, const TPosition& next, int32_t line,
                                         const TUntouchable& untouchable, const int64_t* history,
                                         TKeyedLine& keyed) const {
  int32_t outlook = 0;
  const TProof settled = Bounds.Decide(next, untouchable, &outlook);
  const int32_t rating = position.Other.Count() - next.Mover.Count();
  keyed = TKeyedLine{settled == TProof::Loss ? INT32_MIN : outlook, history ? history[line] : 0, rating,
                     Tables.Rank(line), line};
  return settled;
}

// The order where one line must be found, with much less work than OrderMoves: the line
// it puts first nearly always wins, and rating every line in full was most of the work of
// the whole search. A first look at each line makes the plain loss test of the bounds
// for the position after it, and so learns the other's most moves there and the drawer's
// sure moves. A line that passes the test is given alone, as in OrderMoves. Otherwise the
// lines are put in order by those two counts, the other's fewest most moves and the
// drawer's most sure moves first, and the first few of them are rated in full and put in
// OrderMoves' order. On the boards measured the line that OrderMoves puts first is nearly
// always among them, and the proofs come out no larger. Returns the number of lines, and
// in rated those at the start whose bounds were tried in full and found open (the rest
// still need them). Only the speed depends on any of this: every line not found to lose
// is still given.
template <int32_t WordCount>
int32_t TMoveOrderOf<WordCount>::OrderByFirstLook(const TPosition& position, const TLines& lines, int32_t* order,
                                                  bool& winsAtOnce, const TUntouchableAfterLines<WordCount>& afterLines,
                                                  const int64_t* history, int32_t& rated) {
  struct TLook {
    int32_t Balance;  // the other's most moves less the drawer's sure moves
    int32_t Line;
  } looks[TLineSetOf<WordCount>::Capacity];
  int32_t count = 0;
  winsAtOnce = false;
  rated = 0;
  ForEachLine(lines, [&](int32_t line) {
    if (winsAtOnce) return;
    const TPosition next = AfterLine(Tables, position, line);
    const TLines drawerUntouchable = afterLines.OtherAfter(next, line);
    // The plain loss test of the bounds (TBoundsOf::Decide), which also covers the other left without a line:
    // his most moves are then none.
    const int32_t otherMost = MostMoves(next.Mover, Tables);
    const int32_t drawerSure = MostMoves(drawerUntouchable, Tables);
    if (drawerSure - next.Spare >= otherMost) winsAtOnce = true;
    looks[count++] = TLook{otherMost - drawerSure, line};
  });
  if (winsAtOnce) {
    order[0] = looks[count - 1].Line;
    return 1;
  }
  const int32_t candidates = std::min(count, LinesRatedInFull);
  std::partial_sort(looks, looks + candidates, looks + count, [](const TLook& a, const TLook& b) {
    return a.Balance != b.Balance ? a.Balance < b.Balance : a.Line < b.Line;
  });
  TKeyedLine keyed[TLineSetOf<WordCount>::Capacity];
  for (int32_t i = 0; i < candidates; ++i) {
    const int32_t line = looks[i].Line;
    const TPosition next = AfterLine(Tables, position, line);
    const TProof settled = RateLine(position, next, line, afterLines.After(next, line), history, keyed[rated]);
    if (settled == TProof::Loss) {
      winsAtOnce = true;
      order[0] = line;
      return 1;
    }
    if (settled != TProof::Win) ++rated;
  }
  SortKeyed(keyed, rated);
  int32_t given = 0;
  for (int32_t i = 0; i < rated; ++i) order[given++] = keyed[i].Line;
  for (int32_t i = candidates; i < count; ++i) order[given++] = looks[i].Line;
  return given;
}

// Why a line may be left out when a neighbour of it does at least as well. Having more
// open lines never hurts a player, and the opponent having fewer never helps the
// opponent: by induction over the game, every move of the smaller side is a move of the
// larger one too, and leaves sets in the same relation, since a move strikes the same
// fixed lines in both. Say line a of the mover ends a run of his open lines in its row
// and b is its neighbour in the run. Drawing a takes a and b from the mover (a's other
// neighbour is not his), drawing b takes a, b and maybe more; so when a strikes every
// open line of the other that b strikes, the position after a is at least as good for
// the mover as the one after b in both sets, spare moves alike. If a loses, b loses;
// if b wins, a wins: b need not be tried. In a run of two where each does as well as
// the other, only the lower numbered one stays.
template <int32_t WordCount>
TLineSetOf<WordCount> TMoveOrderOf<WordCount>::Dominated(const TPosition& position) const {
  TLines dominated;
  if (!Tables.OwnStrikesFormRows()) return dominated;
  // The lines that end a run of two or more: with a neighbour in the run on one side only.
  const TLines& follows = Tables.FollowsInRow();
  const TLines& mover = position.Mover;
  const TLines runBefore = mover & follows & mover.ShiftedUp();
  const TLines runAfter = mover & (mover & follows).ShiftedDown();
  const TLines runEnds = (runBefore | runAfter) - (runBefore & runAfter);
  ForEachLine(runEnds, [&](int32_t line) {
    if (dominated.Has(line)) return;
    const int32_t neighbour = runBefore.Has(line) ? line - 1 : line + 1;
    if (((Tables.OtherStruck(neighbour) & position.Other) - Tables.OtherStruck(line)).Empty()) dominated.Add(neighbour);
  });
  return dominated;
}

template class TMoveOrderOf<2>;
template class TMoveOrderOf<3>;
template class TMoveOrderOf<4>;
template class TMoveOrderOf<8>;
template class TMoveOrderOf<16>;
template class TMoveOrderOf<32>;
template class TMoveOrderOf<144>;

}  // namespace vexa
