#include "solver/Search.h"

#include "solver/Regions.h"
#include "solver/Untouchable.h"

namespace vexa {

namespace {

// Between two looks at the stop rule: a node of a few hundred lines takes microseconds, one
// of thousands up to a tenth of a second, which a time limit should not wait a thousand
// times.
template <int32_t WordCount>
constexpr int64_t StopCheckNodes = WordCount <= 16 ? 1024 : 1;

// The kind of position a line leads to, as far as the search can tell: whether every line
// there will likely have to be refuted (see ProveByMoves).
bool EveryLineRefutedLikelyAfter(bool everyLineRefutedLikely, bool lineFailedBefore) {
  return !everyLineRefutedLikely && !lineFailedBefore;
}

}  // namespace

template <int32_t WordCount>
TProof TSearch<WordCount>::Prove(const TPosition& position, const TStopRule& rule, TSharedLines* shared,
                                 bool everyLineRefutedLikely) {
  Rule = rule;
  Shared = shared;
  Stopped = false;
  StackRanOut = false;
  StackTop = uintptr_t(__builtin_frame_address(0));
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

template <int32_t WordCount>
typename TSearch<WordCount>::TNodeWork& TSearch<WordCount>::WorkAt(int32_t ply) {
  while (int32_t(WorkByPly.size()) <= ply) WorkByPly.push_back(std::make_unique<TNodeWork>(Tables));
  return *WorkByPly[size_t(ply)];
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
  if (Nodes % StopCheckNodes<WordCount> == 0 && ShouldStop()) Stopped = true;
  // The stack grows down; a frame below the room left stops the search rather than
  // overrunning it.
  if (StackTop - uintptr_t(__builtin_frame_address(0)) > StackRoom) StackRanOut = Stopped = true;
  if (Stopped) return TProof::Stopped;
  const TProof settled = boundsOpen ? TProof::Stopped : Bounds.Decide(position, untouchable, nullptr);
  if (settled != TProof::Stopped) return settled;
  auto drawerUntouchable = [&](int32_t killer, const TPosition& next) {
    return DrawerUntouchableAfter(next, untouchable.Mover, killer, Tables);
  };
  if (Refutation.KillerWinsAtOnce(position, ply, drawerUntouchable)) return TProof::Win;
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
  // reply or two (TRefutationOf). That costs less than a look-up
  // in the table, and such positions seldom come again, so it comes first, and its
  // answer is not stored.
  TNodeWork& work = WorkAt(ply);
  TUntouchableAfterLines<WordCount>& afterLines = work.AfterLines;
  if (everyLineRefutedLikely) {
    afterLines.Reset(position, untouchable, ListedWhereKept<WordCount>(TListedByMakers::OtherLines), listingBefore);
    TLines lines = position.Mover - Order.Dominated(position);
    typename TRefutationOf<WordCount>::TFailedReplies& failed = work.Failed;
    lines -= Refutation.RefutedByOneReply(position, lines, afterLines, ply + 1, failed);
    if (!lines.Empty()) lines -= Refutation.RefutedByTwoReplies(position, lines, afterLines, failed);
    if (lines.Empty() && position.Spare <= 0) return TProof::Loss;
    return ThroughTable(position, [&] { return ProveByMoves(position, untouchable, ply, true, afterLines, lines); });
  }
  return ThroughTable(position, [&] {
    afterLines.Reset(position, untouchable, ListedWhereKept<WordCount>(TListedByMakers::MoverLines), listingBefore);
    return ProveByMoves(position, untouchable, ply, false, afterLines, position.Mover - Order.Dominated(position));
  });
}

// A spare move, when there is one, comes after every line. lines: the mover's lines still
// to try (see Node).
template <int32_t WordCount>
TProof TSearch<WordCount>::ProveByMoves(const TPosition& position, const TUntouchable& untouchable, int32_t ply,
                                        bool everyLineRefutedLikely,
                                        const TUntouchableAfterLines<WordCount>& afterLines, const TLines& lines) {
  int32_t* order = WorkAt(ply).Order;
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
    count = Order.OrderMoves(position, lines, order, true, winsAtOnce, afterLines, history, ply + 1);
    rated = count;
  } else {
    count = Order.OrderByFirstLook(position, lines, order, winsAtOnce, afterLines, history, rated);
  }
  if (winsAtOnce) {
    Refutation.NoteKiller(order[0], ply);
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
    const TPosition next = AfterLine(Tables, position, order[i]);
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
template class TSearch<8>;
template class TSearch<16>;
template class TSearch<32>;
template class TSearch<144>;

}  // namespace vexa
