#include "solver/Search.h"

#include <algorithm>
#include <climits>

#include "solver/Contested.h"
#include "solver/Regions.h"
#include "solver/Untouchable.h"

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

// Between two looks at the stop rule.
constexpr int64_t StopCheckNodes = 1024;

// Where one line must be found, the lines worth a full rating (OrderByFirstLook).
constexpr int32_t LinesRatedInFull = 4;

// Where no reply refutes every line at once, the replies tried as the first of two
// (RefutedByTwoReplies). More refute more lines, but each costs a look at every second
// reply.
constexpr int32_t RepliesTriedTwice = 4;

void SortKeyed(TKeyedLine* keyed, int32_t count) {
  std::sort(keyed, keyed + count, [](const TKeyedLine& a, const TKeyedLine& b) {
    if (a.Outlook != b.Outlook) return a.Outlook < b.Outlook;
    if (a.History != b.History) return a.History > b.History;
    if (a.Rating != b.Rating) return a.Rating > b.Rating;
    return a.Rank < b.Rank;
  });
}

// The contested count (Contested) costs several plain counts, and in the boards measured
// it never made up more than 7 moves for the mover's test or 5 for the other's, so it is
// not tried beyond that. Leaving it out only leaves a position to the search.
constexpr int32_t MoverShortfallTried = 7;
constexpr int32_t OtherShortfallTried = 5;

// The kind of position a line leads to, as far as the search can tell: whether every line
// there will likely have to be refuted (see ProveByMoves).
bool EveryLineRefutedLikelyAfter(bool everyLineRefutedLikely, bool lineFailedBefore) {
  return !everyLineRefutedLikely && !lineFailedBefore;
}

}  // namespace

void TSharedLines::ListLinesToRefute(const int32_t* lines, int32_t count) {
  std::lock_guard<std::mutex> guard(Lock);
  if (ListedCount.load(std::memory_order_relaxed) >= 0) return;
  for (int32_t i = 0; i < count; ++i) Listed[lines[i]] = true;
  ListedCount.store(count, std::memory_order_relaxed);
}

void TSharedLines::NoteRefuted(int32_t line) {
  std::lock_guard<std::mutex> guard(Lock);
  if (!Listed[line] || Refuted[line]) return;
  Refuted[line] = true;
  RefutedCount.fetch_add(1, std::memory_order_relaxed);
}

template <int32_t WordCount>
TProof TSearch<WordCount>::Prove(const TPosition& position, const TStopRule& rule, TSharedLines* shared,
                                 bool everyLineRefutedLikely) {
  Rule = rule;
  Shared = shared;
  Stopped = false;
  const TProof proof = Node(position, 0, everyLineRefutedLikely, false, UntouchableIn(position, Tables), {});
  NodesShown.store(Nodes, std::memory_order_relaxed);
  return Stopped ? TProof::Stopped : proof;
}

template <int32_t WordCount>
bool TSearch<WordCount>::ShouldStop() {
  NodesShown.store(Nodes, std::memory_order_relaxed);
  if (Rule.Stop && Rule.Stop->load(std::memory_order_relaxed)) return true;
  if (Rule.Decided && Rule.Decided->load(std::memory_order_relaxed)) return true;
  return Rule.FirstWinningRank && Rule.FirstWinningRank->load(std::memory_order_relaxed) < Rule.Rank;
}

