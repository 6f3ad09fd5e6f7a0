#pragma once
// The running game: board, players, turn order, end of game, and the history of
// complete positions that serves undo, redo and the look-ahead's stack.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/Fields.h"
#include "board/RasterField.h"
#include "game/Globals.h"
#include "players/Player.h"

namespace vexa {

class TGame {
public:
  std::vector<uint8_t> History;  // entry k at byte k * EntrySize; only ever grows
  int32_t HistoryIndex = 0;      // entry holding the current position; -1 after a reset
  int32_t HistoryCount = 0;      // entries 0 to HistoryCount - 1 can be restored
  int32_t EntrySize = 0;         // 12 + 3 * DataSize
  std::unique_ptr<TRaster> Raster;
  std::unique_ptr<TField> Field;  // the real field
  int32_t Current = 0;            // the player to move, once NextTurn has run
  std::unique_ptr<TPlayer> Players[2];
  bool Paused = false;
  TRandom Generator;              // this game's own sequence; kept from game to game
  std::atomic<bool> Stop{false};  // stops a running look-ahead; may be set from any thread

  static constexpr int32_t HeaderSize = 12;

  // The window this game reports to; the silent view until it is given one.
  TGameView& View() const { return *GameView; }
  void SetView(TGameView* view) { GameView = view ? view : &SilentView(); }

  void StartGame();
  bool MakeMove(TMove move);
  void NextTurn();
  bool StepHistory(int32_t delta);
  void PushState();
  bool PopState();
  bool RestoreState(int32_t index);

private:
  TGameView* GameView = &SilentView();
  // The turn loop: a computer's move asks for the next turn while the loop still runs;
  // the loop then makes it, so a game between computers needs no deep call chain.
  bool InTurnLoop = false;
  bool TurnPending = false;
  void TurnStep();
  void ReserveHistory();
};

// The game the window (or a test, tool or benchmark) has installed; the window owns it.
// The program-wide entry points reach the engine through it.
extern TGame* Game;

// Installs a game as Game, and optionally a view as its view, for the length of a
// scope; the game and view installed before come back when it ends, also when the
// scope is left by an exception.
class TGlobalGameScope {
public:
  explicit TGlobalGameScope(TGame& game, TGameView* view = nullptr);
  ~TGlobalGameScope();
  TGlobalGameScope(const TGlobalGameScope&) = delete;
  TGlobalGameScope& operator=(const TGlobalGameScope&) = delete;

private:
  TGame* Installed;
  TGame* PreviousGame;
  TGameView* PreviousView;
};

}  // namespace vexa
