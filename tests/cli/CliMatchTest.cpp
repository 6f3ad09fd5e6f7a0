// "vexa-cli match", run as a user runs it.

#include <gtest/gtest.h>

#include <regex>

#include "CliRunner.h"

namespace {

// The JSON report without the move times, which differ from run to run.
std::string WithoutTimes(const std::string& json) {
  return std::regex_replace(json, std::regex("\"(mean|longest)_move_seconds\": [0-9.]+"), "TIME");
}

long Wins(const std::string& json, int player) {
  std::smatch match;
  const std::regex pattern("\"player\": " + std::to_string(player) + ", \"strength\": [0-9], \"wins\": ([0-9]+)");
  return std::regex_search(json, match, pattern) ? std::stol(match[1]) : -1;
}

}  // namespace

TEST(CliMatch, SameSeedSameResultsWhateverTheJobs) {
  const std::vector<std::pair<std::vector<std::string>, long>> matches{
      {{"match", "6x6", "--first", "0", "--second", "3", "--games", "9", "--seed", "5"}, 9},
      {{"match", "5x5", "--first", "5", "--second", "1", "--games", "3", "--seed", "12345678901234567890"}, 3},
  };
  for (const auto& [args, games] : matches) {
    std::vector<std::string> oneJob = args, twoJobs = args;
    oneJob.insert(oneJob.end(), {"--jobs", "1", "--json"});
    twoJobs.insert(twoJobs.end(), {"--jobs", "2", "--json"});
    const TCliRun first = RunCli(oneJob), second = RunCli(twoJobs);
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    EXPECT_EQ(first.Err, "");  // no progress bar off a terminal
    EXPECT_EQ(WithoutTimes(first.Out), WithoutTimes(second.Out));
    EXPECT_TRUE(KeysInOrder(first.Out, {"games", "seed", "mean_game_moves", "players", "player", "strength", "wins",
                                        "win_rate", "ci95_low", "ci95_high", "moves", "mean_move_seconds",
                                        "longest_move_seconds"}));
    EXPECT_EQ(Wins(first.Out, 0) + Wins(first.Out, 1), games) << first.Out;
  }
}

TEST(CliMatch, BoardWithoutLinesIsLostByTheFirstPlayer) {
  const TCliRun run = RunCli({"match", "2x2", "--first", "3", "--second", "0", "--games", "4", "--json"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(Wins(run.Out, 0), 0);
  EXPECT_EQ(Wins(run.Out, 1), 4);
  EXPECT_NE(run.Out.find("\"mean_game_moves\": 0.000000,"), std::string::npos);
  EXPECT_NE(run.Out.find("\"moves\": 0, \"mean_move_seconds\": null, \"longest_move_seconds\": null"),
            std::string::npos);
}

TEST(CliMatch, TextReport) {
  const TCliRun run = RunCli({"match", "5x5", "--first", "2", "--second", "2", "--games", "4", "--seed", "3"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out.rfind("4 games, seed 3: player 0 strength 2 against player 1 strength 2\n"
                          "Player 0 (strength 2): ",
                          0),
            0u)
      << run.Out;
  EXPECT_TRUE(std::regex_search(run.Out, std::regex("\\(95% CI [0-9.]+% to [0-9.]+%\\)\nPlayer 1")));
  EXPECT_TRUE(std::regex_search(run.Out, std::regex("Mean game length: [0-9.]+ moves\n")));
  EXPECT_TRUE(std::regex_search(run.Out, std::regex("Moves of player 1: [0-9]+, mean [0-9.]+ ms, longest [0-9.]+ ms\n$")));
}
