// The running game: start, moves, turn changes, the end of a game, and the history of
// complete positions behind undo, redo and the look-ahead.

#include <cstring>
#include <set>

#include "engine_fixture.h"

namespace vexa {

namespace {

class GameTest : public EngineTest {
protected:
  // The three numbers at the start of history entry k.
  std::vector<int32_t> HeaderOf(int32_t k) const {
    std::vector<int32_t> header(3);
    std::memcpy(header.data(), game.History.data() + size_t(k) * size_t(game.EntrySize), 12);
    return header;
  }
  // The point array number i (0 the real field, 1 and 2 the players') of entry k.
  std::vector<TGridPoint> ArrayOf(int32_t k, int32_t i) const {
    const size_t dataSize = size_t(game.Field->DataSize());
    std::vector<TGridPoint> points(size_t(game.Field->Count));
    std::memcpy(points.data(), game.History.data() + size_t(k) * size_t(game.EntrySize) + 12 + size_t(i) * dataSize,
                dataSize);
    return points;
  }
  void ExpectEntryHolds(int32_t k, int32_t mover, const TPosition& position) const {
    SCOPED_TRACE(testing::Message() << "entry " << k);
    EXPECT_EQ(HeaderOf(k), (std::vector<int32_t>{mover, position.Moves0, position.Moves1}));
    EXPECT_TRUE(ArrayOf(k, 0) == position.Field);
    EXPECT_TRUE(ArrayOf(k, 1) == position.Remaining0);
    EXPECT_TRUE(ArrayOf(k, 2) == position.Remaining1);
  }
};

TEST_F(GameTest, StartWritesEntryZeroAndHandsTheTurnToTheFirstPlayer) {
  Start(TRaster(10, 10));
  EXPECT_EQ(game.HistoryIndex, 0);
  EXPECT_EQ(game.HistoryCount, 1);
  EXPECT_EQ(game.Current, 0);
  EXPECT_EQ(game.EntrySize, 3900);
  EXPECT_EQ(game.History.size(), 35100u);  // room for nine entries
  EXPECT_FALSE(game.Paused);
  ExpectEntryHolds(0, 1, CapturePosition(game));
  EXPECT_EQ(HeaderOf(0), (std::vector<int32_t>{1, 224, 224}));
  EXPECT_EQ(view.Calls, (std::vector<std::string>{"Pause hidden", "Continue hidden", "Refresh", "Hint on"}));
  // Every possible owner is worked out at the start.
  TField fresh = *game.Field;
  fresh.UpdatePossibleOwners();
  EXPECT_TRUE(fresh.Points == game.Field->Points);
}

TEST_F(GameTest, StartWithoutPlayersMakesTwoHumans) {
  game.Raster = std::make_unique<TRaster>(6, 6);
  game.StartGame();
  EXPECT_EQ(game.Players[0]->Name, "Spieler 1");
  EXPECT_EQ(game.Players[1]->Name, "Spieler 2");
  EXPECT_TRUE(game.Players[0]->Human && game.Players[1]->Human);
  EXPECT_EQ(game.Players[0]->Level, 0);
  EXPECT_EQ(game.Players[1]->Level, 0);
  EXPECT_EQ(game.Current, 0);
}

TEST_F(GameTest, StartRemakesThePlayersWithTheirSettings) {
  Start(TRaster(10, 10), ComputerSeat(3), HumanSeat);  // the computer opens at once
  EXPECT_EQ(game.HistoryIndex, 1);
  PlayRandomLines(1);
  ASSERT_EQ(game.HistoryIndex, 3);
  const TPlayer* before = game.Players[0].get();
  const size_t bufferSize = game.History.size();
  game.StartGame();  // a new game on the same board with the same players
  EXPECT_NE(game.Players[0].get(), before);
  EXPECT_EQ(game.Players[0]->Name, "Anna");
  EXPECT_FALSE(game.Players[0]->Human);
  EXPECT_EQ(game.Players[0]->Level, 3);
  EXPECT_EQ(game.Players[1]->Name, "Bert");
  EXPECT_TRUE(game.Players[1]->Human);
  EXPECT_EQ(game.HistoryIndex, 1);
  EXPECT_EQ(game.HistoryCount, 2);
  EXPECT_EQ(game.History.size(), bufferSize);  // the buffer is kept
  EXPECT_EQ(HeaderOf(0), (std::vector<int32_t>{1, 224, 224}));
}

TEST_F(GameTest, BoardsWithoutGridPointsEndAtOnce) {
  for (auto [width, height] : {std::pair{1, 1}, std::pair{1, 7}, std::pair{9, 1}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    view.Clear();
    Start(TRaster(width, height));
    EXPECT_EQ(game.EntrySize, 12);
    EXPECT_EQ(game.Players[0]->RemainingMoves, 0);
    EXPECT_EQ(game.Players[1]->RemainingMoves, 0);
    EXPECT_EQ(view.Winners, (std::vector<std::string>{"Bert hat gewonnen."}));
    EXPECT_EQ(view.Calls.back(), "Hint off");
    EXPECT_EQ(game.Current, 0);
    EXPECT_EQ(HeaderOf(0), (std::vector<int32_t>{1, 0, 0}));
    EXPECT_FALSE(game.MakeMove({0, 0, dirHorizontal, 0}));
  }
}

TEST_F(GameTest, EveryEntryHoldsThePositionAfterItsMove) {
  Start(TRaster(10, 10));
  std::vector<TPosition> positions = {CapturePosition(game)};
  std::vector<int32_t> movers = {1};
  for (int32_t i = 0; i < 9; ++i) {
    ASSERT_EQ(game.History.size(), 35100u) << "before move " << i + 1;
    movers.push_back(game.Current);
    PlayRandomLine();
    positions.push_back(CapturePosition(game));
  }
  EXPECT_EQ(game.History.size(), 70200u);  // the tenth entry made room for eight more
  EXPECT_EQ(game.HistoryIndex, 9);
  EXPECT_EQ(game.HistoryCount, 10);
  for (int32_t k = 0; k <= 9; ++k) ExpectEntryHolds(k, movers[size_t(k)], positions[size_t(k)]);
}

// Two humans play whole games of random lines; after every move each player's open
// lines are exactly the lines the real field accepts for him.
TEST_F(GameTest, HumansPlayWholeGamesWithExactBookkeeping) {
  std::vector<TRaster> rasters = {TRaster(10, 10), TRaster(5, 13)};
  for (int i = 0; i < 4; ++i) rasters.push_back(RandomRaster(rng, 8 + 2 * i, 12 - i, 0.6 + 0.1 * i));
  rasters.push_back(RandomRaster(rng, 9, 9, 0.8, /*outerRing=*/true));
  for (const TRaster& raster : rasters) {
    SCOPED_TRACE(testing::Message() << raster.Width << " x " << raster.Height);
    view.Clear();
    Start(raster);
    ExpectBookkeepingMatchesField(game);
    int32_t moves = 0;
    while (view.Winners.empty()) {
      const int32_t mover = game.Current;
      PlayRandomLine();
      ++moves;
      EXPECT_EQ(game.HistoryIndex, moves);
      EXPECT_EQ(HeaderOf(moves)[0], mover);
      ExpectBookkeepingMatchesField(game);
      TField recomputed = *game.Field;
      recomputed.UpdatePossibleOwners();
      EXPECT_TRUE(recomputed.Points == game.Field->Points) << "possible owners after move " << moves;
      if (HasFailure()) return;
    }
    EXPECT_FALSE(game.Players[game.Current]->HasMoves());
    EXPECT_EQ(view.Winners, (std::vector<std::string>{game.Players[game.Current ^ 1]->Name + " hat gewonnen."}));
    EXPECT_EQ(view.Calls.back(), "Hint off");
  }
}

TEST_F(GameTest, RefusedMoveChangesNothing) {
  Start(TRaster(10, 10));
  ASSERT_TRUE(game.MakeMove({4, 4, dirHorizontal, 0}));
  const TPosition position = CapturePosition(game);
  const std::vector<uint8_t> history = game.History;
  const TMove refused[] = {
      {4, 4, dirHorizontal, 1},  // drawn already
      {4, 5, dirVertical, 1},    // its end point belongs to the opponent
      {5, 4, dirHorizontal, 0},  // overlaps the drawn line
      {4, 4, 0, 1},              // no direction
      {2, 2, 3, 1},              // two directions
      {9, 2, dirVertical, 1},    // outside the field
      {0, 0, 0, 0},              // no line at all
  };
  view.Clear();
  for (const TMove& move : refused) {
    EXPECT_FALSE(game.MakeMove(move)) << move;
    EXPECT_TRUE(CapturePosition(game) == position) << move;
    EXPECT_TRUE(game.History == history) << move;
    EXPECT_EQ(game.HistoryIndex, 1);
    EXPECT_EQ(game.HistoryCount, 2);
  }
  EXPECT_TRUE(view.Calls.empty());
}

TEST_F(GameTest, PushThenPopRestoresThePositionExactly) {
  Start(TRaster(10, 10));
  PlayRandomLines(5);
  const TPosition position = CapturePosition(game);
  const std::vector<uint8_t> history = HistoryPrefix(game);
  // Trial lines two deep, as the look-ahead plays them.
  game.PushState();
  std::vector<TMove> legal = LegalLines(*game.Field, game.Current);
  ASSERT_TRUE(game.Field->PlaceLine(legal[0], plApply));
  game.Field->UpdatePossibleOwnersAround(legal[0]);
  game.Players[0]->RegisterMove(legal[0], true);
  game.Players[1]->RegisterMove(legal[0], true);
  game.Current ^= 1;
  game.PushState();
  ASSERT_TRUE(game.Field->PlaceLine(legal.back(), plApply));
  game.Players[0]->RegisterMove(legal.back(), true);
  EXPECT_TRUE(game.PopState());
  EXPECT_TRUE(game.PopState());
  EXPECT_TRUE(CapturePosition(game) == position);
  EXPECT_TRUE(HistoryPrefix(game) == history);
  EXPECT_EQ(game.HistoryIndex, 5);
  EXPECT_EQ(game.HistoryCount, 8);  // the last push still counts

  game.PushState();
  EXPECT_TRUE(game.PopState());
  EXPECT_EQ(game.HistoryIndex, 5);
  EXPECT_EQ(game.HistoryCount, game.HistoryIndex + 2);
  EXPECT_TRUE(CapturePosition(game) == position);
}

TEST_F(GameTest, RestoreRefusesEntriesThatDoNotExist) {
  Start(TRaster(10, 10));
  PlayRandomLines(2);
  const TPosition position = CapturePosition(game);
  for (int32_t index : {-1, 3, 4, 100}) {
    EXPECT_FALSE(game.RestoreState(index)) << index;
    EXPECT_EQ(game.HistoryIndex, 2);
    EXPECT_TRUE(CapturePosition(game) == position);
  }
}

TEST_F(GameTest, TwoHumansUndoAndRedoOneMoveAtATime) {
  Start(TRaster(10, 10));
  std::vector<TPosition> positions = {CapturePosition(game)};
  for (int i = 0; i < 3; ++i) {
    PlayRandomLine();
    positions.push_back(CapturePosition(game));
  }
  view.Clear();
  EXPECT_FALSE(game.StepHistory(+1));  // nothing to redo after a move
  EXPECT_TRUE(view.Calls.empty());

  ASSERT_TRUE(game.StepHistory(-1));
  EXPECT_EQ(game.HistoryIndex, 2);
  EXPECT_EQ(game.HistoryCount, 4);
  EXPECT_EQ(game.Current, 0);  // who made the undone move draws again
  EXPECT_TRUE(CapturePosition(game) == positions[2]);
  EXPECT_EQ(view.Calls, (std::vector<std::string>{"Refresh", "Hint on"}));

  ASSERT_TRUE(game.StepHistory(-1));
  ASSERT_TRUE(game.StepHistory(-1));
  EXPECT_TRUE(CapturePosition(game) == positions[0]);
  view.Clear();
  EXPECT_FALSE(game.StepHistory(-1));  // at the start
  EXPECT_TRUE(view.Calls.empty());
  EXPECT_TRUE(CapturePosition(game) == positions[0]);

  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(game.StepHistory(+1));
    EXPECT_TRUE(CapturePosition(game) == positions[size_t(k)]);
  }
  EXPECT_FALSE(game.StepHistory(+1));

  // A move after an undo drops what could have been redone.
  ASSERT_TRUE(game.StepHistory(-1));
  ASSERT_TRUE(game.StepHistory(-1));
  PlayRandomLine();
  EXPECT_EQ(game.HistoryIndex, 2);
  EXPECT_EQ(game.HistoryCount, 3);
  EXPECT_FALSE(game.StepHistory(+1));
}

TEST_F(GameTest, AgainstAComputerUndoTakesBackBothMovesWithTheHumanFirst) {
  Start(TRaster(10, 10), HumanSeat, ComputerSeat(2));
  const TPosition start = CapturePosition(game);
  PlayRandomLine();  // the computer answers at once
  ASSERT_EQ(game.HistoryIndex, 2);
  ASSERT_EQ(game.Current, 0);
  const TPosition afterAnswer = CapturePosition(game);
  PlayRandomLine();
  ASSERT_EQ(game.HistoryIndex, 4);

  ASSERT_TRUE(game.StepHistory(-1));
  EXPECT_EQ(game.HistoryIndex, 2);
  EXPECT_TRUE(CapturePosition(game) == afterAnswer);
  ASSERT_TRUE(game.StepHistory(-1));
  EXPECT_EQ(game.HistoryIndex, 0);
  EXPECT_TRUE(CapturePosition(game) == start);
  EXPECT_FALSE(game.StepHistory(-1));
  EXPECT_EQ(game.HistoryCount, 5);

  ASSERT_TRUE(game.StepHistory(+1));
  EXPECT_EQ(game.HistoryIndex, 2);
  EXPECT_TRUE(CapturePosition(game) == afterAnswer);
  ASSERT_TRUE(game.StepHistory(+1));
  EXPECT_EQ(game.HistoryIndex, 4);
  EXPECT_EQ(game.Current, 0);
  EXPECT_FALSE(game.StepHistory(+1));
}

TEST_F(GameTest, AgainstAComputerUndoTakesBackBothMovesWithTheComputerFirst) {
  Start(TRaster(10, 10), ComputerSeat(1), HumanSeat);
  ASSERT_EQ(game.HistoryIndex, 1);  // the computer opened
  ASSERT_EQ(game.Current, 1);
  const TPosition afterOpening = CapturePosition(game);
  view.Clear();
  EXPECT_FALSE(game.StepHistory(-1));  // entry -1 does not exist
  EXPECT_TRUE(view.Calls.empty());
  EXPECT_TRUE(CapturePosition(game) == afterOpening);

  PlayRandomLine();
  ASSERT_EQ(game.HistoryIndex, 3);
  ASSERT_EQ(game.Current, 1);
  const TPosition afterAnswer = CapturePosition(game);
  ASSERT_TRUE(game.StepHistory(-1));
  EXPECT_EQ(game.HistoryIndex, 1);
  EXPECT_TRUE(CapturePosition(game) == afterOpening);
  EXPECT_FALSE(game.StepHistory(-1));
  ASSERT_TRUE(game.StepHistory(+1));
  EXPECT_EQ(game.HistoryIndex, 3);
  EXPECT_TRUE(CapturePosition(game) == afterAnswer);
  EXPECT_FALSE(game.StepHistory(+1));  // a single step would fit, the double does not
  EXPECT_EQ(game.HistoryCount, 4);
}

TEST_F(GameTest, UndoAfterBeatingTheComputerLetsItMoveAgain) {
  // Random lines against random lines until the human wins one.
  for (uint64_t seed = 1;; ++seed) {
    ASSERT_LT(seed, 200u) << "the human never won";
    RandSeed(seed);
    rng.seed(uint32_t(seed));
    view.Clear();
    Start(TRaster(6, 6), HumanSeat, ComputerSeat(0));
    while (view.Winners.empty()) PlayRandomLine();
    if (game.Current == 1) break;  // the computer is left without a line
  }
  ASSERT_EQ(view.Winners[0], "Anna hat gewonnen.");
  const int32_t end = game.HistoryIndex;
  ASSERT_EQ(end % 2, 1);  // the human's winning move
  view.Clear();
  ASSERT_TRUE(game.StepHistory(-1));
  // Entry end - 2 was the human's move before; the computer answered again at once.
  EXPECT_EQ(game.HistoryIndex, end - 1);
  EXPECT_EQ(game.HistoryCount, end);
  EXPECT_EQ(HeaderOf(end - 1)[0], 1);
  EXPECT_EQ(view.CountOf("Refresh"), 2);
}

TEST_F(GameTest, TwoComputersReplayFromAnUndoneMove) {
  Start(TRaster(8, 8), ComputerSeat(2), ComputerSeat(3));
  ASSERT_EQ(view.Winners.size(), 1u);
  EXPECT_TRUE(view.PauseVisible);
  const int32_t end = game.HistoryIndex;
  ASSERT_GE(end, 4);

  // Held: the undone position stays, nobody moves.
  game.Paused = true;
  view.Clear();
  ASSERT_TRUE(game.StepHistory(-1));
  EXPECT_EQ(game.HistoryIndex, end - 1);
  EXPECT_EQ(game.Current, HeaderOf(end - 1)[0]);
  EXPECT_EQ(view.Calls, (std::vector<std::string>{"Refresh"}));
  ASSERT_TRUE(game.StepHistory(-1));
  ASSERT_TRUE(game.StepHistory(+1));
  EXPECT_EQ(game.HistoryIndex, end - 1);

  // Continue: the game runs to its end again from there.
  game.Paused = false;
  game.NextTurn();
  EXPECT_EQ(view.Winners.size(), 1u);
  EXPECT_FALSE(game.Players[game.Current]->HasMoves());
  EXPECT_EQ(game.HistoryCount, game.HistoryIndex + 1);
  ExpectBookkeepingMatchesField(game);

  // Unheld: an undo plays on at once.
  view.Clear();
  ASSERT_TRUE(game.StepHistory(-1));
  EXPECT_EQ(view.Winners.size(), 1u);
  EXPECT_FALSE(game.Players[game.Current]->HasMoves());
}

TEST_F(GameTest, AMoveWhileHeldIsStoredButTheTurnWaits) {
  Start(TRaster(10, 10));
  game.Paused = true;
  view.Clear();
  const TMove move = PlayRandomLine();
  EXPECT_EQ(move.Player, 0);
  EXPECT_EQ(game.HistoryIndex, 1);
  EXPECT_EQ(HeaderOf(1)[0], 0);
  EXPECT_EQ(game.Current, 0);  // still the mover
  EXPECT_EQ(view.Calls, (std::vector<std::string>{"Refresh"}));
  ExpectEntryHolds(1, 0, CapturePosition(game));

  game.Paused = false;
  game.NextTurn();
  EXPECT_EQ(game.Current, 1);
  EXPECT_EQ(view.Calls.back(), "Hint on");
}

TEST_F(GameTest, AHeldComputerTurnStartsOnContinue) {
  Start(TRaster(10, 10), HumanSeat, ComputerSeat(1));
  game.Paused = true;
  PlayRandomLine();
  EXPECT_EQ(game.HistoryIndex, 1);  // the computer has not answered
  EXPECT_EQ(game.Current, 0);
  game.Paused = false;
  game.NextTurn();
  EXPECT_EQ(game.HistoryIndex, 2);
  EXPECT_EQ(game.Current, 0);
  EXPECT_EQ(HeaderOf(2)[0], 1);
}

// A long game between computers runs as a loop of turns, not as a chain of calls that
// grows with every move.
// The room reserved at the start holds the whole game and the look-ahead's levels above
// its last move, so the buffer never moves: no choice pays for copying the snapshots.
TEST_F(GameTest, TheHistoryNeverMovesWhileComputersPlay) {
  struct TBufferWatch : TRecordingView {
    const TGame* Watched = nullptr;
    std::set<const uint8_t*> Buffers;
    void ShowProgress(int32_t max) override {
      Buffers.insert(Watched->History.data());
      TRecordingView::ShowProgress(max);
    }
    void ShowWinner(const std::string& text) override {
      Buffers.insert(Watched->History.data());
      TRecordingView::ShowWinner(text);
    }
  } watch;
  watch.Watched = &game;
  watch.LogProgressSteps = false;
  game.SetView(&watch);
  Start(TRaster(9, 9), ComputerSeat(5), ComputerSeat(4));
  ASSERT_EQ(watch.Winners.size(), 1u);
  EXPECT_GT(game.HistoryIndex, 10);
  EXPECT_EQ(watch.Buffers.size(), 1u);
}

TEST_F(GameTest, TwoComputersFinishALargeBoard) {
  view.LogProgressSteps = false;
  Start(TRaster(50, 50), ComputerSeat(0), ComputerSeat(2));
  ASSERT_EQ(view.Winners.size(), 1u);
  EXPECT_GT(game.HistoryIndex, 500);
  EXPECT_FALSE(game.Players[game.Current]->HasMoves());
  EXPECT_EQ(view.Winners[0], game.Players[game.Current ^ 1]->Name + " hat gewonnen.");
  ExpectBookkeepingMatchesField(game);
}

}  // namespace

}  // namespace vexa
