#pragma once
// The running game: board, players, turn order, end of game, and the history of
// complete positions that serves undo, redo and the look-ahead's stack.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/Fields.h"
#include "board/RasterField.h"
#include "players/Player.h"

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

  static constexpr int32_t HeaderSize = 12;

  void StartGame();
  bool MakeMove(TMove move);
  void NextTurn();
  bool StepHistory(int32_t delta);
  void PushState();
  bool PopState();
  bool RestoreState(int32_t index);

private:
  // The turn loop: a computer's move asks for the next turn while the loop still runs;
  // the loop then makes it, so a game between computers needs no deep call chain.
  bool InTurnLoop = false;
  bool TurnPending = false;
  void TurnStep();
};

// The one game of the program; the main window creates and frees it.
extern TGame* Game;
