#include "solver/Thermographs.h"
#include "solver/SearchedBounds.h"
#include "solver/SumSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vexa {

namespace {

TDyadic Dyadic(int32_t numerator, int32_t halvings = 0) { return TDyadic(numerator) * (DyadicOne >> halvings); }

// A store of random small canonical games: the integers -2 to 2, then games whose
// options are up to two of those made before, born by the given day, until there are
// count of them; with their thermographs, and picked at random for sums.
struct TRandomGames {
  TGameValues Values;
  std::mt19937 Random;
  std::vector<int32_t> Games;
  TThermographs Thermographs{Values};

  TRandomGames(uint32_t seed, size_t count, int32_t bornBy) : Random(seed) {
    for (int32_t n = -2; n <= 2; ++n) Games.push_back(Values.FromInteger(n));
    while (Games.size() < count) {
      std::vector<int32_t> left, right;
      for (uint32_t i = Random() % 3; i > 0; --i) left.push_back(Pick());
      for (uint32_t i = Random() % 3; i > 0; --i) right.push_back(Pick());
      const int32_t g = Values.Canonical(left, right);
      if (Values.Birthday(g) <= bornBy && std::find(Games.begin(), Games.end(), g) == Games.end()) Games.push_back(g);
    }
  }
  int32_t Pick() { return Games[Random() % Games.size()]; }
};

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
// holds, for either player to move.
TEST(Thermographs, MeansOfSumsAddUpAndDecideOnlyTheTruth) {
  TRandomGames games(3, 60, 5);
  TGameValues& values = games.Values;
  TThermographs& thermographs = games.Thermographs;
  int32_t decided[2][3] = {};  // by Left to move, then by verdict
  int32_t firstPlayerOnly = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<int32_t> parts(2 + games.Random() % 3);
    for (int32_t& part : parts) part = games.Pick();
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
    for (const bool leftToMove : {true, false}) {
      const int32_t verdict = TThermographs::Winner(meanSum, hottest, leftToMove);
      ++decided[leftToMove][verdict + 1];
      const bool moverWins = leftToMove ? values.LeftWinsFirst(sum) : values.RightWinsFirst(sum);
      const int32_t truth = moverWins == leftToMove ? 1 : -1;
      EXPECT_TRUE(verdict == 0 || verdict == truth) << name << (leftToMove ? ", Left" : ", Right") << " to move";
      firstPlayerOnly += verdict != 0 && meanSum - hottest <= 0 && meanSum + hottest >= 0;
    }
  }
  // Each verdict comes up often, and many only for the player to move.
  for (const bool leftToMove : {true, false})
    for (const int32_t count : decided[leftToMove]) EXPECT_GT(count, 20);
  EXPECT_GT(firstPlayerOnly, 20);
}

// Sums of several random small games, played out part by part, against the exact
// comparison of the whole sum with 0, for either player to move: most of them are left
// open by their means at the start, so the play decides.
TEST(SumSearch, PlaysOutSumsToTheExactOutcome) {
  TRandomGames games(7, 40, 4);
  TGameValues& values = games.Values;
  TSumSearch search(values, games.Thermographs, 1000000);
  int32_t played = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<int32_t> parts(3 + games.Random() % 3);
    int32_t sum = values.Zero;
    for (int32_t& part : parts) {
      part = games.Pick();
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
  TSumSearch hasty(values, games.Thermographs, 0);
  int32_t unanswered = 0;
  for (int round = 0; round < 50; ++round) {
    std::vector<int32_t> parts(4);
    for (int32_t& part : parts) part = games.Pick();
    unanswered += !hasty.MoverWins(parts, true).has_value();
  }
  EXPECT_GT(unanswered, 0);
}

// Bounds by searches of a region alone, here with the search's answers taken from the
// exact value: for random games and known bounds around them, the tightest integer
// bounds; and, where searches give up, bounds that still hold.
TEST(SearchedBounds, AreTheTightestIntegersAroundTheValue) {
  TRandomGames games(7, 80, 5);
  TGameValues& values = games.Values;
  auto at = [&](int32_t n) { return values.FromInteger(n); };
  // The player to move in g with spare moves for him (negative: for his opponent).
  auto outcome = [&](int32_t g, bool leftToMove, int32_t spare) {
    const int32_t sum = values.Sum(g, at(leftToMove ? spare : -spare));
    const bool moverWins = leftToMove ? values.LeftWinsFirst(sum) : values.RightWinsFirst(sum);
    return moverWins ? TSolveResult::Win : TSolveResult::Loss;
  };
  for (int32_t g : games.Games) {
    // Games born by day 5 lie between -5 and 5.
    int32_t low = -8, high = 8;
    while (values.LessEqual(at(low + 1), g)) ++low;
    while (values.LessEqual(g, at(high - 1))) --high;
    for (const TValueBounds known :
         {TValueBounds{-8, 8}, TValueBounds{low, high}, TValueBounds{low - 1, high + 3}, TValueBounds{low - 2, high}}) {
      const TValueBounds found =
          SearchedBounds(known, [&](bool leftToMove, int32_t spare) { return outcome(g, leftToMove, spare); });
      EXPECT_EQ(found.Low, low) << "known " << known.Low << ".." << known.High;
      EXPECT_EQ(found.High, high) << "known " << known.Low << ".." << known.High;
    }
    // Searches that give up after a few answers leave bounds that hold.
    for (int32_t answers = 0; answers < 6; ++answers) {
      int32_t left = answers;
      const TValueBounds found = SearchedBounds(TValueBounds{-8, 8}, [&](bool leftToMove, int32_t spare) {
        return left-- > 0 ? outcome(g, leftToMove, spare) : TSolveResult::Unknown;
      });
      EXPECT_LE(found.Low, low);
      EXPECT_GE(found.High, high);
    }
  }
}

}  // namespace vexa
