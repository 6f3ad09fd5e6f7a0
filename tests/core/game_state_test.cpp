// Each game carries its own engine state: the random generator, the view and the stop
// flag. Games played side by side in one process do not draw from or report to each
// other, and the installed game comes back when a scope that replaced it ends.

#include <stdexcept>

#include "engine_fixture.h"

namespace vexa {

namespace {

// A game between two computers of the given strength on a fresh 8 x 8 board, not yet
// started, its generator seeded.
std::unique_ptr<TGame> SeatedGame(int32_t level, uint64_t seed) {
  auto game = std::make_unique<TGame>();
  game->Raster = std::make_unique<TRaster>(8, 8);
  for (int32_t id : {0, 1}) game->Players[id] = std::make_unique<TPlayer>(id, *game->Raster, "P", false, level);
  game->Generator.Seed(seed);
  return game;
}

// The lines the players choose by turns, each played through the game's own move.
std::vector<TMove> PlayOut(TGame& game, TGame* interleaved = nullptr) {
  std::vector<TMove> lines;
  game.Players[0]->Human = game.Players[1]->Human = true;  // the test makes the moves
  game.StartGame();
  while (game.Players[game.Current]->HasMoves()) {
    const TMove move = game.Players[game.Current]->ChooseMove(game).value_or(TMove{0, 0, 0, 0});
    lines.push_back(move);
    if (!game.MakeMove(move)) break;
    if (interleaved && interleaved->Players[interleaved->Current]->HasMoves()) {
      const TMove other =
          interleaved->Players[interleaved->Current]->ChooseMove(*interleaved).value_or(TMove{0, 0, 0, 0});
      interleaved->MakeMove(other);
    }
  }
  return lines;
}

TEST(GameState, GamesSideBySideDrawOnlyFromTheirOwnGenerators) {
  for (int32_t level : {0, 1, 3}) {
    SCOPED_TRACE(testing::Message() << "strength " << level);
    const std::vector<TMove> alone = PlayOut(*SeatedGame(level, 11));
    auto other = SeatedGame(level, 12);
    other->Players[0]->Human = other->Players[1]->Human = true;
    other->StartGame();
    EXPECT_TRUE(PlayOut(*SeatedGame(level, 11), other.get()) == alone);
    EXPECT_GT(other->HistoryIndex, 0);
  }
}

TEST(GameState, TheSearchReportsToItsOwnGamesViewAndStopFlag) {
  auto watched = SeatedGame(5, 1), silent = SeatedGame(5, 1);
  TRecordingView view;
  watched->SetView(&view);
  for (TGame* game : {watched.get(), silent.get()}) {
    game->Players[0]->Human = game->Players[1]->Human = true;
    game->StartGame();
  }
  view.Clear();
  silent->Stop = true;  // cleared by its own search only
  silent->Players[0]->AlphaBetaMove(*silent);
  EXPECT_TRUE(view.Calls.empty());
  EXPECT_FALSE(silent->Stop);
  watched->Players[0]->AlphaBetaMove(*watched);
  EXPECT_EQ(view.Progress, SearchProgressUnits);
}

TEST(GameState, AScopeGivesBackTheInstalledGameAndViewAlsoOnAnException) {
  TGame outer, inner;
  TRecordingView outerView, innerView;
  TGlobalGameScope installed(outer, &outerView);
  try {
    TGlobalGameScope replaced(inner, &innerView);
    EXPECT_EQ(Game, &inner);
    EXPECT_EQ(&View(), &innerView);
    StopSearch = true;
    EXPECT_TRUE(inner.Stop);
    EXPECT_FALSE(outer.Stop);
    throw std::runtime_error("a tool gave up");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Game, &outer);
  EXPECT_EQ(&View(), &outerView);
  EXPECT_EQ(&inner.View(), &SilentView());
  EXPECT_FALSE(StopSearch);
}

}  // namespace

}  // namespace vexa
