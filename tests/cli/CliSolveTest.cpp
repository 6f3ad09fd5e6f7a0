// "vexa-cli solve", run as a user runs it.

#include <gtest/gtest.h>

#include "CliRunner.h"

namespace vexa {

TEST(CliSolve, AnswersForThePlayerToMove) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Expected;
  };
  const std::vector<TCase> cases = {
      // Player 1 has one line left and draws it; player 0 then has none.
      {{"solve", "4x3", "--moves", "1,0,h"}, "Player to move: 1 (1 open line)\nResult: win\nWinning line: 1,1,h\n"},
      {{"solve", "4x3", "--moves", "1,0,h;1,1,h"}, "Player to move: 0 (0 open lines)\nResult: loss\nNodes: 1,"},
      {{"solve", "3x3"}, "Player to move: 0 (0 open lines)\nResult: loss\n"},
  };
  for (const TCase& c : cases) {
    const TCliRun run = RunCli(c.Args);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind(c.Expected, 0), 0u) << run.Out;
  }
}

// Settled at once by the mirror answers, without a search: an empty symmetric board for
// the first player, the Ring (its centre a hole) against the player to move, also after
// a first line, and then for player 1.
TEST(CliSolve, MirrorAnswersSettleSymmetricBoardsOfAnySize) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Expected;
  };
  const std::string ring = "cli_ring.VEXA";
  std::string rows;
  for (int32_t y = 0; y < 12; ++y) rows += y >= 4 && y < 8 ? "####....####\n" : "############\n";
  WriteTestFile(ring, rows);
  const std::vector<TCase> cases = {
      {{"solve", "50x50"}, "Player to move: 0 (9024 open lines)\nResult: win\nWinning line: 24,24,f\nNodes: 0,"},
      {{"solve", "12x11"}, "Player to move: 0 (322 open lines)\nResult: win\nWinning line: 5,4,v\n"},
      {{"solve", ring, "--all"}, "Player to move: 0 (284 open lines)\nResult: loss\nWinning lines (0): none\n"},
      {{"solve", ring, "--moves", "3,2,r"}, "Player to move: 1 (254 open lines)\nResult: win\nWinning line: 7,8,r\n"},
  };
  for (const TCase& c : cases) {
    const TCliRun run = RunCli(c.Args);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind(c.Expected, 0), 0u) << run.Out;
  }
}

