// "vexa-cli analyse", run as a user runs it.

#include <gtest/gtest.h>

#include <regex>

#include "CliRunner.h"

namespace vexa {

namespace {

// The number after "key": at its n-th appearance (0 first), or -1.
long NumberAfter(const std::string& text, const std::string& key, int n = 0) {
  const std::regex pattern("\"" + key + "\": (-?[0-9]+)");
  auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
  for (int i = 0; i < n && it != std::sregex_iterator(); ++i) ++it;
  return it == std::sregex_iterator() ? -1 : std::stol((*it)[1]);
}

// The text of the n-th "line": {...} record.
std::string LineAfter(const std::string& text, const std::string& key, int n) {
  size_t at = 0;
  for (int i = 0; i <= n; ++i) at = text.find("\"" + key + "\": {", at + 1);
  return at == std::string::npos ? "" : text.substr(at, text.find('}', at) - at + 1);
}

}  // namespace

TEST(CliAnalyse, ScoresTheOpeningLikeTheStrengthsDo) {
  const TCliRun run = RunCli({"analyse", "10x10"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("Player to move: 0 (remaining moves 224, opponent 224)\n"
                         "Strength 1 (defensive): best score 3, 4 lines: 1,1,r 7,1,f 1,7,f 7,7,r\n"
                         "Strength 2 (offensive): best score 36, 18 lines: 3,3,r 3,3,f 4,3,r"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("Strength 3 (balanced): best score 36, 18 lines: 3,3,r"), std::string::npos);
  EXPECT_NE(run.Out.find("Top candidates: 3,3,r (36) 3,3,f (36) 4,3,r (36) 4,3,f (36) 5,3,r (36)\n"),
            std::string::npos);
  EXPECT_NE(run.Out.find("Strength 4 (minimax): "), std::string::npos);
}

TEST(CliAnalyse, JsonKeysAndTheSearchesAgree) {
  const TCliRun run = RunCli({"analyse", "10x10", "--moves", "4,4,h", "--json"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(KeysInOrder(
      run.Out, {"to_move", "remaining_moves", "greedy", "strength", "name", "best_score", "lines", "top_candidates",
                "score", "line", "search", "strength", "name", "line", "value", "nodes", "progress_units", "seconds"}));
  EXPECT_EQ(NumberAfter(run.Out, "to_move"), 1);
  // Without a stop both look-aheads choose the same line with the same value and fill
  // the progress to 5^5; only pruning saves nodes. The full tree has 5 + 25 + ... + 3125.
  EXPECT_EQ(LineAfter(run.Out, "line", 5), LineAfter(run.Out, "line", 6));
  EXPECT_EQ(NumberAfter(run.Out, "value", 0), NumberAfter(run.Out, "value", 1));
  EXPECT_EQ(NumberAfter(run.Out, "nodes", 0), 3905);
  EXPECT_LT(NumberAfter(run.Out, "nodes", 1), 3905);
  EXPECT_EQ(NumberAfter(run.Out, "progress_units", 0), 3125);
  EXPECT_EQ(NumberAfter(run.Out, "progress_units", 1), 3125);
}

TEST(CliAnalyse, SingleOpenLineIsEveryStrengthsChoice) {
  // On a 3 x 4 board each player has two vertical lines; after player 0 has drawn one,
  // player 1 keeps one, and after it player 0 has none left.
  const TCliRun run = RunCli({"analyse", "3x4", "--moves", "0,1,v", "--json"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string only = "{\"x\": 1, \"y\": 1, \"direction\": \"v\"}";
  // Once in each greedy list, among the top candidates and as each search's line,
  // strength 6's included.
  size_t count = 0;
  for (size_t at = run.Out.find(only); at != std::string::npos; at = run.Out.find(only, at + 1)) ++count;
  EXPECT_EQ(count, 7u) << run.Out;
  EXPECT_EQ(LineAfter(run.Out, "line", 1), "\"line\": " + only);
  EXPECT_EQ(LineAfter(run.Out, "line", 2), "\"line\": " + only);
  EXPECT_EQ(NumberAfter(run.Out, "value", 0), 0);
  EXPECT_EQ(NumberAfter(run.Out, "nodes", 0), 1);
  EXPECT_EQ(NumberAfter(run.Out, "progress_units", 0), 625);
  EXPECT_EQ(NumberAfter(run.Out, "progress_units", 1), 625);
}

TEST(CliAnalyse, PlayerWithoutLinesGetsNoLine) {
  const TCliRun run = RunCli({"analyse", "3x3", "--json"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("\"best_score\": null,\n      \"lines\": []"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\"top_candidates\": [],"), std::string::npos);
  EXPECT_NE(run.Out.find("\"line\": null, \"value\": null, \"nodes\": 0, \"progress_units\": 0"), std::string::npos);
}

}  // namespace vexa
