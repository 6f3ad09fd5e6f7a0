#pragma once
// One thread's proof search: does the player to move win with perfect play? What the
// counts of moves decide (Bounds), which lines are refuted without a search of their own
// (Refutation), the order of the lines (MoveOrder) and how threads share a position's
// lines (SharedLines) each live in their own unit; this one walks the game tree.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "solver/Bounds.h"
#include "solver/LineTables.h"
#include "solver/Mirror.h"
#include "solver/MoveOrder.h"
#include "solver/PositionAfter.h"
#include "solver/Refutation.h"
#include "solver/SharedLines.h"
#include "solver/Symmetries.h"
#include "solver/TranspositionTable.h"
#include "solver/Untouchable.h"

namespace vexa {

// When a search has to give up: the whole solve was stopped (time), or the root line it
// works for no longer matters because an earlier line was found to win.
struct TStopRule {
  const std::atomic<bool>* Stop = nullptr;
  const std::atomic<int32_t>* FirstWinningRank = nullptr;  // null: every rank matters
  int32_t Rank = 0;
  const std::atomic<bool>* Decided = nullptr;  // another thread has proven this rank
};

// WordCount: the words of the sets of lines (TStrikesOf).
template <int32_t WordCount>
class TSearch {
public:
  using TLines = TLineSetOf<WordCount>;
  using TPosition = TSolvePositionOf<WordCount>;
  using TUntouchable = TUntouchableOf<WordCount>;

  // mirrors: the maps under which the other may answer every line with its image, or none.
  TSearch(const TStrikesOf<WordCount>& tables, const TSymmetries& symmetries, TTranspositionTable<WordCount>& table,
          const TMirrorsOf<WordCount>* mirrors = nullptr)
      : Tables(tables),
        Symmetries(symmetries),
        Table(table),
        Bounds(tables, mirrors),
        Refutation(tables, Bounds),
        Order(tables, Bounds, Refutation) {}

  // The search's order of these lines (TMoveOrderOf::OrderMoves), with its killer lines.
  int32_t OrderMoves(const TPosition& position, const TLines& lines, int32_t* order, bool justSearch, bool& winsAtOnce,
                     const TUntouchableAfterLines<WordCount>& afterLines, const int64_t* history = nullptr,
                     int32_t replyPly = -1) {
    return Order.OrderMoves(position, lines, order, justSearch, winsAtOnce, afterLines, history, replyPly);
  }

  // Win or Loss for the mover of the position; Stopped when the stop rule fired.
  // shared: the lines of the position taken up by every thread that proves it, or null;
  // with one thread only its progress.
  // everyLineRefutedLikely: whether the mover likely loses, so that every line of his will
  // have to be refuted; the answer is the same either way, only the work differs.
  TProof Prove(const TPosition& position, const TStopRule& rule, TSharedLines* shared = nullptr,
               bool everyLineRefutedLikely = true);

  // This thread's place among those proving the same positions (see ProveByMoves).
  int32_t Variation = 0;
  int32_t Variations = 1;
  int64_t Nodes = 0;
  int64_t TableHits = 0;
  // Nodes so far, for a progress display in another thread.
  std::atomic<int64_t> NodesShown{0};

  // The stack a search may take below Prove, and whether a line of play went deeper than
  // that holds, which stops the search. A search on a thread of its own gets a stack to
  // match (StackBytesFor); the default leaves room on a thread of the system's default.
  size_t StackRoom = size_t(4) << 20;
  bool StackRanOut = false;
  // The stack for a search of so many lines: room for a ply for every second line, at a
  // generous size of a ply. Games are far shorter (a move takes its own line away for
  // good, and mostly several more); a deeper line of play stops the search instead.
  static constexpr size_t StackBytesFor(int32_t lines);

  // What the search keeps for each depth it reaches (see TNodeWork).
  static constexpr size_t WorkBytesPerDepth();

private:
  const TStrikesOf<WordCount>& Tables;
  const TSymmetries& Symmetries;
  TTranspositionTable<WordCount>& Table;
  TBoundsOf<WordCount> Bounds;
  TRefutationOf<WordCount> Refutation;
  TMoveOrderOf<WordCount> Order;
  TStopRule Rule;
  TSharedLines* Shared = nullptr;
  bool Stopped = false;
  uintptr_t StackTop = 0;  // the frame of Prove
  // By the mover's side (the ply's parity) and line: the work of the proofs in which the
  // line won. Only orders moves.
  int64_t History[2][TLineSetOf<WordCount>::Capacity] = {};

  // What a node keeps while it proves its lines one after the other. Large with many
  // lines (256 KiB with sixteen words), so kept here, one for each depth, made when the
  // search first reaches it: on the stack, a deep search of a large position would not
  // fit. A node and the nodes below it never share one, as each depth has its own.
  struct TNodeWork {
    explicit TNodeWork(const TStrikesOf<WordCount>& tables) : AfterLines(tables) {}
    TUntouchableAfterLines<WordCount> AfterLines;
    typename TRefutationOf<WordCount>::TFailedReplies Failed;
    int32_t Order[TLineSetOf<WordCount>::Capacity];
  };
  std::vector<std::unique_ptr<TNodeWork>> WorkByPly;
  TNodeWork& WorkAt(int32_t ply);

  // everyLineRefutedLikely: the kind of position this likely is. Where every line must be
  // refuted, most are refuted at once by a reply or two; where one line must be found,
  // the search looks for it. Both kinds of work find the exact answer; they only cost
  // more where the guess is wrong.
  // boundsOpen: the bounds are known to leave the position open.
  // listingBefore: the parent's listing of untouchable lines of the player likely to win
  // (the mover where one line must be found, the other elsewhere), from which this node's
  // is derived, or none.
  TProof Node(TPosition position, int32_t ply, bool everyLineRefutedLikely, bool boundsOpen, TUntouchable untouchable,
              const TListingOf<WordCount>& listingBefore);
  template <typename ProveAnew>
  TProof ThroughTable(const TPosition& position, ProveAnew prove);
  TProof ProveByMoves(const TPosition& position, const TUntouchable& untouchable, int32_t ply,
                      bool everyLineRefutedLikely, const TUntouchableAfterLines<WordCount>& afterLines,
                      const TLines& lines);
  bool ShouldStop();
};

template <int32_t WordCount>
constexpr size_t TSearch<WordCount>::WorkBytesPerDepth() {
  return sizeof(TNodeWork);
}

// A ply (Node, ThroughTable and ProveByMoves) keeps some 22 sets of lines on the stack
// (measured with 144 words) and a few KiB besides; sanitizers add to both.
template <int32_t WordCount>
constexpr size_t TSearch<WordCount>::StackBytesFor(int32_t lines) {
  constexpr size_t systemDefault = size_t(8) << 20;
  const size_t perPly = 32 * sizeof(TLineSetOf<WordCount>) + (size_t(16) << 10);
  return std::max(systemDefault, size_t(lines / 2) * perPly + (size_t(1) << 20));
}

}  // namespace vexa