// Tries the bounds below; Stopped when the position needs a search. With outlook it also
// rates the position for the mover when the bounds leave it open: his longest run and
// sure moves against the other's, spare moves counting for both kinds; the search tries
// the lines that leave the other the worst outlook first.
//
// The bounds: a player who keeps to his untouchable lines (and his spare moves) can make
// that many moves whatever the other does, and the other can never make more than his
// longest run unhindered (MostMoves; being struck only shortens it). The mover moves
// first, so he wins when his sure moves outnumber the other's most moves, and loses when
// the other's sure moves are at least his most moves. When these plain tests fall short
// by a little, the sharper count of contested lines (Contested) may still decide. Before
// all these, a position the other wins by mirroring every line (Mirror) is a loss.
//
// Taking out the one-player regions first (Regions) would change neither the bounds nor
// the outlook, so it is left to the table's key (Node): a one-player region is a whole
// region of untouchable lines, striking nothing else of its player, so MostMoves of his
// lines and of his untouchable lines both drop by exactly its worth when it goes, and the
// spare count gains that worth for him. Each test and the outlook weigh a player's most
// or sure moves against the spare count with the same sign, so they come out the same.
// A position where the mover has no line is decided here too: the other's lines are then
// all untouchable, so his sure and most moves agree and one of the two tests holds.
template <int32_t WordCount>
TProof TSearch<WordCount>::Bounds(const TPosition& position, const TUntouchable& untouchable, int32_t* outlook) const {
  const TLines& moverUntouchable = untouchable.Mover;
  const TLines& otherUntouchable = untouchable.Other;
  if (Mirrors && Mirrors->MoverLoses(position)) return TProof::Loss;
  // With no untouchable line on either side, each line of each player is struck by one
  // of the other's. So either both have lines, a run of one move at least each, and
  // without sure or spare moves the bounds decide nothing; or neither has any, and the
  // mover, without a spare move, has lost.
  if (!outlook && position.Spare == 0 && moverUntouchable.Empty() && otherUntouchable.Empty())
    return position.Mover.Empty() ? TProof::Loss : TProof::Stopped;
  const int32_t moverMost = MostMoves(position.Mover, Tables);
  const int32_t otherMost = MostMoves(position.Other, Tables);
  const int32_t moverSure = MostMoves(moverUntouchable, Tables);
  const int32_t otherSure = MostMoves(otherUntouchable, Tables);
  if (moverSure + position.Spare > otherMost) return TProof::Win;
  if (otherSure - position.Spare >= moverMost) return TProof::Loss;
  if (otherMost - moverSure - position.Spare <= MoverShortfallTried &&
      SurelyOutmoves(position.Mover, moverUntouchable, moverSure, position.Other, otherMost, true, -position.Spare,
                     Tables))
    return TProof::Win;
  if (OtherOutmovesByContested(position, otherUntouchable, moverMost, otherSure)) return TProof::Loss;
  if (outlook) *outlook = moverMost + moverSure - otherMost - otherSure + 2 * position.Spare;
  return TProof::Stopped;
}

// The loss tests of Bounds alone, which need only the other's untouchable lines.
template <int32_t WordCount>
bool TSearch<WordCount>::LosesByBounds(const TPosition& position, const TLines& otherUntouchable) const {
  if (position.Spare == 0 && otherUntouchable.Empty()) return position.Mover.Empty();
  const int32_t moverMost = MostMoves(position.Mover, Tables);
  const int32_t otherSure = MostMoves(otherUntouchable, Tables);
  if (otherSure - position.Spare >= moverMost) return true;
  return OtherOutmovesByContested(position, otherUntouchable, moverMost, otherSure);
}

// The loss test of the contested count, with the plain counts already made.
template <int32_t WordCount>
bool TSearch<WordCount>::OtherOutmovesByContested(const TPosition& position, const TLines& otherUntouchable,
                                                  int32_t moverMost, int32_t otherSure) const {
  return moverMost - otherSure + position.Spare <= OtherShortfallTried &&
         SurelyOutmoves(position.Other, otherUntouchable, otherSure, position.Mover, moverMost, false,
                        position.Spare - 1, Tables);
}

// The proven answer for the position from the table, or else by prove(), then stored.
template <int32_t WordCount>
template <typename ProveAnew>
TProof TSearch<WordCount>::ThroughTable(const TPosition& position, ProveAnew prove) {
  uint64_t hash = 0;
  const TPosition key = Symmetries.Canonical(position, hash);
  bool moverWins = false;
  if (Table.Find(key, hash, moverWins)) {
    ++TableHits;
    return moverWins ? TProof::Win : TProof::Loss;
  }
  const int64_t nodesBefore = Nodes;
  const TProof proof = prove();
  if (proof != TProof::Stopped) Table.Store(key, hash, proof == TProof::Win, Nodes - nodesBefore);
  return proof;
}

