#pragma once
// One thread's proof search: does the player to move win with perfect play?

#include <atomic>
#include <cstdint>
#include <mutex>

#include "solver/LineTables.h"
#include "solver/Mirror.h"
#include "solver/Symmetries.h"
#include "solver/TranspositionTable.h"
#include "solver/Untouchable.h"

namespace vexa {

struct TKeyedLine;

enum class TProof : uint8_t { Win, Loss, Stopped };

// When a search has to give up: the whole solve was stopped (time), or the root line it
// works for no longer matters because an earlier line was found to win.
struct TStopRule {
  const std::atomic<bool>* Stop = nullptr;
  const std::atomic<int32_t>* FirstWinningRank = nullptr;  // null: every rank matters
  int32_t Rank = 0;
  const std::atomic<bool>* Decided = nullptr;  // another thread has proven this rank
};

// The lines of a position that the threads proving it together have taken up, by line,
// and how far their proof has got, for a progress display.
class TSharedLines {
public:
  std::atomic<bool> Taken[MaxSolveLines] = {};

  // The lines left to prove refuted once those refuted at once are gone. Every thread
  // calls this before it proves any of them; the first call counts, as the threads' lists
  // may differ a little (each has its own killer lines).
  void ListLinesToRefute(const int32_t* lines, int32_t count);
  // A line proven refuted, by any thread; counted once, and only when listed.
  void NoteRefuted(int32_t line);
  // The listed lines and how many of them are proven refuted; -1 lines before the list.
  int32_t LinesToRefute() const { return ListedCount.load(std::memory_order_relaxed); }
  int32_t LinesRefuted() const { return RefutedCount.load(std::memory_order_relaxed); }

private:
  std::mutex Lock;  // taken once for each line proven, which is rare next to the search
  bool Listed[MaxSolveLines] = {};
  bool Refuted[MaxSolveLines] = {};
  std::atomic<int32_t> ListedCount{-1};
  std::atomic<int32_t> RefutedCount{0};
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
      : Tables(tables), Symmetries(symmetries), Mirrors(mirrors), Table(table) {
    for (auto& killers : Killers)
      for (int32_t& killer : killers) killer = -1;
  }

  // These lines of the mover in the order the search tries them; returns their number.
  // winsAtOnce: some line leaves the other lost by the bounds alone (it is then first;
  // with justSearch only that line is given, and lines that lose by the bounds alone
  // are left out).
  // history: how often each line won before for this mover (see ProveByMoves), or null.
  // afterLines: the untouchable lines after each line of the position.
  // replyPly: with justSearch, the depth of the replies whose killer lines may refute a
  // line at once (see the definition), or -1.
  int32_t OrderMoves(const TPosition& position, const TLines& lines, int32_t* order, bool justSearch, bool& winsAtOnce,
                     const TUntouchableAfterLines<WordCount>& afterLines, const int64_t* history = nullptr,
                     int32_t replyPly = -1);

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

private:
  const TStrikesOf<WordCount>& Tables;
  const TSymmetries& Symmetries;
  const TMirrorsOf<WordCount>* Mirrors;
  TTranspositionTable<WordCount>& Table;
  TStopRule Rule;
  TSharedLines* Shared = nullptr;
  bool Stopped = false;
  // By the mover's side (the ply's parity) and line: the work of the proofs in which the
  // line won. Only orders moves.
  int64_t History[2][MaxSolveLines] = {};
  // By depth (wrapping round; only a hint): the last two lines that won by the bounds
  // alone, the latest first.
  static constexpr int32_t KillerDepths = 64;
  static constexpr int32_t KillersKept = 2;
  int32_t Killers[KillerDepths][KillersKept];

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
  TLines Dominated(const TPosition& position) const;
  template <typename DrawerUntouchable>
  bool KillerWinsAtOnce(const TPosition& position, int32_t ply, DrawerUntouchable drawerUntouchable);
  void NoteKiller(int32_t line, int32_t ply);
  // Replies that refuted no line alone, with how many moves they fell short by.
  struct TFailedReply {
    int32_t Shortfall;
    int32_t Reply;
  };
  struct TFailedReplies {
    TFailedReply Replies[MaxSolveLines];
    int32_t Count = 0;
  };
  TLines RefutedByOneReply(const TPosition& position, const TLines& lines,
                           const TUntouchableAfterLines<WordCount>& afterLines, int32_t replyPly,
                           TFailedReplies& failed);
  // An open line with its answers that no second reply found so far takes care of.
  struct TUnanswered {
    int32_t Line;
    TLines Answers;
  };
  // RefutedByTwoReplies' open lines: a member, as the table is large and zeroing it on
  // every call cost 1-2% of a solve.
  TUnanswered Unanswered[MaxSolveLines];
  TLines RefutedByTwoReplies(const TPosition& position, const TLines& lines,
                             const TUntouchableAfterLines<WordCount>& afterLines, TFailedReplies& failed);
  TProof RateLine(const TPosition& position, const TPosition& next, int32_t line, const TUntouchable& untouchable,
                  const int64_t* history, TKeyedLine& keyed) const;
  int32_t OrderByFirstLook(const TPosition& position, const TLines& lines, int32_t* order, bool& winsAtOnce,
                           const TUntouchableAfterLines<WordCount>& afterLines, const int64_t* history, int32_t& rated);
  TProof Bounds(const TPosition& position, const TUntouchable& untouchable, int32_t* outlook) const;
  bool LosesByBounds(const TPosition& position, const TLines& otherUntouchable) const;
  bool OtherOutmovesByContested(const TPosition& position, const TLines& otherUntouchable, int32_t moverMost,
                                int32_t otherSure) const;
  // The position after the mover draws the line, seen from the other player. Defined
  // here, where the compiler inlines it: the search builds such positions at every step.
  TPosition AfterLine(const TPosition& position, int32_t line) const {
    return TPosition{position.Other - Tables.OtherStruck(line), position.Mover - Tables.OwnStruck(line),
                     -position.Spare};
  }
  // The position after the other draws the line while the mover passes, the mover still
  // to move: where the search tries the other's replies as if the mover passed.
  TPosition AfterOtherLine(const TPosition& position, int32_t line) const {
    return TPosition{position.Mover - Tables.OtherStruck(line), position.Other - Tables.OwnStruck(line),
                     position.Spare};
  }
  bool ShouldStop();
};

}  // namespace vexa
