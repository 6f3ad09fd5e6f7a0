#include "MatchGame.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "Args.h"
#include "game/Game.h"
#include "game/Globals.h"

namespace {

// The turn logic repaints once at the start of every turn, after the turn has passed,
// and a computer's turn is its choice followed by the move. So the time from one
// repaint to the next is one move of the player who was to move at the first, and the
// last turn, which ends with the winner's message, has no move.
class TMoveTimer : public TGameView {
public:
  explicit TMoveTimer(TGameResult& result) : Result(result) {}

  bool Finished() const { return Done; }

  void RefreshView() override {
    const auto now = std::chrono::steady_clock::now();
    if (TurnOpen) RecordMove(std::chrono::duration<double>(now - TurnStart).count());
    TurnStart = now;
    Mover = Game->Current;
    TurnOpen = true;
  }

  void ShowWinner(const std::string& /*text*/) override {
    Result.Winner = Game->Current ^ 1;
    TurnOpen = false;
    Done = true;
  }

private:
  TGameResult& Result;
  std::chrono::steady_clock::time_point TurnStart;
  int32_t Mover = 0;
  bool TurnOpen = false;
  bool Done = false;

  void RecordMove(double seconds) {
    ++Result.Moves;
    ++Result.MovesBy[Mover];
    Result.MoveSeconds[Mover] += seconds;
    Result.LongestMove[Mover] = std::max(Result.LongestMove[Mover], seconds);
  }
};

}  // namespace

TGameResult PlayMatchGame(const TRaster& raster, const int32_t strengths[2], uint64_t seed, int32_t index) {
  TGameResult result;
  result.Index = index;
  TMoveTimer timer(result);
  auto game = std::make_unique<TGame>();
  game->Raster = std::make_unique<TRaster>(raster);
  game->Players[0] = std::make_unique<TPlayer>(0, raster, "Spieler 1", false, strengths[0]);
  game->Players[1] = std::make_unique<TPlayer>(1, raster, "Spieler 2", false, strengths[1]);
  game->Generator.Seed(seed);
  {
    // The timer reads the player to move through Game.
    TGlobalGameScope installed(*game, &timer);
    game->StartGame();
  }
  if (!timer.Finished())
    throw TCliFailure("game " + std::to_string(index) + " stopped before its end: a computer's move was refused");
  return result;
}
