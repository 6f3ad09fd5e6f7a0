// Strength 6: its line board against the game's own bookkeeping, exact play where the
// solver settles a position, repeatable choices, the stop flag, and games against
// strength 5.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "engine_fixture.h"
#include "players/LineBoard.h"
#include "players/MirrorAnswer.h"
#include "players/StrongPlayer.h"
#include "players/StrongSearch.h"
#include "solver/LineTables.h"
#include "solver/Solver.h"

namespace vexa {

namespace {

// The reserves and sure moves of a player counted from scratch from the board's open
// lines: what the board keeps up to date line by line.
struct TCounted {
  int32_t Reserves = 0;
  int32_t Sure = 0;
};

TCounted CountFromScratch(const TLineGeometry& geometry, const TLineBoard& board, int32_t player) {
  auto reserve = [&](int32_t line) {
    if (line < 0 || !board.IsOpen(player, line)) return false;
    for (const int32_t other : geometry.Conflicts(line))
      if (board.IsOpen(player ^ 1, other)) return false;
    return true;
  };
  TCounted counted;
  for (int32_t line = 0; line < geometry.Count(); ++line) {
    if (!reserve(line)) continue;
    ++counted.Reserves;
    if (reserve(geometry.Before[size_t(line)])) continue;
    int32_t run = 0;
    for (int32_t at = line; reserve(at); at = geometry.After[size_t(at)]) ++run;
    counted.Sure += (run + 1) / 2;
  }
  return counted;
}

void ExpectBoardsEqual(const TLineGeometry& geometry, const TLineBoard& a, const TLineBoard& b) {
  for (int32_t p = 0; p < 2; ++p) {
    ASSERT_EQ(a.OpenLines(p), b.OpenLines(p));
    ASSERT_EQ(a.Reserves(p), b.Reserves(p));
    ASSERT_EQ(a.SureMoves(p), b.SureMoves(p));
    for (int32_t line = 0; line < geometry.Count(); ++line) {
      ASSERT_EQ(a.IsOpen(p, line), b.IsOpen(p, line)) << "player " << p << " line " << line;
      ASSERT_EQ(a.Threats(p, line), b.Threats(p, line)) << "player " << p << " line " << line;
    }
  }
}

// A player that only ever asks strength 6.
void SeatStrong(TPlayer& player, const TStrongSettings& settings) {
  player.Level = StrongLevel;
  player.Human = false;
  player.Chooser = std::make_shared<TStrongPlayer>(settings);
}

TStrongSettings NodeBudget(int64_t nodes) {
  TStrongSettings settings;
  settings.MoveNodes = nodes;
  return settings;
}

int32_t LinesOpenToEither(const TGame& game) {
  int32_t count = 0;
  for (size_t i = 0; i < game.Field->Points.size(); ++i) {
    const TGridPoint& a = game.Players[0]->RemainingField.Points[i];
    const TGridPoint& b = game.Players[1]->RemainingField.Points[i];
    count += __builtin_popcount(unsigned((a.FreeLines & ~a.Lines) | (b.FreeLines & ~b.Lines)) & 15u);
  }
  return count;
}

}  // namespace

class StrongTest : public EngineTest {};

// Along random games on plain boards and boards with holes, the board drawn line by line
// agrees with the board loaded afresh from the game, their counts with a count from
// scratch, and taking every line back restores the start exactly.
TEST_F(StrongTest, LineBoardFollowsTheGameAndTakesBackExactly) {
  const TRaster boards[] = {TRaster(8, 8), TRaster(5, 9), RandomRaster(rng, 10, 9, 0.75, true),
                            RasterFromRows({"#########", "##.######", "#####.###", "#########", "###.#####"})};
  for (const TRaster& raster : boards) {
    Start(raster);
    const TLineGeometry geometry(game.Field->Width, game.Field->Height);
    TLineBoard start, drawn, fresh;
    start.Load(geometry, *game.Players[0], *game.Players[1]);
    drawn.Load(geometry, *game.Players[0], *game.Players[1]);
    int32_t moves = 0;
    while (game.Players[game.Current]->HasMoves()) {
      const TMove move = PlayRandomLine();
      drawn.Play(move.Player, geometry.Number(move));
      ++moves;
      fresh.Load(geometry, *game.Players[0], *game.Players[1]);
      ExpectBoardsEqual(geometry, drawn, fresh);
      for (int32_t p = 0; p < 2; ++p) {
        const TCounted counted = CountFromScratch(geometry, drawn, p);
        ASSERT_EQ(drawn.Reserves(p), counted.Reserves) << "after " << moves << " lines";
        ASSERT_EQ(drawn.SureMoves(p), counted.Sure) << "after " << moves << " lines";
      }
    }
    for (int32_t i = 0; i < moves; ++i) drawn.Undo();
    ExpectBoardsEqual(geometry, drawn, start);
  }
}

// Positions the solver settles at once, both players to move and both outcomes: a won
// position gets one of the winning lines `solve --all` lists, a lost one any open line.
TEST_F(StrongTest, PlaysAWinningLineWhereverTheSolverSettlesThePosition) {
  const TRaster boards[] = {TRaster(6, 6), TRaster(7, 5), RandomRaster(rng, 8, 7, 0.8), TRaster(5, 5)};
  int32_t won[2] = {0, 0}, lost[2] = {0, 0};
  for (const TRaster& raster : boards)
    for (int32_t round = 0; round < 3; ++round) {
      Start(raster);
      // Each round a line further, so that both players come to move.
      for (int32_t extra = round;
           game.Players[game.Current]->HasMoves() && (LinesOpenToEither(game) > 30 || extra-- > 0);)
        PlayRandomLine();
      if (!game.Players[game.Current]->HasMoves()) continue;
      const TPlayer& mover = *game.Players[game.Current];
      TSolveOptions all;
      all.AllWinningLines = true;
      const TSolveReport solved = SolvePosition(*game.Raster, mover, *game.Players[mover.Id ^ 1], all);
      TStrongPlayer strong(NodeBudget(2000));
      const TStrongChoice choice = strong.Choose(game, mover);
      ASSERT_TRUE(choice.Found);
      EXPECT_EQ(choice.Exact, solved.Result);
      EXPECT_EQ(choice.Line.Player, mover.Id);
      if (solved.Result == TSolveResult::Win) {
        ++won[mover.Id];
        // The solver's proven line is played as it is: no search may overrule it.
        EXPECT_EQ(choice.SearchNodes, 0);
        EXPECT_NE(std::find(solved.WinningLines.begin(), solved.WinningLines.end(), choice.Line),
                  solved.WinningLines.end())
            << choice.Line << " is not among the winning lines";
      } else {
        ++lost[mover.Id];
      }
      EXPECT_TRUE(game.MakeMove(choice.Line)) << choice.Line;
    }
  // The table holds both outcomes for both players, or it proves less than it says.
  EXPECT_GT(won[0] + won[1], 0);
  EXPECT_GT(lost[0] + lost[1], 0);
  EXPECT_GT(won[0] + lost[0], 0);
  EXPECT_GT(won[1] + lost[1], 0);
}

// Late positions of a large board, far more open lines than the solver searches together
// quickly but in small independent groups: by the clock strength 6 plays them exactly
// too. Where its own count of the largest contested group rules the solver out, the
// solver given the move's share of time settles nothing beyond what the mirror answers,
// which strength 6 plays by itself, already settle, so that rule costs no exact answer.
TEST_F(StrongTest, PlaysLargeBoardsExactlyOnceTheirGroupsAreSmall) {
  int32_t settled = 0, ruledOut = 0;
  for (int32_t round = 0; round < 3; ++round) {
    Start(TRaster(24, 24));
    const TLineGeometry geometry(game.Field->Width, game.Field->Height);
    const TMirrorAnswer mirror(geometry);
    TLineBoard board;
    for (;;) {
      if (!game.Players[game.Current]->HasMoves()) break;
      board.Load(geometry, *game.Players[0], *game.Players[1]);
      const int32_t group = board.LargestContestedGroup();
      const TPlayer& mover = *game.Players[game.Current];
      const TPlayer& other = *game.Players[mover.Id ^ 1];
      if (group > 256 && ruledOut++ < 4) {
        TSolveOptions share;
        share.SecondsLimit = TStrongSettings().MoveSeconds / 4;
        const TSolveReport report = SolvePosition(*game.Raster, mover, other, share);
        if (report.Result != TSolveResult::Unknown) {
          TLineBoard copy = board;
          EXPECT_TRUE(mirror.MoverLoses(board, mover.Id) || mirror.Find(copy, mover.Id) >= 0)
              << "open lines " << LinesOpenToEither(game);
        }
      } else if (group <= 12 && LinesOpenToEither(game) <= 300) {
        ASSERT_GT(LinesOpenToEither(game), 256);
        TSolveOptions all;
        all.AllWinningLines = true;
        const TSolveReport solved = SolvePosition(*game.Raster, mover, other, all);
        TStrongSettings timed;
        timed.MoveSeconds = 2;
        const TStrongChoice choice = TStrongPlayer(timed).Choose(game, mover);
        EXPECT_EQ(choice.Exact, solved.Result);
        if (solved.Result == TSolveResult::Win) {
          EXPECT_EQ(choice.SearchNodes, 0);
          EXPECT_NE(std::find(solved.WinningLines.begin(), solved.WinningLines.end(), choice.Line),
                    solved.WinningLines.end());
        }
        ++settled;
        break;
      }
      PlayRandomLine();
    }
  }
  EXPECT_GT(settled, 0);
  EXPECT_GT(ruledOut, 0);
}

// With a budget in nodes and the same seed a whole game repeats line by line, and the
// choice leaves the game's history as it was and reports to the view in order.
TEST_F(StrongTest, SameSeedAndNodeBudgetPlaySameGame) {
  auto play = [&](uint64_t seed) {
    game.Raster = std::make_unique<TRaster>(9, 9);
    game.Players[0] = std::make_unique<TPlayer>(0, *game.Raster, "Anna", false, StrongLevel);
    game.Players[1] = std::make_unique<TPlayer>(1, *game.Raster, "Bert", false, StrongLevel);
    SeatStrong(*game.Players[0], NodeBudget(3000));
    SeatStrong(*game.Players[1], NodeBudget(1500));
    game.Generator.Seed(seed);
    view.Clear();
    game.StartGame();
    return std::vector<uint8_t>(game.History.begin(), game.History.begin() + (game.HistoryIndex + 1) * game.EntrySize);
  };
  const std::vector<uint8_t> first = play(11);
  EXPECT_EQ(view.Winners.size(), 1u);
  EXPECT_EQ(play(11), first);
}

TEST_F(StrongTest, LeavesTheHistoryAndTellsTheViewAsTheLookAheadDoes) {
  Start(TRaster(12, 12));
  PlayRandomLines(6);
  const std::vector<uint8_t> history = game.History;
  const int32_t index = game.HistoryIndex, count = game.HistoryCount;
  view.Clear();
  TStrongPlayer strong(NodeBudget(4000));
  const TStrongChoice choice = strong.Choose(game, *game.Players[game.Current]);
  ASSERT_TRUE(choice.Found);
  EXPECT_EQ(game.History, history);
  EXPECT_EQ(game.HistoryIndex, index);
  EXPECT_EQ(game.HistoryCount, count);
  ASSERT_GE(view.Calls.size(), 4u);
  EXPECT_EQ(view.Calls.front(), "BeginThinking");
  EXPECT_EQ(view.Calls.back(), "EndThinking");
  EXPECT_EQ(view.Calls[view.Calls.size() - 2], "HideProgress");
  EXPECT_EQ(view.ProgressMax, 100);
  EXPECT_GT(view.ProcessEventsCalls, 0);
}

// A choice with all the time in the world ends at the first look at events once the
// stop flag is set, with a line; a flag left set from before does not stop the next one.
TEST_F(StrongTest, StopFlagEndsAChoiceAtOnce) {
  Start(TRaster(40, 40));
  PlayRandomLines(3);
  TStrongSettings forever;
  forever.MoveSeconds = 1e6;
  TStrongPlayer strong(forever);
  game.Stop = true;
  view.StopAtProcessEvents = 2;
  const TStrongChoice choice = strong.Choose(game, *game.Players[game.Current]);
  EXPECT_TRUE(choice.Found);
  EXPECT_LE(choice.SearchNodes, 3 * 256);
  EXPECT_EQ(view.ProcessEventsCalls, 2);
}

// A short match: strength 6 wins every game against strength 5, as either player.
TEST_F(StrongTest, WinsEveryGameAgainstStrengthFive) {
  for (uint64_t seed : {2u, 3u})
    for (int32_t strong = 0; strong < 2; ++strong) {
      game.Raster = std::make_unique<TRaster>(10, 10);
      for (int32_t id = 0; id < 2; ++id)
        game.Players[id] = std::make_unique<TPlayer>(id, *game.Raster, id == 0 ? "Anna" : "Bert", false, 5);
      SeatStrong(*game.Players[strong], NodeBudget(4000));
      game.Generator.Seed(seed);
      view.Clear();
      game.StartGame();
      ASSERT_EQ(view.Winners.size(), 1u);
      EXPECT_EQ(view.Winners[0], game.Players[strong]->Name + " hat gewonnen.") << "seed " << seed;
    }
}

}  // namespace vexa
