// The territory rating of strengths 1 and 3 for all lines at once agrees with the rating
// line by line on the field, on every line either player could be offered: in play, on
// boards with squares on their outer ring, after lines drawn behind the players' backs,
// which leave lines the field refuses and possible owners out of date, and while one
// rater follows the game through its moves, steps back in its history and a new board.

#include "engine_fixture.h"
#include "players/TerritoryRater.h"

namespace vexa {

namespace {

class TerritoryRaterTest : public EngineTest, public testing::WithParamInterface<int32_t> {
protected:
  // One rater per player, kept for the whole test as a player keeps his.
  TTerritoryRater raters[2] = {TTerritoryRater(0), TTerritoryRater(1)};

  void ExpectRatingsAgree() {
    for (int32_t p : {0, 1}) {
      const TPlayer& player = *game.Players[p];
      TTerritoryRater& rater = raters[p];
      rater.Follow(*game.Field);
      // Every line of the field, open or not, accepted or refused.
      for (int32_t y = 0; y < game.Field->Height; ++y)
        for (int32_t x = 0; x < game.Field->Width; ++x)
          for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
            const TMove line{x, y, d, p};
            ASSERT_EQ(rater.Gain(player, *game.Field, line), player.TerritoryGain(*game.Field, line)) << line;
          }
    }
  }

  void ExpectRatingsAgreeLineByLine(int32_t lines) {
    for (int32_t i = 0; i < lines && game.Players[game.Current]->HasMoves(); ++i) {
      PlayRandomLine();
      SCOPED_TRACE(testing::Message() << "after " << game.HistoryIndex << " lines");
      ExpectRatingsAgree();
    }
  }
};

TEST_P(TerritoryRaterTest, AgreesWithTheRatingLineByLine) {
  rng.seed(uint32_t(GetParam()));
  const TRaster raster = GetParam() == 0 ? TRaster(12, 11) : RandomRaster(rng, 12, 11, 0.8, GetParam() == 2);
  Start(raster);
  ExpectRatingsAgree();
  ExpectRatingsAgreeLineByLine(30);
  {
    // Back in the history: many points change at once, possible owners among them.
    ASSERT_TRUE(game.RestoreState(game.HistoryIndex / 3));
    SCOPED_TRACE("after a step back in the history");
    ExpectRatingsAgree();
    ExpectRatingsAgreeLineByLine(15);
  }
  // Behind the players' backs: drawn on the field only, possible owners left as they were.
  for (int32_t i = 0; i < 3; ++i) {
    const std::vector<TMove> legal = LegalLines(*game.Field, i % 2);
    if (legal.empty()) break;
    ASSERT_TRUE(game.Field->PlaceLine(legal[legal.size() / 2], plApply));
    SCOPED_TRACE("after lines drawn behind the players' backs");
    ExpectRatingsAgree();
  }
  // Only possible owners change: the ratings that read them must follow.
  game.Field->UpdatePossibleOwners();
  SCOPED_TRACE("after the possible owners were worked out again");
  ExpectRatingsAgree();
}

TEST_P(TerritoryRaterTest, FollowsTheGameOntoAnotherBoard) {
  rng.seed(uint32_t(GetParam()));
  Start(TRaster(9, 9));
  ExpectRatingsAgreeLineByLine(10);
  // The same size with other squares, then another size.
  for (const TRaster& raster : {RandomRaster(rng, 9, 9, 0.7, GetParam() == 2), RandomRaster(rng, 11, 8, 0.8)}) {
    Start(raster);
    SCOPED_TRACE("on the next board");
    ExpectRatingsAgree();
    ExpectRatingsAgreeLineByLine(10);
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, TerritoryRaterTest, testing::Range(0, 3));

}  // namespace

}  // namespace vexa
