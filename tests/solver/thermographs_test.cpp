#include "solver/Thermographs.h"
#include "solver/SumSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vexa {

namespace {

TDyadic Dyadic(int32_t numerator, int32_t halvings = 0) { return TDyadic(numerator) * (DyadicOne >> halvings); }

// Random small canonical games: the integers -2 to 2, then games whose options are up to
// two of those made before, born by the given day, until there are count of them.
std::vector<int32_t> RandomSmallGames(TGameValues& values, std::mt19937& random, size_t count, int32_t bornBy) {
  std::vector<int32_t> games;
  for (int32_t n = -2; n <= 2; ++n) games.push_back(values.FromInteger(n));
  auto pick = [&] { return games[random() % games.size()]; };
  while (games.size() < count) {
    std::vector<int32_t> left, right;
    for (uint32_t i = random() % 3; i > 0; --i) left.push_back(pick());
    for (uint32_t i = random() % 3; i > 0; --i) right.push_back(pick());
    const int32_t g = values.Canonical(left, right);
    if (values.Birthday(g) <= bornBy && std::find(games.begin(), games.end(), g) == games.end()) games.push_back(g);
  }
  return games;
}

}  // namespace

// Means and temperatures worked out by hand from the thermographs.
TEST(Thermographs, OfGamesKnownByHand) {
  TGameValues values;
  const int32_t zero = values.Zero, one = values.FromInteger(1), minusOne = values.FromInteger(-1);
  const int32_t two = values.FromInteger(2), four = values.FromInteger(4);
  const int32_t half = values.Canonical({zero}, {one});
  const int32_t star = values.Canonical({zero}, {zero});
  const int32_t up = values.Canonical({zero}, {star});
  const int32_t halfSwitch = values.Canonical({zero}, {minusOne});  // {0 | -1}
  struct TCase {
    const char* Name;
    int32_t Game;
    TDyadic Mean, Temperature;
  };
  const TCase cases[] = {
      {"0", zero, 0, 0},
      {"-1", minusOne, Dyadic(-1), 0},
      {"1/2", half, Dyadic(1, 1), 0},
      {"3/4", values.Canonical({half}, {one}), Dyadic(3, 2), 0},
      {"*", star, 0, 0},
      {"up", up, 0, 0},
      {"1*", values.Canonical({one}, {one}), Dyadic(1), 0},
      {"{1 | -1}", values.Canonical({one}, {minusOne}), 0, Dyadic(1)},
      {"{4 | -2}", values.Canonical({four}, {values.FromInteger(-2)}), Dyadic(1), Dyadic(3)},
      {"{0 | -1}", halfSwitch, Dyadic(-1, 1), Dyadic(1, 1)},
      // The left scaffold 2 - τ meets the right one, 0 up to τ = 1/2 and -1/2 + τ after.
      {"{2 | {0 | -1}}", values.Canonical({two}, {halfSwitch}), Dyadic(3, 2), Dyadic(5, 2)},
      // Hotter than its stops (2 and -2) tell: the scaffolds stay apart up to τ = 3.
      {"{{4 | 2} | {-2 | -4}}",
       values.Canonical({values.Canonical({four}, {two})},
                        {values.Canonical({values.FromInteger(-2)}, {values.FromInteger(-4)})}),
       0, Dyadic(3)},
  };
  TThermographs thermographs(values);
  for (const TCase& c : cases) {
    const std::optional<TMeanAndTemperature> of = thermographs.Of(c.Game);
    ASSERT_TRUE(of) << c.Name;
    EXPECT_EQ(of->Mean, c.Mean) << c.Name;
    EXPECT_EQ(of->Temperature, c.Temperature) << c.Name;
  }
}

// On sums of random small games, compared with the exact comparison of the sum with 0:
// the means add up, no sum is hotter than its hottest part, and what the means decide
// holds.
TEST(Thermographs, MeansOfSumsAddUpAndDecideOnlyTheTruth) {
  TGameValues values;
  std::mt19937 random(3);
  const std::vector<int32_t> games = RandomSmallGames(values, random, 60, 5);
  auto pick = [&] { return games[random() % games.size()]; };
  TThermographs thermographs(values);
  int32_t decided[3] = {};
  for (int round = 0; round < 400; ++round) {
    std::vector<int32_t> parts(2 + random() % 3);
    for (int32_t& part : parts) part = pick();
    int32_t sum = values.Zero;
    TDyadic meanSum = 0, hottest = 0;
    bool known = true;
    for (int32_t part : parts) {
      const std::optional<TMeanAndTemperature> of = thermographs.Of(part);
      known = known && of;
      if (!of) continue;
      meanSum += of->Mean;
      hottest = std::max(hottest, of->Temperature);
      sum = values.Sum(sum, part);
    }
    if (!known) continue;
    const std::string name = "round " + std::to_string(round);
    const std::optional<TMeanAndTemperature> whole = thermographs.Of(sum);
    ASSERT_TRUE(whole) << name;
    EXPECT_EQ(whole->Mean, meanSum) << name;
    EXPECT_LE(whole->Temperature, hottest) << name;
    const int32_t verdict = TThermographs::Decide(meanSum, hottest);
    ++decided[verdict + 1];
    const bool positive = values.LessEqual(values.Zero, sum) && !values.LessEqual(sum, values.Zero);
    const bool negative = values.LessEqual(sum, values.Zero) && !values.LessEqual(values.Zero, sum);
    EXPECT_TRUE(verdict <= 0 || positive) << name;
    EXPECT_TRUE(verdict >= 0 || negative) << name;
  }
  EXPECT_GT(decided[0], 20);
  EXPECT_GT(decided[2], 20);
  EXPECT_GT(decided[1], 20);
}

// Sums of several random small games, played out part by part, against the exact
// comparison of the whole sum with 0, for either player to move: most of them are left
// open by their means at the start, so the play decides.
TEST(SumSearch, PlaysOutSumsToTheExactOutcome) {
  TGameValues values;
  std::mt19937 random(7);
  const std::vector<int32_t> games = RandomSmallGames(values, random, 40, 4);
  auto pick = [&] { return games[random() % games.size()]; };
  TThermographs thermographs(values);
  TSumSearch search(values, thermographs, 1000000);
  int32_t played = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<int32_t> parts(3 + random() % 3);
    int32_t sum = values.Zero;
    for (int32_t& part : parts) {
      part = pick();
      sum = values.Sum(sum, part);
    }
    const std::string name = "round " + std::to_string(round);
    const int64_t before = search.Positions();
    EXPECT_EQ(search.MoverWins(parts, true), !values.LessEqual(sum, values.Zero)) << name;
    EXPECT_EQ(search.MoverWins(parts, false), !values.LessEqual(values.Zero, sum)) << name;
    played += search.Positions() > before;
  }
  EXPECT_GT(played, 25);
  // Out of positions allowed, it gives no answer rather than a guess.
  TSumSearch hasty(values, thermographs, 0);
  int32_t unanswered = 0;
  for (int round = 0; round < 50; ++round) {
    std::vector<int32_t> parts(4);
    for (int32_t& part : parts) part = pick();
    unanswered += !hasty.MoverWins(parts, true).has_value();
  }
  EXPECT_GT(unanswered, 0);
}

}  // namespace vexa
