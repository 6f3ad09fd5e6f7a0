#pragma once
// Strength 6: exact play where the mirror answers win or the solver settles the position
// within a small part of the move's budget, otherwise the line board's search for the
// rest of it. It keeps its
// line geometry from move to move and touches neither the game's fields nor its
// history; it reports to the game's view and stops on the game's stop flag as the
// look-ahead does.

#include <chrono>
#include <cstdint>
#include <memory>

#include "players/LineBoard.h"
#include "players/MirrorAnswer.h"
#include "players/MoveChooser.h"
#include "solver/Solver.h"

namespace vexa {

inline constexpr int32_t StrongLevel = 6;

struct TStrongSettings {
  double MoveSeconds = 1.0;  // the budget of one choice
  // Above 0: the search's budget in nodes instead of time, so that a choice is the
  // same on every run and every machine for the same seed; the solver then only takes
  // positions small enough to settle at once, and without a time limit.
  int64_t MoveNodes = 0;
};

// One choice with what it rests on.
struct TStrongChoice {
  bool Found = false;  // false when the player has no open line
  TMove Line{0, 0, 0, 0};
  // Win or Loss when the solver or the mirror answers settled the position for the
  // player to move.
  TSolveResult Exact = TSolveResult::Unknown;
  int32_t Value = 0;  // the search's value for the player (StrongWin and beyond: won)
  int32_t Depth = 0;  // plies the search looked ahead, 0 when it did not run
  int64_t SearchNodes = 0;
  int64_t SolverNodes = 0;
  double Seconds = 0;
};

class TStrongPlayer : public TMoveChooser {
public:
  explicit TStrongPlayer(const TStrongSettings& settings = {}) : Settings(settings) {}

  std::optional<TMove> ChooseMove(TGame& game, const TPlayer& player) override;
  TStrongChoice Choose(TGame& game, const TPlayer& player);

private:
  TStrongSettings Settings;
  std::unique_ptr<TLineGeometry> Geometry;
  std::unique_ptr<TMirrorAnswer> Mirror;  // of Geometry
  TLineBoard Board;

  void AnswerByMirror(const TPlayer& player, TStrongChoice& choice);
  void SolveExactly(TGame& game, const TPlayer& player, TStrongChoice& choice);
  void Search(TGame& game, const TPlayer& player, std::chrono::steady_clock::time_point start, TStrongChoice& choice);
  int32_t LinesOpenToEither() const;
};

}  // namespace vexa
