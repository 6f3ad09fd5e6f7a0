#include "MatchGame.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <memory>

#include "Args.h"
#include "StrongOptions.h"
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

// The game's lines in the order drawn, read back from its history: each entry's real
// field has one line more than the one before, marked at the line's centre.
std::vector<TMove> DrawnLines(const TGame& game) {
  std::vector<TMove> lines;
  const int32_t points = game.Field->Count, width = game.Field->Width;
  auto drawnAt = [&](int32_t entry, int32_t point) {
    int32_t drawn;
    const size_t at = size_t(entry) * size_t(game.EntrySize) + size_t(TGame::HeaderSize) +
                      size_t(point) * sizeof(TGridPoint) + offsetof(TGridPoint, Lines);
    std::memcpy(&drawn, game.History.data() + at, sizeof drawn);
    return drawn;
  };
  for (int32_t entry = 1; entry <= game.HistoryIndex; ++entry)
    for (int32_t point = 0; point < points; ++point) {
      const int32_t drawn = drawnAt(entry, point) & ~drawnAt(entry - 1, point);
      if (drawn == 0) continue;
      lines.push_back(TMove{point % width, point / width, drawn, int32_t(lines.size() % 2)});
      break;
    }
  return lines;
}

}  // namespace

TGameResult PlayMatchGame(const TRaster& raster, const TMatchPlayers& players, uint64_t seed, int32_t index,
                          const std::atomic<bool>& abandon, std::vector<TMove>* lines) {
  TGameResult result;
  result.Index = index;
  auto game = std::make_unique<TGame>();
  TMoveTimer timer(*game, result, abandon);
  game->Raster = std::make_unique<TRaster>(raster);
  for (int32_t id = 0; id < 2; ++id) {
    game->Players[id] =
        std::make_unique<TPlayer>(id, raster, id == 0 ? "Spieler 1" : "Spieler 2", false, players.Strengths[id]);
    EquipPlayer(*game->Players[id], players.Strong[id]);
  }
  game->Generator.Seed(seed);
  game->SetView(&timer);
  game->StartGame();
  if (!timer.Finished()) throw TCliFailure("stopped before its end: a computer's move was refused");
  if (lines) *lines = DrawnLines(*game);
  return result;
}

}  // namespace vexa
