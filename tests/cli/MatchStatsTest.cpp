// The figures of a match, from its single games.

#include <gtest/gtest.h>

#include <set>

#include "MatchStats.h"

namespace vexa {

TEST(WilsonInterval, MatchesKnownValues) {
  // Reference values of the Wilson score interval at z = 1.96.
  struct TCase {
    int64_t Wins, Games;
    double Low, High;
  };
  // Swapping wins and losses mirrors the interval: 0 of 10 ends at 0.27753 and 10 of 10 starts at
  // 1 - 0.27753 = 0.72247. At 0 or all wins the outer bound is exactly 0 or 1.
  for (const TCase& c : {TCase{0, 10, 0.0, 0.27753}, TCase{10, 10, 0.72247, 1.0}, TCase{5, 10, 0.23659, 0.76341},
                         TCase{43, 100, 0.33733, 0.52785}, TCase{1, 1, 0.20655, 1.0}}) {
    const TInterval interval = WilsonInterval(c.Wins, c.Games);
    EXPECT_NEAR(interval.Low, c.Low, 1e-4) << c.Wins << "/" << c.Games;
    EXPECT_NEAR(interval.High, c.High, 1e-4) << c.Wins << "/" << c.Games;
  }
}

TEST(Summarise, AddsUpWinsMovesAndTimes) {
  TGameResult first;
  first.Winner = 1;
  first.Moves = 4;
  first.MovesBy[0] = 2;
  first.MovesBy[1] = 2;
  first.MoveSeconds[0] = 0.4;
  first.MoveSeconds[1] = 0.2;
  first.LongestMove[0] = 0.3;
  first.LongestMove[1] = 0.1;
  TGameResult second;
  second.Winner = 1;
  second.Moves = 1;
  second.MovesBy[0] = 1;
  second.MoveSeconds[0] = 0.5;
  second.LongestMove[0] = 0.5;
  const TMatchSummary summary = Summarise({first, second});
  EXPECT_EQ(summary.Games, 2);
  EXPECT_DOUBLE_EQ(summary.MeanGameMoves, 2.5);
  EXPECT_EQ(summary.Sides[0].Wins, 0);
  EXPECT_EQ(summary.Sides[1].Wins, 2);
  EXPECT_EQ(summary.Sides[0].Moves, 3);
  // The mean is taken over moves, not over games: (0.4 + 0.5) / 3 = 0.3, where averaging the two
  // games' means, 0.2 and 0.5, would give 0.35.
  EXPECT_DOUBLE_EQ(summary.Sides[0].MeanMoveSeconds, 0.3);
  EXPECT_DOUBLE_EQ(summary.Sides[0].LongestMoveSeconds, 0.5);
  EXPECT_DOUBLE_EQ(summary.Sides[1].MeanMoveSeconds, 0.1);
  // Two wins in two games: 2 / (2 + 1.96²) is about 0.3424.
  EXPECT_NEAR(summary.Sides[1].WinInterval.Low, 0.34238, 1e-4);
}

TEST(GameSeed, GivesEveryGameAndMatchItsOwnSeed) {
  // Neighbouring numbers are the hard case: a plain sum of match and game would give match 0, game
  // 1 the same seed as match 1, game 0.
  std::set<uint64_t> seeds;
  for (uint64_t match = 0; match < 4; ++match)
    for (int64_t game = 0; game < 100; ++game) seeds.insert(GameSeed(match, game));
  EXPECT_EQ(seeds.size(), 400u);
  EXPECT_EQ(GameSeed(1, 5), GameSeed(1, 5));
}

}  // namespace vexa