// A node. Exact at every step: the region split and the spare-move bounds are argued
// where they are defined and below; the table hands out only proven results of the very
// same position or of an image of it under a symmetry of the lines (Symmetries).
// The position is all that matters: which lines each player may still draw decides his
// moves and, through the fixed strike tables, what each move leaves; the spare count
// stands for the regions taken out. The players' names, the drawn lines and who drew
// them reach the future only through these sets.
template <int32_t WordCount>
TProof TSearch<WordCount>::Node(TPosition position, int32_t ply, bool everyLineRefutedLikely, bool boundsOpen,
                                TUntouchable untouchable, const TListingOf<WordCount>& listingBefore) {
  ++Nodes;
  if (Nodes % StopCheckNodes == 0 && ShouldStop()) Stopped = true;
  if (Stopped) return TProof::Stopped;
  const TProof settled = boundsOpen ? TProof::Stopped : Bounds(position, untouchable, nullptr);
  if (settled != TProof::Stopped) return settled;
  auto drawerUntouchable = [&](int32_t killer, const TPosition& next) {
    return DrawerUntouchableAfter(next, untouchable.Mover, killer, Tables);
  };
  if (KillerWinsAtOnce(position, ply, drawerUntouchable)) return TProof::Win;
  // Every line of a one-player region is untouchable: with none, there is none to take out.
  // The regions taken out strike nothing the other keeps, so what stays untouchable is
  // what stays open of the untouchable lines.
  if (!untouchable.Mover.Empty() || !untouchable.Other.Empty()) {
    SplitOffOnePlayerRegions(position.Mover, position.Other, position.Spare, untouchable.Mover, untouchable.Other,
                             Tables);
    untouchable.Mover &= position.Mover;
    untouchable.Other &= position.Other;
  }

  // Where every line must be refuted, most positions have each line refuted at once by a
  // reply or two (RefutedByOneReply, RefutedByTwoReplies). That costs less than a look-up
  // in the table, and such positions seldom come again, so it comes first, and its
  // answer is not stored.
  if (everyLineRefutedLikely) {
    const TUntouchableAfterLines<WordCount> afterLines(position, untouchable, Tables, TListedByMakers::OtherLines,
                                                       listingBefore);
    TLines lines = position.Mover - Dominated(position);
    TFailedReplies failed;
    lines -= RefutedByOneReply(position, lines, afterLines, ply + 1, failed);
    if (!lines.Empty()) lines -= RefutedByTwoReplies(position, lines, afterLines, failed);
    if (lines.Empty() && position.Spare <= 0) return TProof::Loss;
    return ThroughTable(position, [&] { return ProveByMoves(position, untouchable, ply, true, afterLines, lines); });
  }
  return ThroughTable(position, [&] {
    const TUntouchableAfterLines<WordCount> afterLines(position, untouchable, Tables, TListedByMakers::MoverLines,
                                                       listingBefore);
    return ProveByMoves(position, untouchable, ply, false, afterLines, position.Mover - Dominated(position));
  });
}

