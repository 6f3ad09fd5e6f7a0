// The look-ahead's candidate scores, kept by a player from search to search, agree with
// scores read afresh from the players' open lines: while the game goes on, after steps
// back in its history (lines open again) and on the next board.

#include "engine_fixture.h"

namespace vexa {

namespace {

class CandidateIndexTest : public EngineTest {
protected:
  TCandidateIndex kept;

  void ExpectKeptAgreesWithFresh() {
    kept.Follow(*game.Players[0], *game.Players[1]);
    TCandidateIndex fresh;
    fresh.Build(*game.Players[0], *game.Players[1]);
    for (int32_t p : {0, 1}) {
      for (const TMove& line : OpenLines(game.Players[p]->RemainingField, p))
        ASSERT_EQ(kept.Score(line), fresh.Score(line)) << line;
      TCandidateList fromKept, fromFresh;
      kept.TopCandidates(p, fromKept);
      fresh.TopCandidates(p, fromFresh);
      ASSERT_EQ(fromKept.Count, fromFresh.Count);
      for (int32_t i = 0; i < fromKept.Count; ++i) {
        EXPECT_EQ(fromKept.Items[i].Move, fromFresh.Items[i].Move) << "entry " << i;
        EXPECT_EQ(fromKept.Items[i].Score, fromFresh.Items[i].Score) << "entry " << i;
      }
    }
  }
};

TEST_F(CandidateIndexTest, KeptScoresFollowTheGameLikeFreshOnes) {
  const TRaster rasters[] = {RandomRaster(rng, 12, 11, 0.8, true), TRaster(12, 11), TRaster(9, 10)};
  for (const TRaster& raster : rasters) {
    Start(raster);
    for (int32_t round = 0; round < 12 && game.Players[game.Current]->HasMoves(); ++round) {
      PlayRandomLines(1 + round % 3);
      if (round % 4 == 3) {
        ASSERT_TRUE(game.RestoreState(game.HistoryIndex - 2));  // lines open again
      }
      SCOPED_TRACE(testing::Message() << "entry " << game.HistoryIndex);
      ExpectKeptAgreesWithFresh();
      if (HasFailure()) return;
    }
  }
}

}  // namespace

}  // namespace vexa
