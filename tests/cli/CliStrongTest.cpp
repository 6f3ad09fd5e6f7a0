// Strength 6 in vexa-cli: analyse, match with a budget per move, and game records that
// replay with --moves-file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "CliRunner.h"

namespace vexa {

namespace {

// A file that can't be opened gives an empty string, not an exception, so a missing record fails
// the header comparison of its game.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the count out of the raw JSON text, so it depends on player, strength and wins standing
// next to each other in that order on one line. Without a match it returns -1, which no tally
// counted up from 0 can equal.
long WinsOf(const std::string& json, int player) {
  std::smatch match;
  const std::regex pattern("\"player\": " + std::to_string(player) + ", \"strength\": [0-9], \"wins\": ([0-9]+)");
  return std::regex_search(json, match, pattern) ? std::stol(match[1]) : -1;
}

}  // namespace

// Every game of a match is recorded; each record replays with show to a position where
// the loser has no line, and the records' winners add up to the match's wins.
TEST(CliStrong, RecordedGamesReplayToTheirResults) {
  namespace fs = std::filesystem;
  const std::string folder = "records";
  // Records left by an earlier run would otherwise satisfy the checks below, or break the one that
  // no fourth file exists.
  fs::remove_all(folder);
  fs::create_directory(folder);
  const TCliRun match = RunCli({"match", "7x7", "--first", "6", "--second", "5", "--games", "3", "--seed", "4",
                                "--move-nodes", "300", "--record", folder, "--json"});
  ASSERT_EQ(match.ExitCode, 0) << match.Err;
  long wins[2] = {0, 0};
  for (int game = 1; game <= 3; ++game) {
    // The number is padded to four digits, giving game-0001.moves for the first game; the fixed
    // "000" holds for games 1 to 9.
    const std::string path = folder + "/game-000" + std::to_string(game) + ".moves";
    const std::string record = ReadFile(path);
    EXPECT_EQ(record.rfind("# board 7x7 first 6 second 5 seed 4 game " + std::to_string(game) + "\n", 0), 0u) << record;
    const TCliRun show = RunCli({"show", "7x7", "--moves-file", path});
    ASSERT_EQ(show.ExitCode, 0) << show.Err;
    std::smatch won;
    // This has to be an ASSERT: without a match the group is empty and std::stoi below would
    // throw. The captured digit, 0 or 1, then serves as the index into wins.
    ASSERT_TRUE(std::regex_search(show.Out, won, std::regex("has no move left: player ([01]) has won"))) << show.Out;
    ++wins[std::stoi(won[1])];
  }
  EXPECT_EQ(wins[0], WinsOf(match.Out, 0));
  EXPECT_EQ(wins[1], WinsOf(match.Out, 1));
  EXPECT_FALSE(fs::exists(folder + "/game-0004.moves"));
}

TEST(CliStrong, RecordRefusesWhatIsNoWritableFolder) {
  namespace fs = std::filesystem;
  const std::string file = WriteTestFile("not-a-folder", "x");
  fs::create_directory("real-folder");
  // create_directory accepts a folder that already exists, but creating a symlink over an existing
  // one throws, so a link from an earlier run goes first.
  fs::remove("link-to-folder");
  fs::create_directory_symlink("real-folder", "link-to-folder");
  const std::vector<std::pair<std::string, std::string>> cases{
      {file, "it is not a folder"},
      {"no/such/folder", "No such file or directory"},
      {"link-to-folder", "it is a link"},
  };
  for (const auto& [folder, reason] : cases) {
    const TCliRun run = RunCli({"match", "5x5", "--first", "6", "--second", "0", "--games", "1", "--record", folder});
    EXPECT_EQ(run.ExitCode, 2) << folder;
    EXPECT_TRUE(run.Out.empty()) << folder;
    EXPECT_NE(run.Err.find(reason), std::string::npos) << run.Err;
  }
  // The refusal must come before anything is written: a record that went through the link would
  // turn up in its target.
  EXPECT_TRUE(fs::is_empty("real-folder"));
}

TEST(CliStrong, AnalyseReportsStrengthSix) {
  // 5x5 is settled at once: the first player wins.
  const TCliRun solved = RunCli({"analyse", "5x5", "--move-nodes", "1000"});
  ASSERT_EQ(solved.ExitCode, 0) << solved.Err;
  EXPECT_TRUE(
      std::regex_search(solved.Out, std::regex("Strength 6 \\(strong\\): [0-9]+,[0-9]+,[hvrf], win \\(solved\\)")))
      << solved.Out;
  // Here the search has to answer without a proof: solved is null, and value and depth take its
  // place. The pattern's last digit, 1 to 9, rules out a depth of 0.
  const TCliRun searched = RunCli({"analyse", "12x12", "--moves", "5,5,h", "--move-nodes", "2000", "--json"});
  ASSERT_EQ(searched.ExitCode, 0) << searched.Err;
  const std::regex strong(
      "\"strength\": 6,\\s*\"name\": \"strong\",\\s*\"line\": \\{\"x\": [0-9]+, \"y\": [0-9]+, \"direction\": "
      "\"[hvrf]\"\\},\\s*\"solved\": null,\\s*\"value\": -?[0-9]+,\\s*\"depth\": [1-9]");
  EXPECT_TRUE(std::regex_search(searched.Out, strong)) << searched.Out;
}

TEST(CliStrong, RefusesBadBudgets) {
  const std::vector<std::vector<std::string>> cases{
      {"--move-time", "0"},     {"--move-time", "-1"},   {"--move-time", "abc"}, {"--move-time", "1,"},
      {"--move-time", "1,2,3"}, {"--move-time", "4000"}, {"--move-nodes", "0"},  {"--move-nodes", "1,x"},
  };
  // Each bad option is appended to an otherwise valid match command, so it alone can cause the
  // refusal, and the message must name it.
  for (const std::vector<std::string>& option : cases) {
    std::vector<std::string> args{"match", "5x5", "--first", "6", "--second", "6", "--games", "1"};
    args.insert(args.end(), option.begin(), option.end());
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.ExitCode, 2) << option[1];
    EXPECT_NE(run.Err.find(option[0]), std::string::npos) << run.Err;
  }
  // Strength 7 lies just past the highest one used here, and is refused too.
  EXPECT_EQ(RunCli({"match", "5x5", "--first", "7", "--second", "6"}).ExitCode, 2);
}

}  // namespace vexa
