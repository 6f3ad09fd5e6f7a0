// The look-ahead's candidate scores, kept by a player from search to search, agree with
// scores read afresh from the players' open lines: while the game goes on, after steps
// back in its history (lines open again) and on the next board; and after the lines one
// drawn line closes are closed, and opened again, as one batch.

#include <algorithm>

#include "engine_fixture.h"

namespace vexa {

namespace {

class CandidateIndexTest : public EngineTest {
protected:
  TCandidateIndex kept;

  void ExpectKeptAgreesWithFresh() {
    kept.Follow(*game.Players[0], *game.Players[1]);
    ExpectAgreesWithFresh(kept);
  }

  void ExpectAgreesWithFresh(const TCandidateIndex& index) {
    TCandidateIndex fresh;
    fresh.Build(*game.Players[0], *game.Players[1]);
    for (int32_t p : {0, 1}) {
      for (const TMove& line : OpenLines(game.Players[p]->RemainingField, p))
        ASSERT_EQ(index.Score(line), fresh.Score(line)) << line;
      TCandidateList fromKept, fromFresh;
      index.TopCandidates(p, fromKept);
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

// Every line the player to move could draw, at the corners and borders too: the batch
// that closes what it strikes, and the batch that opens it all again in reverse.
TEST_F(CandidateIndexTest, BatchesOfOneDrawnLineAgreeWithFreshScores) {
  Start(TRaster(7, 6));
  for (int32_t played : {0, 5}) {
    PlayRandomLines(played);
    const int32_t before = game.HistoryIndex;
    for (const TMove& line : LegalLines(*game.Field, game.Current)) {
      SCOPED_TRACE(testing::Message() << "after " << played << " lines, " << line);
      TCandidateIndex index;
      index.Build(*game.Players[0], *game.Players[1]);
      std::vector<TMove> openBefore[2];
      for (int32_t p : {0, 1}) openBefore[p] = OpenLines(game.Players[p]->RemainingField, p);
      ASSERT_TRUE(game.MakeMove(line));
      std::vector<TMove> closed;
      for (int32_t p : {0, 1}) {
        const std::vector<TMove> openAfter = OpenLines(game.Players[p]->RemainingField, p);
        for (const TMove& open : openBefore[p])
          if (std::find(openAfter.begin(), openAfter.end(), open) == openAfter.end()) closed.push_back(open);
      }
      index.BeginBatch(line.X, line.Y);
      for (const TMove& c : closed) index.CloseInBatch(c.Player, c.X, c.Y, c.Direction, true);
      index.EndBatch();
      ExpectAgreesWithFresh(index);
      ASSERT_TRUE(game.RestoreState(before));
      index.BeginBatch(line.X, line.Y);
      for (auto c = closed.rbegin(); c != closed.rend(); ++c)
        index.ReopenInBatch(c->Player, c->X, c->Y, c->Direction, true);
      index.EndBatch();
      ExpectAgreesWithFresh(index);
      if (HasFailure()) return;
    }
  }
}

}  // namespace

}  // namespace vexa
