#include "MatchGame.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "Args.h"
#include "game/Game.h"

namespace vexa {

namespace {

// The turn logic repaints once at the start of every turn, after the turn has passed,
// and a computer's turn is its choice followed by the move. So the time from one
// repaint to the next is one move of the player who was to move at the first, and the
// last turn, which ends with the winner's message, has no move.
// It is also where an abandoned game ends: before a turn, or, within a look-ahead,
// through the game's stop flag at the search's next pause for events.
class TMoveTimer : public TGameView {
public:
  TMoveTimer(TGame& game, TGameResult& result, const std::atomic<bool>& abandon)
      : Played(game), Result(result), Abandon(abandon) {}

  bool Finished() const { return Done; }

  void RefreshView() override {
    if (Abandon.load(std::memory_order_relaxed)) throw TGameAbandoned();
    const auto now = std::chrono::steady_clock::now();
    if (TurnOpen) RecordMove(std::chrono::duration<double>(now - TurnStart).count());
    TurnStart = now;
    Mover = Played.Current;
    TurnOpen = true;
  }

  void ShowWinner(const std::string& /*text*/) override {
    Result.Winner = Played.Current ^ 1;
    TurnOpen = false;
    Done = true;
  }

  void ProcessEvents() override {
    if (Abandon.load(std::memory_order_relaxed)) Played.Stop = true;
  }

private:
  TGame& Played;
  TGameResult& Result;
  const std::atomic<bool>& Abandon;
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

TGameResult PlayMatchGame(const TRaster& raster, const int32_t strengths[2], uint64_t seed, int32_t index,
                          const std::atomic<bool>& abandon) {
  TGameResult result;
  result.Index = index;
  auto game = std::make_unique<TGame>();
  TMoveTimer timer(*game, result, abandon);
  game->Raster = std::make_unique<TRaster>(raster);
  game->Players[0] = std::make_unique<TPlayer>(0, raster, "Spieler 1", false, strengths[0]);
  game->Players[1] = std::make_unique<TPlayer>(1, raster, "Spieler 2", false, strengths[1]);
  game->Generator.Seed(seed);
  game->SetView(&timer);
  game->StartGame();
  if (!timer.Finished()) throw TCliFailure("stopped before its end: a computer's move was refused");
  return result;
}

}  // namespace vexa
