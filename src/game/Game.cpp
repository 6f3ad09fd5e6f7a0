#include "game/Game.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "game/Globals.h"

namespace vexa {

namespace {

std::unique_ptr<TPlayer> RemadePlayer(const std::unique_ptr<TPlayer>& old, int32_t id, const TRaster& raster) {
  std::string name = id == 0 ? "Spieler 1" : "Spieler 2";
  bool human = true;
  int32_t level = 0;
  std::shared_ptr<TMoveChooser> chooser;
  if (old) {
    name = old->Name;
    human = old->Human;
    level = old->Level;
    chooser = old->Chooser;
  }
  auto player = std::make_unique<TPlayer>(id, raster, name, human, level);
  player->Chooser = std::move(chooser);
  return player;
}

}  // namespace

void TGame::StartGame() {
  Field = std::make_unique<TField>(*Raster);
  Players[0] = RemadePlayer(Players[0], 0, *Raster);
  Players[1] = RemadePlayer(Players[1], 1, *Raster);
  Field->UpdatePossibleOwners();
  HistoryIndex = -1;
  HistoryCount = 0;
  EntrySize = 3 * Field->DataSize() + HeaderSize;
  ReserveHistory();
  Paused = false;
  View().SetPauseVisible(!Players[0]->Human && !Players[1]->Human);
  View().SetContinueVisible(false);
  Current = 1;
  PushState();
  NextTurn();
}

// Every move draws one of the lines open at the start, and a drawn line is never open
// again for either player. Both players start with the same open lines (their fields are
// built from the same raster), so a game stores at most that many entries after the first, a look-ahead its levels
// above them, and a push makes room for eight more. Reserving that once means the buffer never moves while the game
// runs, so no move or choice pays for copying every snapshot so far. On Linux the reservation is only address space
// until entries are written. Where the system refuses it (a strict overcommit policy, a huge board), the buffer grows
// as it needs.
void TGame::ReserveHistory() {
  const size_t lines = size_t(std::max(Players[0]->RemainingMoves, Players[1]->RemainingMoves));
  const size_t entries = lines + 1 + size_t(SearchLevels) + 8;
  try {
    History.reserve(entries * size_t(EntrySize));
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
}

void TGame::PushState() {
  ++HistoryIndex;
  HistoryCount = HistoryIndex + 1;
  size_t needed = size_t(HistoryCount) * size_t(EntrySize);
  if (History.size() < needed) History.resize(needed + 8 * size_t(EntrySize));
  uint8_t* entry = History.data() + size_t(HistoryIndex) * size_t(EntrySize);
  int32_t header[3] = {Current, Players[0]->RemainingMoves, Players[1]->RemainingMoves};
  std::memcpy(entry, header, HeaderSize);
  size_t dataSize = size_t(Field->DataSize());
  if (dataSize == 0) return;
  std::memcpy(entry + HeaderSize, Field->PointData(), dataSize);
  std::memcpy(entry + HeaderSize + dataSize, Players[0]->RemainingField.PointData(), dataSize);
  std::memcpy(entry + HeaderSize + 2 * dataSize, Players[1]->RemainingField.PointData(), dataSize);
}

bool TGame::RestoreState(int32_t index) {
  if (index < 0 || index >= HistoryCount) return false;
  HistoryIndex = index;
  const uint8_t* entry = History.data() + size_t(index) * size_t(EntrySize);
  int32_t header[3];
  std::memcpy(header, entry, HeaderSize);
  Current = header[0];
  Players[0]->RemainingMoves = header[1];
  Players[1]->RemainingMoves = header[2];
  size_t dataSize = size_t(Field->DataSize());
  if (dataSize == 0) return true;
  std::memcpy(Field->PointData(), entry + HeaderSize, dataSize);
  std::memcpy(Players[0]->RemainingField.PointData(), entry + HeaderSize + dataSize, dataSize);
  std::memcpy(Players[1]->RemainingField.PointData(), entry + HeaderSize + 2 * dataSize, dataSize);
  return true;
}

bool TGame::PopState() {
  bool restored = RestoreState(HistoryIndex);
  if (restored) --HistoryIndex;
  return restored;
}

bool TGame::StepHistory(int32_t delta) {
  if (Players[0]->Human != Players[1]->Human) delta *= 2;
  if (!RestoreState(HistoryIndex + delta)) return false;
  NextTurn();
  return true;
}

bool TGame::MakeMove(TMove move) {
  if (!Field->PlaceLine(move, plApply)) return false;
  Field->UpdatePossibleOwnersAround(move);
  Players[0]->RegisterMove(move, true);
  Players[1]->RegisterMove(move, true);
  PushState();
  NextTurn();
  return true;
}

void TGame::NextTurn() {
  if (InTurnLoop) {
    TurnPending = true;
    return;
  }
  struct LoopGuard {
    TGame& game;
    explicit LoopGuard(TGame& g) : game(g) { game.InTurnLoop = true; }
    ~LoopGuard() {
      game.InTurnLoop = false;
      game.TurnPending = false;
    }
  } guard(*this);
  do {
    TurnPending = false;
    TurnStep();
  } while (TurnPending);
}

void TGame::TurnStep() {
  if (Paused) {
    View().RefreshView();
    return;
  }
  Current ^= 1;
  View().RefreshView();
  TPlayer& player = *Players[Current];
  if (player.HasMoves()) {
    View().SetHintEnabled(player.Human);
    if (!player.Human) {
      // Without a line, or with one the field refuses, the turn stays with the computer.
      if (const std::optional<TMove> move = player.ChooseMove(*this)) MakeMove(*move);
    }
    return;
  }
  View().ShowWinner(Players[Current ^ 1]->Name + " hat gewonnen.");
  View().SetHintEnabled(false);
}

}  // namespace vexa
