// The enumeration of open lines and the one-move strengths 0 to 3, with the ratings
// they choose by and the ranking of candidates that the look-ahead starts from.

#include <algorithm>
#include <set>
#include <tuple>

#include "engine_fixture.h"

namespace vexa {

namespace {

// Collects the lines in the order NextMove hands them out. The cursor is both input and result:
// its Player field picks whose open lines are walked, and each successful step overwrites the
// other fields with the next line. The board is not passed in, so a game must have been started
// first.
std::vector<TMove> WalkOpenLines(int32_t player) {
  std::vector<TMove> lines;
  TMove cursor{0, 0, dirHorizontal, player};
  while (NextMove(cursor)) lines.push_back(cursor);
  return lines;
}

using TLineKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;
// All four fields take part, so equal lines of different players stay distinct in a set.
TLineKey Key(const TMove& m) { return {m.X, m.Y, m.Direction, m.Player}; }

class StrategyTest : public EngineTest {};

TEST_F(StrategyTest, NextMoveWalksTheOpenLinesRowByRow) {
  Start(TRaster(10, 10));
  for (int32_t player = 0; player < 2; ++player) {
    std::vector<TMove> lines = WalkOpenLines(player);
    // A line covers three points and is named by its middle one. On 9 x 9 points that gives 7 * 9
    // = 63 horizontal, 63 vertical and 7 * 7 = 49 lines for each diagonal, 224 together.
    ASSERT_EQ(lines.size(), 224u);
    EXPECT_EQ(lines[0], (TMove{1, 0, dirHorizontal, player}));
    EXPECT_EQ(lines[1], (TMove{2, 0, dirHorizontal, player}));
    EXPECT_EQ(lines.back(), (TMove{7, 8, dirHorizontal, player}));
    EXPECT_TRUE(lines == LegalLines(*game.Field, player));  // same order: rows, points, directions

    // The step past the last line still writes to the cursor and leaves it at the start of the
    // last row, so only the return value tells whether it holds a line.
    TMove cursor = lines.back();
    EXPECT_FALSE(NextMove(cursor));
    EXPECT_EQ(cursor, (TMove{0, 8, dirHorizontal, player}));
  }

  // A struck line is passed over.
  ASSERT_TRUE(game.Players[0]->RemainingField.PlaceLine(TMove{2, 0, dirHorizontal, 0}, plApply | plIgnoreOverlap));
  std::vector<TMove> lines = WalkOpenLines(0);
  // Exactly one line goes, although its neighbours share points with it: {1, 0} still comes first
  // and {3, 0} moves up to second place.
  EXPECT_EQ(lines.size(), 223u);
  EXPECT_EQ(lines[1], (TMove{3, 0, dirHorizontal, 0}));

  // In the middle of a game the walk hands out exactly the open lines, in order.
  PlayRandomLines(12);
  for (int32_t player = 0; player < 2; ++player)
    EXPECT_TRUE(WalkOpenLines(player) == OpenLines(game.Players[player]->RemainingField, player));
}

TEST_F(StrategyTest, OnTheEmptyBoardOnlyTheCornerDiagonalsGainTerritory) {
  Start(TRaster(10, 10));
  const std::vector<TGridPoint> field = game.Field->Points;
  for (int32_t player = 0; player < 2; ++player) {
    // Each of these diagonals is centred one step in from a corner and has three points on its
    // corner side, for instance (0, 0), (1, 0) and (0, 1) for the one at (1, 1). That is the gain
    // of 3 expected below.
    const std::set<TLineKey> corners = {Key({1, 1, dirRising, player}), Key({7, 7, dirRising, player}),
                                        Key({7, 1, dirFalling, player}), Key({1, 7, dirFalling, player})};
    for (const TMove& line : WalkOpenLines(player)) {
      EXPECT_EQ(game.Players[player]->TerritoryGain(line), corners.count(Key(line)) ? 3 : 0) << line;
      ASSERT_TRUE(game.Field->Points == field) << "field changed by the rating of " << line;
    }

    // The choice among equal ratings is random, so it is repeated and the results are gathered in
    // a set. With even draws, a given corner is missing after 40 tries with a chance of 0.75^40,
    // about 1 in 100,000.
    std::set<TLineKey> chosen;
    for (int i = 0; i < 40; ++i) {
      TMove move{};
      game.Players[player]->DefensiveMove(move);
      chosen.insert(Key(move));
    }
    EXPECT_EQ(chosen, corners);  // only those, and each of them in turn
    EXPECT_TRUE(game.Field->Points == field);
  }
}

TEST_F(StrategyTest, OnTheEmptyBoardTheCentralDiagonalsStrikeMost) {
  Start(TRaster(10, 10));
  const std::vector<TGridPoint> field = game.Field->Points;
  // Nine centres with two diagonals each make the 18 lines that share the highest strike count.
  std::set<TLineKey> central;
  for (int32_t y = 3; y <= 5; ++y)
    for (int32_t x = 3; x <= 5; ++x) {
      central.insert(Key({x, y, dirRising, 0}));
      central.insert(Key({x, y, dirFalling, 0}));
    }
  ASSERT_EQ(central.size(), 18u);

  TPlayer& player = *game.Players[0];
  TPlayer& opponent = *game.Players[1];
  for (const TMove& line : WalkOpenLines(0)) {
    // With false as the second argument the call only counts what the line would strike from the
    // opponent; the checks of RemainingMoves at the end rely on that.
    int32_t struck = opponent.RegisterMove(line, false);
    if (central.count(Key(line))) EXPECT_EQ(struck, 36) << line;
    else EXPECT_LT(struck, 36) << line;
  }
  // The balanced rating is four times the territory plus the lines struck. A corner diagonal gets
  // 4 * 3 + 19 = 31, less than the 0 + 36 of a central one, so the balanced strength ends up with
  // the same lines as the offensive one.
  EXPECT_EQ(4 * player.TerritoryGain({1, 1, dirRising, 0}) + opponent.RegisterMove({1, 1, dirRising, 0}, false), 31);

  std::set<TLineKey> offensive, balanced;
  // Eighteen equal lines need more draws than four corners do: with even draws, a given line is
  // missing after 150 tries with a chance of about 1 in 5,000.
  for (int i = 0; i < 150; ++i) {
    TMove move{};
    player.OffensiveMove(move);
    offensive.insert(Key(move));
    player.BalancedMove(move);
    balanced.insert(Key(move));
  }
  EXPECT_EQ(offensive, central);
  EXPECT_EQ(balanced, central);
  EXPECT_TRUE(game.Field->Points == field);
  EXPECT_EQ(player.RemainingMoves, 224);
  EXPECT_EQ(opponent.RemainingMoves, 224);
}

// A board of 2 x 3 grid points with two vertical lines side by side; after the first
// player drew one of them, the second has the other left and nothing else.
const std::vector<std::string> TwoLinesBoard = {"...", ".#.", ".#.", "..."};

TEST_F(StrategyTest, EveryStrengthTakesTheOnlyOpenLine) {
  Start(RasterFromRows(TwoLinesBoard));
  ASSERT_EQ(game.Players[0]->RemainingMoves, 2);
  ASSERT_TRUE(game.MakeMove({0, 1, dirVertical, 0}));
  ASSERT_EQ(game.Current, 1);
  ASSERT_EQ(game.Players[1]->RemainingMoves, 1);
  for (int32_t level = 0; level <= 5; ++level) {
    game.Players[1]->Level = level;
    // The nines are no valid line here, so a field that a strength failed to write would show in
    // the comparison.
    TMove move{9, 9, 9, 9};
    game.Players[1]->ChooseMove(move);
    EXPECT_EQ(move, (TMove{1, 1, dirVertical, 1})) << "strength " << level;
  }
}

TEST_F(StrategyTest, UnknownStrengthLeavesTheMoveAlone) {
  Start(TRaster(10, 10));
  // Strengths run from 0 to 5, so 6 is the first value without a rule. The odd start values of the
  // move prove that nothing was written, not even zeros.
  game.Players[0]->Level = 6;
  TMove move{5, 6, 7, 1};
  game.Players[0]->ChooseMove(move);
  EXPECT_EQ(move, (TMove{5, 6, 7, 1}));
  EXPECT_TRUE(view.Calls.back() == "Hint on");  // no search began either
}

TEST_F(StrategyTest, WithoutAnOpenLineTheGreedyStrengthsGiveNoLine) {
  // This raster has only 2 x 2 grid points, too few for a line of three in any direction.
  Start(TRaster(3, 3));
  for (int32_t level = 0; level <= 3; ++level) {
    game.Players[0]->Level = level;
    TMove move{5, 6, 7, 1};
    game.Players[0]->ChooseMove(move);
    EXPECT_EQ(move, (TMove{0, 0, 0, 0})) << "strength " << level;
  }
  for (int32_t level = 4; level <= 5; ++level) {
    // Clearing before each choice makes the expected list cover that choice alone. Unlike
    // strengths 0 to 3, which write a zero move, the look-ahead leaves the move untouched, yet it
    // still opens and closes its progress display in the view.
    view.Clear();
    game.Players[0]->Level = level;
    TMove move{5, 6, 7, 1};
    game.Players[0]->ChooseMove(move);
    EXPECT_EQ(move, (TMove{5, 6, 7, 1})) << "strength " << level;
    EXPECT_EQ(view.Calls,
              (std::vector<std::string>{"BeginThinking", "ShowProgress 3125", "HideProgress", "EndThinking"}));
  }
}

TEST_F(StrategyTest, RatingsLeaveTheRealFieldAsItWas) {
  const TRaster rasters[] = {TRaster(10, 10), RandomRaster(rng, 11, 9, 0.8)};
  for (const TRaster& raster : rasters) {
    Start(raster);
    for (int32_t round = 0; round < 4 && game.Players[game.Current]->HasMoves(); ++round) {
      PlayRandomLines(5);
      // Taken after the random lines and before the ratings, so any difference comes from the
      // trial placements. Lines are added in each round, so the ratings are tried on fuller boards
      // too.
      const TPosition before = CapturePosition(game);
      TPlayer& player = *game.Players[game.Current];
      for (const TMove& line : WalkOpenLines(player.Id)) player.TerritoryGain(line);
      TMove move{};
      player.DefensiveMove(move);
      player.BalancedMove(move);
      player.OffensiveMove(move);
      player.RandomMove(move);
      EXPECT_TRUE(CapturePosition(game) == before);
    }
  }
}

TEST_F(StrategyTest, TheBestScoreIsChosenAlsoWhenItIsNegative) {
  // Found by random play: here the second player's two open lines both lose ground.
  Start(RasterFromRows({".......", "..##.#.", ".##.##.", ".###...", "......."}));
  const TMove moves[] = {{2, 1, 2, 0}, {4, 1, 4, 1}, {1, 2, 8, 0}, {5, 1, 2, 1}, {1, 1, 1, 0}, {4, 1, 1, 1},
                         {1, 3, 1, 0}, {4, 1, 2, 1}, {1, 1, 4, 0}, {4, 2, 1, 1}, {1, 2, 2, 0}};
  // Eleven lines, with player 0 drawing the first and the last, leave player 1 to choose.
  for (const TMove& move : moves) ASSERT_TRUE(game.MakeMove(move)) << move;
  ASSERT_EQ(game.Current, 1);
  TPlayer& player = *game.Players[1];
  TPlayer& opponent = *game.Players[0];
  const TMove better{3, 1, dirVertical, 1}, worse{3, 2, dirVertical, 1};
  ASSERT_TRUE(WalkOpenLines(1) == (std::vector<TMove>{better, worse}));
  // Both ratings are below zero, so a search whose best score started at 0 would accept neither
  // line and return none. The first line must win with -2 against -3.
  EXPECT_EQ(4 * player.TerritoryGain(better) + opponent.RegisterMove(better, false), -2);
  EXPECT_EQ(4 * player.TerritoryGain(worse) + opponent.RegisterMove(worse, false), -3);
  // Repeated because a wrong tie between the two lines would be settled by a random draw and could
  // pass a single try by luck.
  for (int i = 0; i < 10; ++i) {
    TMove move{};
    player.BalancedMove(move);
    EXPECT_EQ(move, better);
  }
}

// The greedy strengths' rule written out plainly: rate every open line on its own by
// GreedyScore, then draw one of the best from the given generator.
TMove GreedyChoiceByRule(TGame& game, const TPlayer& player, TRandom generator) {
  std::vector<TMove> best;
  int32_t bestScore = 0;
  for (const TMove& line : OpenLines(player.RemainingField, player.Id)) {
    const int32_t score = player.GreedyScore(game, player.Level, line);
    // The test for an empty list lets the first line in whatever its score, even a negative one. A
    // higher score empties the list, an equal one joins it: scores 3, 5, 5, 2 leave the second and
    // third line.
    if (!best.empty() && score < bestScore) continue;
    if (best.empty() || score > bestScore) best.clear();
    bestScore = score;
    best.push_back(line);
  }
  // The generator came by value, so this draw does not advance the game's own. The index fits the
  // player's choice only if both hold the best lines in the same order.
  return best.empty() ? TMove{0, 0, 0, 0} : best[size_t(generator.Next(int32_t(best.size())))];
}

// Whole games between two greedy strengths, in both seats: every choice, made by players
// that keep their ratings from choice to choice, is the plain rule's, also after the
// game steps back in its history and goes on from there.
TEST_F(StrategyTest, GreedyStrengthsChooseAsThePlainRuleThroughWholeGames) {
  const TRaster rasters[] = {TRaster(16, 16), RandomRaster(rng, 15, 13, 0.8, true)};
  const std::pair<int32_t, int32_t> pairings[] = {{1, 3}, {3, 1}, {2, 3}};
  for (const TRaster& raster : rasters)
    for (auto [first, second] : pairings) {
      SCOPED_TRACE(testing::Message() << "strength " << first << " against " << second);
      Start(raster);
      game.Players[0]->Level = first;
      game.Players[1]->Level = second;
      bool steppedBack = false;
      while (game.Players[game.Current]->HasMoves()) {
        TPlayer& player = *game.Players[game.Current];
        // Must come before ChooseMove, which draws from game.Generator: the copy has to start from
        // the same state as the player's draw.
        const TMove expected = GreedyChoiceByRule(game, player, game.Generator);
        const TMove move = player.ChooseMove(game).value_or(TMove{0, 0, 0, 0});
        ASSERT_EQ(move, expected) << "choice " << game.HistoryIndex + 1;
        ASSERT_TRUE(game.MakeMove(move));
        // Goes back from 20 lines to 12 once per game. Without the flag the game would return to
        // 12 each time it reached 20 and never end.
        if (!steppedBack && game.HistoryIndex == 20) {
          ASSERT_TRUE(game.RestoreState(12));
          steppedBack = true;
        }
      }
    }
}

// The ranking rule written out plainly: score every open line, keep a stable order by
// descending score, take the first five.
std::vector<TCandidate> RankedByRule(int32_t player) {
  // The score is what the line would strike from the other player, whose index is player ^ 1;
  // territory does not count here. Works on the global Game, so it needs a started game.
  std::vector<TCandidate> all;
  for (const TMove& line : WalkOpenLines(player))
    all.push_back({Game->Players[player ^ 1]->RegisterMoveByRule(line, false), line});
  // Stability matters: equal scores keep the order of the walk, which decides who gets the last of
  // the five places.
  std::stable_sort(all.begin(), all.end(), [](const TCandidate& a, const TCandidate& b) { return a.Score > b.Score; });
  if (all.size() > 5) all.resize(5);
  return all;
}

void ExpectCandidates(const TCandidateList& list, const std::vector<TCandidate>& expected) {
  // A failed ASSERT leaves only this helper, not the test that called it, but it does keep the
  // loop from reading past the shorter list.
  ASSERT_EQ(list.Count, int32_t(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.Items[i].Score, expected[i].Score) << "entry " << i;
    EXPECT_EQ(list.Items[i].Move, expected[i].Move) << "entry " << i;
  }
}

TEST_F(StrategyTest, TopCandidatesKeepTheFirstFiveOfTheBestScore) {
  Start(TRaster(10, 10));
  TCandidateList list;
  game.Players[0]->TopCandidates(list);
  // All 18 central diagonals tie at 36, so the walk order decides: row 3 from left to right,
  // rising before falling. The falling line at (5, 3) would be sixth and is cut.
  ExpectCandidates(list, {{36, {3, 3, dirRising, 0}},
                          {36, {3, 3, dirFalling, 0}},
                          {36, {4, 3, dirRising, 0}},
                          {36, {4, 3, dirFalling, 0}},
                          {36, {5, 3, dirRising, 0}}});
}

TEST_F(StrategyTest, TopCandidatesRankLikeAStableSortInPlay) {
  const TRaster rasters[] = {TRaster(10, 10), RandomRaster(rng, 12, 8, 0.75), RasterFromRows(TwoLinesBoard),
                             RandomRaster(rng, 7, 7, 0.9, true)};
  for (const TRaster& raster : rasters) {
    Start(raster);
    // The check runs before the first line is played, so the opening position is compared too. The
    // two-line board covers lists shorter than five.
    do {
      for (int32_t player = 0; player < 2; ++player) {
        TCandidateList list;
        game.Players[player]->TopCandidates(list);
        ExpectCandidates(list, RankedByRule(player));
      }
      // Stops at the first wrong ranking, since a failure inside ExpectCandidates does not end
      // this test by itself.
      if (HasFailure()) return;
      PlayRandomLines(1);
    } while (game.Players[game.Current]->HasMoves());
  }
}

TEST(CandidateListTest, InsertionKeepsTheBestFiveInOrder) {
  auto listOf = [](std::vector<int32_t> scores) {
    TCandidateList list;
    // The arrival number goes into X, so that entries with equal scores can be told apart
    // afterwards.
    for (size_t i = 0; i < scores.size(); ++i) InsertCandidate(list, scores[i], TMove{int32_t(i), 0, 1, 0});
    return list;
  };
  auto scoresOf = [](const TCandidateList& list) {
    std::vector<int32_t> scores;
    for (int32_t i = 0; i < list.Count; ++i) scores.push_back(list.Items[i].Score);
    return scores;
  };
  struct Case {
    std::vector<int32_t> Arriving, Scores;
    std::vector<int32_t> Lines;  // X of the kept moves, which is their arrival number
  };
  // With five entries held, a late 4 pushes out the 3, but a second 3 is dropped because the
  // earlier one keeps its place. A late 8 goes in behind the 9 and moves the rest down, and a late
  // 7 lands after the sevens already there.
  const Case cases[] = {
      {{9, 7, 7, 5, 3, 4}, {9, 7, 7, 5, 4}, {0, 1, 2, 3, 5}},    {{9, 7, 7, 5, 3, 3}, {9, 7, 7, 5, 3}, {0, 1, 2, 3, 4}},
      {{9, 7, 7, 5, 3, 8}, {9, 8, 7, 7, 5}, {0, 5, 1, 2, 3}},    {{3, 5, 7, 7, 9, 7}, {9, 7, 7, 7, 5}, {4, 2, 3, 5, 1}},
      {{2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, {0, 1, 2, 3, 4}}, {{1, 4}, {4, 1}, {1, 0}},
  };
  for (const Case& c : cases) {
    TCandidateList list = listOf(c.Arriving);
    EXPECT_EQ(scoresOf(list), c.Scores);
    std::vector<int32_t> lines;
    for (int32_t i = 0; i < list.Count; ++i) lines.push_back(list.Items[i].Move.X);
    EXPECT_EQ(lines, c.Lines);
  }
}

}  // namespace

}  // namespace vexa
