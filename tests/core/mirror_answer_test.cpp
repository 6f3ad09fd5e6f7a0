// The mirror answers of strength 6: which maps of the field keep the rules, that every
// line they offer wins by the solver's proof, and that they find the wins the game's
// symmetric boards hand out.

#include <gtest/gtest.h>

#include <memory>

#include "engine_fixture.h"
#include "players/LineBoard.h"
#include "players/MirrorAnswer.h"
#include "players/StrongPlayer.h"
#include "solver/Solver.h"

namespace vexa {

namespace {

const std::vector<std::string> RingRows = {"############", "############", "############", "############",
                                           "####....####", "####....####", "####....####", "####....####",
                                           "############", "############", "############", "############"};

}  // namespace

class MirrorAnswerTest : public EngineTest {
protected:
  // The mirror answer of the player to move, -1 when there is none.
  int32_t MirrorLine(const TLineGeometry& geometry, const TMirrorAnswer& mirror) {
    TLineBoard board;
    board.Load(geometry, *game.Players[0], *game.Players[1]);
    return mirror.Find(board, game.Current);
  }
};

// A square field has five maps that keep the rules (a half turn, four reflections), any
// other field three; a map that turned a diagonal the wrong way would be dropped.
TEST_F(MirrorAnswerTest, KeepsEveryMapOfTheFieldThatKeepsTheRules) {
  EXPECT_EQ(TMirrorAnswer(TLineGeometry(9, 9)).MapCount(), 5);
  EXPECT_EQ(TMirrorAnswer(TLineGeometry(6, 6)).MapCount(), 5);
  EXPECT_EQ(TMirrorAnswer(TLineGeometry(9, 7)).MapCount(), 3);
  EXPECT_EQ(TMirrorAnswer(TLineGeometry(4, 11)).MapCount(), 3);
}

// Along random games on boards the solver settles (symmetric ones, with and without a
// hole in the centre, and lopsided ones), whenever the mirror answers say the player to
// move loses, the solver proves it, and every line they offer leads to such a position.
// The offered line is then played, so the games follow the mirror answers for a while.
TEST_F(MirrorAnswerTest, EveryOfferedLineWinsByTheSolversProof) {
  const TRaster boards[] = {TRaster(6, 6),
                            TRaster(7, 7),
                            TRaster(7, 5),
                            TRaster(8, 6),
                            RasterFromRows({"######", "######", "##..##", "##..##", "######", "######"}),
                            RasterFromRows({"#######", "#######", "#######", "###.###", "#######", "#######"}),
                            RasterFromRows({"#######", "##.####", "#######", "####.##", "#######"}),
                            RasterFromRows({"######", "#.####", "######", "####.#", "######"})};
  int32_t offered = 0, notOffered = 0, lostToMirror = 0;
  for (const TRaster& raster : boards)
    for (int32_t round = 0; round < 4; ++round) {
      Start(raster);
      const TLineGeometry geometry(game.Field->Width, game.Field->Height);
      const TMirrorAnswer mirror(geometry);
      while (game.Players[game.Current]->HasMoves()) {
        TLineBoard board;
        board.Load(geometry, *game.Players[0], *game.Players[1]);
        if (mirror.MoverLoses(board, game.Current)) {
          const TPlayer& mover = *game.Players[game.Current];
          const TSolveReport solved = SolvePosition(*game.Raster, mover, *game.Players[mover.Id ^ 1], {});
          ASSERT_EQ(solved.Result, TSolveResult::Loss);
          ++lostToMirror;
        }
        const int32_t line = mirror.Find(board, game.Current);
        if (line < 0) {
          ++notOffered;
          PlayRandomLine();
          continue;
        }
        ++offered;
        ASSERT_TRUE(game.MakeMove(geometry.Line(line, game.Current)));
        board.Load(geometry, *game.Players[0], *game.Players[1]);
        ASSERT_TRUE(mirror.MoverLoses(board, game.Current)) << "after the mirror answer " << geometry.Line(line, 0);
        // Now and then the other side is let off, so that later positions come up too.
        if (std::uniform_int_distribution<int32_t>(0, 3)(rng) == 0) PlayRandomLines(2);
      }
    }
  EXPECT_GT(offered, 50);
  EXPECT_GT(lostToMirror, 50);
  EXPECT_GT(notOffered, 50);
}

// On the Ring, whose centre is a hole, the first player has lost: the second answers
// every first line with its mirror image; on an empty default board of any size the first player has a line
// to begin the mirror answers.
TEST_F(MirrorAnswerTest, FindsTheWinsOfSymmetricBoards) {
  Start(RasterFromRows(RingRows));
  const TLineGeometry ring(game.Field->Width, game.Field->Height);
  const TMirrorAnswer ringMirror(ring);
  EXPECT_LT(MirrorLine(ring, ringMirror), 0) << "the first player cannot start them on the Ring";
  TLineBoard empty;
  empty.Load(ring, *game.Players[0], *game.Players[1]);
  EXPECT_TRUE(ringMirror.MoverLoses(empty, 0));
  for (const TMove& first : LegalLines(*game.Field, 0)) {
    Start(RasterFromRows(RingRows));
    ASSERT_TRUE(game.MakeMove(first));
    EXPECT_GE(MirrorLine(ring, ringMirror), 0) << "no answer to " << first;
  }
  for (const int32_t size : {10, 11, 20, 50}) {
    Start(TRaster(size, size));
    const TLineGeometry geometry(game.Field->Width, game.Field->Height);
    EXPECT_GE(MirrorLine(geometry, TMirrorAnswer(geometry)), 0) << size << "x" << size;
  }
}

// Strength 6 plays them: as the second player on the Ring it wins every game against
// strength 5, which won 6 of 20 there at a second a move before the mirror answers.
TEST_F(MirrorAnswerTest, StrengthSixWinsTheRingAsSecondPlayer) {
  for (uint64_t seed : {2u, 3u, 4u}) {
    game.Raster = std::make_unique<TRaster>(RasterFromRows(RingRows));
    for (int32_t id = 0; id < 2; ++id)
      game.Players[id] = std::make_unique<TPlayer>(id, *game.Raster, id == 0 ? "Anna" : "Bert", false, 5);
    TStrongSettings settings;
    settings.MoveNodes = 500;
    game.Players[1]->Level = StrongLevel;
    game.Players[1]->Chooser = std::make_shared<TStrongPlayer>(settings);
    game.Generator.Seed(seed);
    view.Clear();
    game.StartGame();
    ASSERT_EQ(view.Winners.size(), 1u);
    EXPECT_EQ(view.Winners[0], "Bert hat gewonnen.") << "seed " << seed;
  }
}

}  // namespace vexa