TEST(CliSolve, JsonListsEveryWinningLineInOrder) {
  const TCliRun run = RunCli({"solve", "5x4", "--all", "--json", "--threads", "2"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(KeysInOrder(run.Out, {"to_move", "result", "line", "winning_lines", "nodes", "table_hits", "seconds"}))
      << run.Out;
  EXPECT_NE(run.Out.find("\"result\": \"win\""), std::string::npos) << run.Out;
  const TCliRun one = RunCli({"solve", "5x4", "--json"});
  EXPECT_EQ(one.Out.find("winning_lines"), std::string::npos) << one.Out;
}

TEST(CliSolve, TimeRunningOutIsUnknownWithExitZero) {
  // The empty board is won at once by mirroring; after a line off its centre it is not.
  const TCliRun run = RunCli({"solve", "9x9", "--moves", "1,1,h", "--time-limit", "0.05", "--json"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("\"result\": \"unknown\", \"line\": null"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Err, "");  // no progress line when stderr is no terminal
  // Positions of thousands of lines in one region are searched as well, and give up the
  // same way; every first line the mirror answers settle is listed.
  const std::vector<std::vector<std::string>> large = {
      {"solve", "20x20", "--moves", "1,1,h", "--time-limit", "0.3"},
      {"solve", "50x50", "--moves", "1,1,h", "--time-limit", "0.3"},
  };
  for (const std::vector<std::string>& args : large) {
    const TCliRun wide = RunCli(args);
    ASSERT_EQ(wide.ExitCode, 0) << wide.Err;
    EXPECT_NE(wide.Out.find("Result: unknown (time limit reached; proven so far: 0 of "), std::string::npos)
        << wide.Out;
  }
  const TCliRun all = RunCli({"solve", "20x20", "--all", "--time-limit", "0.3"});
  ASSERT_EQ(all.ExitCode, 0) << all.Err;
  EXPECT_NE(all.Out.find("Winning lines proven so far (4): 9,9,h 9,9,v 9,9,r 9,9,f\n"), std::string::npos) << all.Out;
}

TEST(CliSolve, BadInputIsRefusedWithAReason) {
  const std::vector<std::vector<std::string>> cases = {
      {"solve"},
      {"solve", "6x6", "7x7"},
      {"solve", "6x6", "--threads", "0"},
      {"solve", "6x6", "--threads", "65"},
      {"solve", "6x6", "--time-limit", "0"},
      {"solve", "6x6", "--time-limit", "-1"},
      {"solve", "6x6", "--time-limit", "nan"},
      {"solve", "6x6", "--time-limit", "1e999"},
      {"solve", "6x6", "--memory", "0"},
      {"solve", "6x6", "--memory", "lots"},
      {"solve", "6x6", "--all=yes"},
      {"solve", "6x6", "--moves", "9,9,h"},
      {"solve", "6x6", "--moves", "1,1"},
      {"solve", "no-such-board-file"},
  };
  for (const std::vector<std::string>& args : cases) {
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.ExitCode, 2) << args.back();
    EXPECT_EQ(run.Out, "") << args.back();
    EXPECT_NE(run.Err.find("vexa-cli: "), std::string::npos) << args.back();
  }
}

TEST(CliSolve, SplitListsUnitsWithTheirMovesAfterTheGivenOnes) {
  const TCliRun run = RunCli({"solve", "7x6", "--moves", "1,0,h", "--split", "1", "--json"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(KeysInOrder(run.Out, {"to_move", "depth", "symmetries", "first_lines", "units"})) << run.Out;
  // Every unit starts from the given moves, and the other player is to move in it.
  EXPECT_NE(run.Out.find("{\"path\": \"0\", \"moves\": \"1,0,h "), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("\"to_move\": 1, \"result\""), std::string::npos) << run.Out;
  const TCliRun text = RunCli({"solve", "5x4", "--split", "2"});
  ASSERT_EQ(text.ExitCode, 0) << text.Err;
  EXPECT_EQ(text.Out.rfind("Player to move: 0 (14 open lines)\nUnits at depth 2: 0 to solve, 6 settled, 8 twins\n", 0),
            0u)
      << text.Out;
  // A board of more lines than 1024 splits like any other.
  const TCliRun large = RunCli({"solve", "20x20", "--split", "1"});
  ASSERT_EQ(large.ExitCode, 0) << large.Err;
  EXPECT_EQ(large.Out.rfind(
                "Player to move: 0 (1224 open lines)\nUnits at depth 1: 169 to solve, 4 settled, 1051 twins\n", 0),
            0u)
      << large.Out;
}

TEST(CliSolve, SplitRefusesBadDepthsAndOptionsOfASolve) {
  const std::vector<std::vector<std::string>> cases = {
      {"solve", "6x6", "--split", "0"},
      {"solve", "6x6", "--split", "9"},
      {"solve", "6x6", "--split", "two"},
      {"solve", "6x6", "--split", "-1"},
      {"solve", "6x6", "--split"},
      {"solve", "6x6", "--split", "1", "--all"},
      {"solve", "6x6", "--split", "1", "--time-limit", "5"},
  };
  for (const std::vector<std::string>& args : cases) {
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.ExitCode, 2) << args.back();
    EXPECT_EQ(run.Out, "") << args.back();
    EXPECT_NE(run.Err.find("vexa-cli: "), std::string::npos) << args.back();
  }
}

}  // namespace vexa