// Lines are tried by the outlook after them (see Bounds), the other's worst first, then
// those that won more often before (history), then by how many of the other's open lines
// they strike (the computer players' rating of a line), then in the game's enumeration
// order. A line after which the bounds alone show the other losing comes first of all.
// With justSearch the order is only what the search needs: it ends at the first such
// line met, as that line is all the search needs (so the lines are looked at in their
// numbering instead), and it leaves out the lines after which the bounds show the other
// winning, as they can neither win nor need refuting. With replyPly, the depth of the
// replies, a line is first tried against the replies that last refuted lines at that
// depth (KillerWinsAtOnce), and left out when one of them shows it losing by the bounds.
template <int32_t WordCount>
int32_t TSearch<WordCount>::OrderMoves(const TPosition& position, const TLines& lines, int32_t* order, bool justSearch,
                                       bool& winsAtOnce, const TUntouchableAfterLines<WordCount>& afterLines,
                                       const int64_t* history, int32_t replyPly) {
  TKeyedLine keyed[MaxSolveLines];
  int32_t count = 0;
  winsAtOnce = false;
  ForEachLine(lines, [&](int32_t line) {
    if (winsAtOnce && justSearch) return;
    const TPosition next = AfterLine(position, line);
    const TLines moverUntouchable = afterLines.MoverAfter(next, line);
    auto replierUntouchable = [&](int32_t reply, const TPosition& afterReply) {
      return afterLines.OtherAfterReply(afterReply, line, reply, moverUntouchable);
    };
    if (replyPly >= 0 && KillerWinsAtOnce(next, replyPly, replierUntouchable)) return;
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
TProof TSearch<WordCount>::RateLine(const TPosition& position, const TPosition& next, int32_t line,
                                    const TUntouchable& untouchable, const int64_t* history, TKeyedLine& keyed) const {
  int32_t outlook = 0;
  const TProof settled = Bounds(next, untouchable, &outlook);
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
int32_t TSearch<WordCount>::OrderByFirstLook(const TPosition& position, const TLines& lines, int32_t* order,
                                             bool& winsAtOnce, const TUntouchableAfterLines<WordCount>& afterLines,
                                             const int64_t* history, int32_t& rated) {
  struct TLook {
    int32_t Balance;  // the other's most moves less the drawer's sure moves
    int32_t Line;
  } looks[MaxSolveLines];
  int32_t count = 0;
  winsAtOnce = false;
  rated = 0;
  ForEachLine(lines, [&](int32_t line) {
    if (winsAtOnce) return;
    const TPosition next = AfterLine(position, line);
    const TLines drawerUntouchable = afterLines.OtherAfter(next, line);
    // The plain loss test of Bounds, which also covers the other left without a line:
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
  TKeyedLine keyed[MaxSolveLines];
  for (int32_t i = 0; i < candidates; ++i) {
    const int32_t line = looks[i].Line;
    const TPosition next = AfterLine(position, line);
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
TLineSetOf<WordCount> TSearch<WordCount>::Dominated(const TPosition& position) const {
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

// Whether one of the lines that last left the other lost by the bounds alone at this
// depth does so here too. Positions at one depth are often siblings that differ in a
// line or two, so it usually does, and then neither the table nor the ordering of every
// line is needed: a line after which the other loses proves the win like any other.
// drawerUntouchable(killer, next) gives the mover's untouchable lines in next, the
// position after he draws the killer line.
template <int32_t WordCount>
template <typename DrawerUntouchable>
bool TSearch<WordCount>::KillerWinsAtOnce(const TPosition& position, int32_t ply, DrawerUntouchable drawerUntouchable) {
  for (int32_t k = 0; k < KillersKept; ++k) {
    const int32_t killer = Killers[ply % KillerDepths][k];
    if (killer < 0 || !position.Mover.Has(killer)) continue;
    const TPosition next = AfterLine(position, killer);
    if (!LosesByBounds(next, drawerUntouchable(killer, next))) continue;
    NoteKiller(killer, ply);
    return true;
  }
  return false;
}

template <int32_t WordCount>
void TSearch<WordCount>::NoteKiller(int32_t line, int32_t ply) {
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
TLineSetOf<WordCount> TSearch<WordCount>::RefutedByOneReply(const TPosition& position, const TLines& lines,
                                                            const TUntouchableAfterLines<WordCount>& afterLines,
                                                            int32_t replyPly, TFailedReplies& failed) {
  TLines refuted;
  failed.Count = 0;
  auto tryReply = [&](int32_t reply) {
    if ((lines - refuted - Tables.OtherStruck(reply)).Empty()) return;
    const TPosition afterReply = AfterOtherLine(position, reply);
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
// mostly copied from the listing for this position (afterLines lists the other's lines).
template <int32_t WordCount>
TLineSetOf<WordCount> TSearch<WordCount>::RefutedByTwoReplies(const TPosition& position, const TLines& lines,
                                                              const TUntouchableAfterLines<WordCount>& afterLines,
                                                              TFailedReplies& failed) {
  TLines refuted;
  if (position.Spare > 0) return refuted;
  const TListingOf<WordCount> otherListing = afterLines.Listing();
  TMadeUntouchable<WordCount> otherMade;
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
    const TPosition afterReply = AfterOtherLine(position, reply);
    const TLines otherUntouchable = afterLines.OtherAfterOwnLine(afterReply, reply);
    otherMade.FillFrom(*otherListing.Made, otherListing.Threats, afterReply.Other, afterReply.Other - otherUntouchable,
                       afterReply.Mover, Tables);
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
      const TPosition afterBoth = AfterOtherLine(afterReply, second);
      const TLines otherSureLines = otherMade.UntouchableAfter(otherUntouchable, afterBoth.Other, second);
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

// A spare move, when there is one, comes after every line. lines: the mover's lines still
// to try (see Node).
template <int32_t WordCount>
TProof TSearch<WordCount>::ProveByMoves(const TPosition& position, const TUntouchable& untouchable, int32_t ply,
                                        bool everyLineRefutedLikely,
                                        const TUntouchableAfterLines<WordCount>& afterLines, const TLines& lines) {
  int32_t order[MaxSolveLines];
  bool winsAtOnce = false;
  int64_t* history = History[ply & 1];
  // Where every line must likely be refuted, each line is first tried against the replies
  // that refuted its siblings, which most often refute it too, before it is rated.
  // Elsewhere this would cost a look at lines that are never searched, and the line to
  // search is picked by a first look at every line and full ratings of only the most
  // promising.
  int32_t rated = 0;
  int32_t count = 0;
  if (everyLineRefutedLikely) {
    count = OrderMoves(position, lines, order, true, winsAtOnce, afterLines, history, ply + 1);
    rated = count;
  } else {
    count = OrderByFirstLook(position, lines, order, winsAtOnce, afterLines, history, rated);
  }
  if (winsAtOnce) {
    NoteKiller(order[0], ply);
    return TProof::Win;
  }
  // Where one line must be found, the first line tried nearly always wins, so after it
  // every line of the opponent must be refuted. Once a line has failed, the position
  // likely has no winning line, and after each of the others the opponent likely wins
  // with one line of his.
  bool lineFailed = false;
  // A node derives its listing of untouchable lines from its parent's when both list the
  // same player's, which they do when the kinds of position alternate (see Node).
  auto childListing = [&](bool childEveryLine) {
    return childEveryLine != everyLineRefutedLikely ? afterLines.Listing() : TListingOf<WordCount>{};
  };
  auto proveLine = [&](int32_t i) {
    const int64_t nodesBefore = Nodes;
    // The ordering found the bounds open after the first rated lines it gives.
    const TPosition next = AfterLine(position, order[i]);
    const bool childEveryLine = EveryLineRefutedLikelyAfter(everyLineRefutedLikely, lineFailed);
    const TProof reply =
        Node(next, ply + 1, childEveryLine, i < rated, afterLines.After(next, order[i]), childListing(childEveryLine));
    lineFailed = lineFailed || reply == TProof::Win;
    if (reply == TProof::Loss) history[order[i]] += Nodes - nodesBefore;
    if (reply == TProof::Win && ply == 0 && Shared) Shared->NoteRefuted(order[i]);
    return reply;
  };
  // Threads proving the same position share its lines: each first proves those no other
  // has taken up, then looks at the rest, whose proofs the others store in the table as
  // they finish them; a line another is still proving is proven again, which happens only
  // at the end. Each starts at its own place in the order: neighbouring lines lead to many
  // of the same positions, which one thread proving them in turn finds in the table, while
  // two proving them side by side both miss.
  TLines proven;
  const bool shared = ply == 0 && Shared && everyLineRefutedLikely;
  if (shared) Shared->ListLinesToRefute(order, count);
  if (shared && Variations > 1) {
    const int32_t start = Variation * count / Variations;
    for (int32_t k = 0; k < count; ++k) {
      const int32_t i = (start + k) % count;
      if (Shared->Taken[order[i]].exchange(true, std::memory_order_relaxed)) continue;
      const TProof reply = proveLine(i);
      if (reply != TProof::Win) return reply == TProof::Loss ? TProof::Win : reply;
      proven.Add(order[i]);
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    if (proven.Has(order[i])) continue;
    const TProof reply = proveLine(i);
    if (reply != TProof::Win) return reply == TProof::Loss ? TProof::Win : reply;
  }
  if (position.Spare > 0) {
    // Passing changes no open line, so the untouchable lines only change sides.
    const bool childEveryLine = EveryLineRefutedLikelyAfter(everyLineRefutedLikely, lineFailed);
    const TProof reply = Node(TPosition{position.Other, position.Mover, -(position.Spare - 1)}, ply + 1, childEveryLine,
                              false, TUntouchable{untouchable.Other, untouchable.Mover}, childListing(childEveryLine));
    if (reply != TProof::Win) return reply == TProof::Loss ? TProof::Win : reply;
  }
  return TProof::Loss;
}

template class TSearch<2>;
template class TSearch<3>;
template class TSearch<4>;

}  // namespace vexa
