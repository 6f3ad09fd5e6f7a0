// The territory rating of strengths 1 and 3 for all lines at once agrees with the rating
// line by line on the field, on every line either player could be offered: in play, on
// boards with squares on their outer ring, and after lines drawn behind the players'
// backs, which leave lines the field refuses and possible owners out of date.

#include "engine_fixture.h"
#include "players/TerritoryRater.h"

namespace {

class TerritoryRaterTest : public EngineTest, public testing::WithParamInterface<int32_t> {
protected:
  void ExpectRatingsAgree() {
    for (int32_t p : {0, 1}) {
      const TPlayer& player = *game.Players[p];
      const TTerritoryRater rater(*game.Field, player);
      // Every line of the field, open or not, accepted or refused.
      for (int32_t y = 0; y < game.Field->Height; ++y)
        for (int32_t x = 0; x < game.Field->Width; ++x)
          for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
            const TMove line{x, y, d, p};
            ASSERT_EQ(rater.Gain(line), player.TerritoryGain(*game.Field, line)) << line;
          }
    }
  }
};

TEST_P(TerritoryRaterTest, AgreesWithTheRatingLineByLine) {
  rng.seed(uint32_t(GetParam()));
  const TRaster raster = GetParam() == 0 ? TRaster(12, 11) : RandomRaster(rng, 12, 11, 0.8, GetParam() == 2);
  Start(raster);
  for (int32_t lines : {0, 6, 20, 45}) {
    PlayRandomLines(lines - game.HistoryIndex);
    SCOPED_TRACE(testing::Message() << "after " << game.HistoryIndex << " lines");
    ExpectRatingsAgree();
  }
  // Behind the players' backs: drawn on the field only, possible owners left as they were.
  for (int32_t i = 0; i < 3; ++i) {
    const std::vector<TMove> legal = LegalLines(*game.Field, i % 2);
    if (legal.empty()) break;
    ASSERT_TRUE(game.Field->PlaceLine(legal[legal.size() / 2], plApply));
  }
  SCOPED_TRACE("after lines drawn behind the players' backs");
  ExpectRatingsAgree();
}

INSTANTIATE_TEST_SUITE_P(Boards, TerritoryRaterTest, testing::Range(0, 3));

}  // namespace
