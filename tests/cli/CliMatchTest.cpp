// "vexa-cli match", run as a user runs it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <thread>

#include "CliRunner.h"

namespace vexa {

namespace {

// A match that runs for minutes unless something ends it.
std::vector<std::string> LongMatch(int jobs) {
  return {VEXA_CLI_PATH, "match", "40x40",  "--first",           "5", "--second", "5",
          "--games",     "8",     "--jobs", std::to_string(jobs)};
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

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

// The same report for any number of threads, and the same as the games gave when each
// worker was a process of its own (the figures below), so the seeding is unchanged.
TEST(CliMatchThreads, SameSeedSameResultsWhateverTheJobs) {
  struct TCase {
    std::vector<std::string> Args;
    long Wins[2];
    std::string MeanGameMoves;
  };
  const std::vector<TCase> matches{
      {{"match", "6x6", "--first", "0", "--second", "3", "--games", "9", "--seed", "5"}, {1, 8}, "10.777778"},
      {{"match", "5x5", "--first", "5", "--second", "1", "--games", "3", "--seed", "12345678901234567890"},
       {3, 0},
       "7.000000"},
      {{"match", "12x9", "--first", "0", "--second", "2", "--games", "30", "--seed", "99"}, {0, 30}, "35.600000"},
  };
  for (const TCase& match : matches) {
    std::string first;
    for (const char* jobs : {"1", "2", "3"}) {
      SCOPED_TRACE(match.Args[1] + " with " + jobs + " jobs");
      std::vector<std::string> args = match.Args;
      args.insert(args.end(), {"--jobs", jobs, "--json"});
      const TCliRun run = RunCli(args);
      ASSERT_EQ(run.ExitCode, 0) << run.Err;
      EXPECT_EQ(run.Err, "");  // no progress bar off a terminal, and no sanitizer report
      if (first.empty()) first = run.Out;
      EXPECT_EQ(WithoutTimes(run.Out), WithoutTimes(first));
    }
    EXPECT_TRUE(
        KeysInOrder(first, {"games", "seed", "mean_game_moves", "players", "player", "strength", "wins", "win_rate",
                            "ci95_low", "ci95_high", "moves", "mean_move_seconds", "longest_move_seconds"}));
    EXPECT_EQ(Wins(first, 0), match.Wins[0]) << first;
    EXPECT_EQ(Wins(first, 1), match.Wins[1]) << first;
    EXPECT_NE(first.find("\"mean_game_moves\": " + match.MeanGameMoves + ","), std::string::npos) << first;
  }
}

// SIGINT or SIGTERM to the tool alone ends the whole match: nothing of it keeps
// computing or holds the caller's pipes.
TEST(CliMatch, ASignalToTheToolEndsTheWholeMatch) {
  for (int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signalNumber));
    TStartedTool tool(LongMatch(2));
    ASSERT_GT(tool.Pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the games are under way
    ASSERT_EQ(kill(tool.Pid, signalNumber), 0);
    EXPECT_TRUE(tool.ReadToEnd(std::chrono::seconds(10))) << "the pipes stay open after the signal";
    const int status = tool.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    EXPECT_TRUE(tool.GroupGone());
  }
}

// When the second thread cannot be started (the address space holds one thread's stack
// only), the match ends at once with a message, and the first thread's game, which
// would run for minutes, is abandoned.
TEST(CliMatch, AThreadThatCannotStartEndsTheMatchAtOnce) {
  if (Sanitized) GTEST_SKIP() << "a sanitizer needs more address space than this leaves";
  std::vector<std::string> argv{"prlimit", "--as=1500000000", "--stack=1000000000", "--"};
  const std::vector<std::string> match = LongMatch(4);
  argv.insert(argv.end(), match.begin(), match.end());
  TStartedTool tool(argv);
  ASSERT_GT(tool.Pid, 0);
  EXPECT_TRUE(tool.ReadToEnd(std::chrono::seconds(30))) << "the match went on";
  const int status = tool.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_TRUE(std::regex_match(tool.Err, std::regex("vexa-cli: cannot start worker thread 2 of 4: .+\n"))) << tool.Err;
  EXPECT_EQ(tool.Out, "");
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
  EXPECT_TRUE(
      std::regex_search(run.Out, std::regex("Moves of player 1: [0-9]+, mean [0-9.]+ ms, longest [0-9.]+ ms\n$")));
}

}  // namespace vexa
