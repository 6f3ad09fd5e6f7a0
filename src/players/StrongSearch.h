#pragma once
// Strength 6's search: iterative deepening alpha-beta (negamax) on its line board, each
// node trying the contested lines that strike most of the opponent's, more of them as
// the iterations deepen, and rating the positions at its horizon by sure moves and open
// lines. It stops at its budget of nodes (the same choice on every run) or of time, and at
// once when the stop flag is set.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "players/LineBoard.h"

namespace vexa {

class TGameView;
class TRandom;

// A value that says the side to move wins; a win in fewer plies is worth more.
inline constexpr int32_t StrongWin = 1000000;
// Values from this on are proven within the lines searched, not rated.
inline constexpr int32_t StrongDecided = StrongWin - 10000;

// What a search may spend: Nodes when above 0 (then the clock is not read), otherwise
// until Deadline; Start is when the choice began, for the progress shown.
struct TStrongBudget {
  int64_t Nodes = 0;
  std::chrono::steady_clock::time_point Start{}, Deadline{};
};

struct TStrongResult {
  bool Found = false;
  int32_t Line = -1;  // the line's number on the board
  int32_t Value = 0;  // for the player to move: rated, or beyond StrongDecided
  int32_t Depth = 0;  // plies of the last search that ran to its end
  int64_t Nodes = 0;
};

// The horizon's rating for the player to move: three times the sure moves and once the
// open lines, each his less the opponent's. A sure move is a move the opponent cannot
// take away; an open line may still be lost, so it counts less.
int32_t RatePosition(const TLineBoard& board, int32_t player);

class TStrongSearch {
public:
  TStrongSearch(TLineBoard& board, const TStrongBudget& budget, std::atomic<bool>& stop, TGameView& view);

  // The line of the player the search prefers. The generator breaks ties between
  // candidates with equal threat counts, so the choice depends on its seed.
  TStrongResult Run(int32_t player, TRandom& generator);

private:
  static constexpr int32_t MaxPlies = 64;
  static constexpr int32_t RootWidth = 24;
  static constexpr int32_t CheckEvery = 256;

  TLineBoard& Board;
  TStrongBudget Budget;
  std::atomic<bool>& Stop;
  TGameView& View;
  int64_t Nodes = 0;
  bool Aborted = false;
  bool ReachedHorizon = false;
  int32_t ProgressShown = 0;
  int32_t IterationDepth = 1;  // the depth of the iteration running, which sets the widths

  int32_t Node(int32_t player, int32_t depth, int32_t ply, int32_t alpha, int32_t beta);
  TStrongResult ReserveChoice(int32_t player);
  bool OutOfBudget();
  void ShowSpent();
};

}  // namespace vexa
