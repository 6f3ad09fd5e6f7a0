#pragma once
// One thread's proof search: does the player to move win with perfect play?

#include <atomic>
#include <cstdint>

#include "solver/LineTables.h"
#include "solver/Symmetries.h"
#include "solver/TranspositionTable.h"

namespace vexa {

// The mover's lines, best rated first, the way the computer players rate a line: by how
// many of the opponent's open lines it strikes; equal ratings keep the game's
// enumeration order. Returns their number.
int32_t OrderLines(const TLineTables& tables, const TSolvePosition& position, int32_t* lines);

enum class TProof : uint8_t { Win, Loss, Stopped };

// When a search has to give up: the whole solve was stopped (time), or the root line it
// works for no longer matters because an earlier line was found to win.
struct TStopRule {
  const std::atomic<bool>* Stop = nullptr;
  const std::atomic<int32_t>* FirstWinningRank = nullptr;  // null: every rank matters
  int32_t Rank = 0;
  const std::atomic<bool>* Decided = nullptr;  // another thread has proven this rank
};

class TSearch {
public:
  TSearch(const TLineTables& tables, const TSymmetries& symmetries, TTranspositionTable& table)
      : Tables(tables), Symmetries(symmetries), Table(table) {}

  // The mover's lines in the order the search tries them; returns their number.
  // winsAtOnce: some line leaves the other lost by the bounds alone (it is then first;
  // with stopAtWin only that line is given).
  int32_t OrderMoves(const TSolvePosition& position, int32_t* order, bool stopAtWin, bool& winsAtOnce) const;

  // Win or Loss for the mover of the position; Stopped when the stop rule fired.
  TProof Prove(const TSolvePosition& position, const TStopRule& rule);

  // This thread's place among those proving the same positions (see ProveByMoves).
  int32_t Variation = 0;
  int32_t Variations = 1;
  int64_t Nodes = 0;
  int64_t TableHits = 0;
  // Nodes so far, for a progress display in another thread.
  std::atomic<int64_t> NodesShown{0};

private:
  const TLineTables& Tables;
  const TSymmetries& Symmetries;
  TTranspositionTable& Table;
  TStopRule Rule;
  bool Stopped = false;

  TProof Node(TSolvePosition position, int32_t ply);
  TProof ProveByMoves(const TSolvePosition& position, int32_t ply);
  TLineSet Untouchable(const TLineSet& lines, const TLineSet& threats) const;
  TProof Settle(TSolvePosition& position, int32_t* outlook = nullptr) const;
  TSolvePosition AfterLine(const TSolvePosition& position, int32_t line) const;
  bool ShouldStop();
};

}  // namespace vexa
