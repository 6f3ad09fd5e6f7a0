// The tool's conventions, run as a user runs it: what it accepts besides the plain
// commands, Ctrl+C during a solve, leftovers of killed renders, and a manual page that
// says everything the parser accepts.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <thread>

#include "CliRunner.h"
#include "Commands.h"
#include "GameMemory.h"

namespace vexa {

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string ManualInclude = VEXA_SOURCE_DIR "/data/vexa-cli.h2m";

// The manual's text as a reader sees it: without the font changes and with plain minus signs.
std::string ManualText() {
  const std::string text = ReadFile(ManualInclude);
  return std::regex_replace(std::regex_replace(text, std::regex(R"(\\f[BIR])"), ""), std::regex(R"(\\-)"), "-");
}

// Whether the help names the option as an option ("--name VALUE", "-o, --output").
bool Lists(const std::string& help, const std::string& option) {
  return help.find(option + " ") != std::string::npos || help.find(option + ",") != std::string::npos;
}

// A process id that no process has: a child that has ended and been waited for.
pid_t EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

TEST(CliConventions, AcceptedSpellingsAndRefusals) {
  std::remove("cli_fifo.png");
  ASSERT_EQ(mkfifo("cli_fifo.png", 0600), 0);
  const std::string longSize = std::string(40000, '1') + "x1";
  WriteTestFile("cli_one_token.txt", std::string(1 << 20, '7'));
  struct TCase {
    std::vector<std::string> Args;
    int ExitCode;
    std::string OutStart;  // what standard output begins with
    std::string ErrPart;   // a part of stderr; empty: stderr stays empty
  };
  std::vector<TCase> cases{
      {{"show", longSize}, 2, "", "board width must be 1 to 50, not 1111"},
      {{"solve", longSize}, 2, "", "board width must be 1 to 50"},
      {{"match", "1x" + longSize.substr(0, 40000), "--first", "1", "--second", "1"}, 2, "", "board height must be 1"},
      {{"show", "10x10", "--moves-file", "cli_one_token.txt"}, 2, "", "'7777777777777777777777777777777777777777…'"},
      {{"show", "4x4", "--" + std::string(100000, 'x')}, 2, "", "unknown option '--xxxxxxxx"},
      {{"solve", "4x4", "--time-limit", std::string(100000, '9')}, 2, "", "time limit must be a number"},
      {{"show", "4x4", "--version"}, 0, "vexa-cli ", ""},
      {{"match", "--version"}, 0, "vexa-cli ", ""},
      {{"solve", "4x4", "--bogus", "--version"}, 0, "vexa-cli ", ""},
      {{"match", "4x4", "--first", "1", "--second", "2", "--games", "2", "--threads", "2"}, 0, "2 games", ""},
      {{"match", "4x4", "--first", "1", "--second", "2", "--games", "2", "--jobs", "2"}, 0, "2 games", ""},
      {{"match", "4x4", "--first", "1", "--second", "2", "--jobs", "1", "--threads", "2"}, 2, "", "given twice"},
      {{"solve", "4x4", "--jobs", "2"}, 0, "Player to move: 0", ""},
      {{"solve", "4x4", "--threads", "2"}, 0, "Player to move: 0", ""},
      {{"solve", "4x4", "--memory", "1048576"}, 0, "Player to move: 0", "more than this system's"},
  };
#ifdef VEXA_CLI_WITH_RENDER
  cases.push_back({{"render", "4x4", "-o", "-"}, 0, "\x89PNG\r\n", ""});
  cases.push_back({{"render", "4x4", "-o", "/dev/stdout"}, 0, "\x89PNG\r\n", ""});
  cases.push_back({{"render", "4x4", "-o", "cli_board.jpg"}, 2, "", "name ending in .png"});
  cases.push_back({{"render", "4x4", "-o", "cli_fifo.png"}, 2, "", "'cli_fifo.png': it is not a regular file"});
  cases.push_back({{"render", "4x4", "-o", "/dev/null"}, 2, "", "it is not a regular file"});
  cases.push_back({{"render", "4x4", "-o", "."}, 2, "", "it is a folder"});
#endif
  for (const TCase& c : cases) {
    const std::string line = c.Args[0] + " " + c.Args[1].substr(0, 20) + (c.Args.size() > 2 ? " " + c.Args[2] : "");
    const TCliRun run = RunCli(c.Args);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << line << ": " << run.Err;
    EXPECT_EQ(run.Out.rfind(c.OutStart, 0), 0u) << line << ": " << run.Out.substr(0, 80);
    if (c.ErrPart.empty()) EXPECT_EQ(run.Err, "") << line;
    else EXPECT_NE(run.Err.find(c.ErrPart), std::string::npos) << line << ": " << run.Err;
    EXPECT_LT(run.Err.size(), 300u) << line << ": user input is echoed whole";
  }
}

// Ctrl+C ends a long solve with what it proved, as the time limit does, and at once.
TEST(CliConventions, InterruptedSolveGivesThePartialAnswer) {
  TStartedTool tool({VEXA_CLI_PATH, "solve", "9x9", "--moves", "3,3,r", "--all", "--threads", "2"});
  ASSERT_GT(tool.Pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ASSERT_EQ(kill(tool.Pid, SIGINT), 0);
  ASSERT_TRUE(tool.ReadToEnd(std::chrono::seconds(5))) << "the solve went on";
  const int status = tool.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << tool.Err;
  EXPECT_TRUE(std::regex_search(tool.Out, std::regex("Result: unknown \\(interrupted; proven so far: [0-9]+ of 132 "
                                                     "first lines lose, 0 win\\)\nWinning lines proven so far")))
      << tool.Out;
}

// A render killed while writing leaves its temporary file; the next render into that
// folder removes it, and keeps one that a running render is still writing.
TEST(CliConventions, RenderRemovesTemporariesOfEndedRenders) {
#ifndef VEXA_CLI_WITH_RENDER
  GTEST_SKIP() << "built without the renderer";
#endif
  namespace fs = std::filesystem;
  fs::remove_all("cli_temporaries");
  fs::create_directory("cli_temporaries");
  const std::string dead = "cli_temporaries/.board.png." + std::to_string(EndedProcessId()) + ".tmp";
  const std::string alive = "cli_temporaries/.board.png." + std::to_string(getpid()) + ".tmp";
  const std::string other = "cli_temporaries/.other.png.1.tmp.keep";
  for (const std::string& path : {dead, alive, other}) WriteTestFile(path, "half a picture");
  const TCliRun run = RunCli({"render", "4x4", "-o", "cli_temporaries/board.png"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists("cli_temporaries/board.png"));
}

// Every option a command parses is in its help, in the tool's help (which the manual
// page is made of) and in the manual's synopsis; every key the JSON outputs have is
// in the manual. (The manual's examples are run with the README's, by examples.run.)
TEST(CliConventions, HelpAndManualSayEverythingTheParserTakes) {
  const std::string manual = ManualText();
  const std::string synopsis = manual.substr(0, manual.find("[>DESCRIPTION]"));
  const std::string tool = ToolHelp();
  for (const TCommandInfo& command : Commands()) {
    const std::string help = CommandHelp(command);
    EXPECT_NE(synopsis.find(command.Name + "\n"), std::string::npos) << command.Name;
    for (const TOptionRule& option : command.Options) {
      for (const std::string& name : {option.Name, option.Alias}) {
        if (name.empty()) continue;
        EXPECT_TRUE(Lists(help, name)) << command.Name << " --help lacks " << name;
        EXPECT_TRUE(Lists(tool, name)) << "vexa-cli --help lacks " << name;
      }
      EXPECT_NE(synopsis.find(option.Name.size() > 2 && option.Alias == "-o" ? "-o" : option.Name), std::string::npos)
          << "the synopsis lacks " << command.Name << " " << option.Name;
    }
  }
  std::vector<std::vector<std::string>> jsonRuns{
      {"show", "3x3", "--json"},
      {"analyse", "4x4", "--json"},
      {"match", "3x3", "--first", "1", "--second", "1", "--games", "1", "--json"},
      {"solve", "4x4", "--all", "--json"}};
  for (const auto& args : jsonRuns) {
    const TCliRun run = RunCli(args);
    ASSERT_EQ(run.ExitCode, 0) << args[0] << run.Err;
    const std::regex key("\"([a-z0-9_]+)\":");
    for (auto it = std::sregex_iterator(run.Out.begin(), run.Out.end(), key); it != std::sregex_iterator(); ++it)
      EXPECT_NE(manual.find((*it)[1].str()), std::string::npos)
          << args[0] << " key " << (*it)[1] << " not in the manual";
  }
}

// The memory a game's history may take, and the jobs of a match that fit it.
TEST(GameMemory, BoundsOfTheLongestGame) {
  // 50 x 50 cells: 49 x 49 grid points, 49 rows of 24 lines each way and 2 x 1,128 diagonals.
  EXPECT_EQ(HistoryBytesPerMove(TRaster(50, 50)), 12u + 3u * 16u * 49u * 49u);
  EXPECT_EQ(LongestGameMoves(TRaster(50, 50)), 4608);
  EXPECT_GE(LongestGameMoves(TRaster(50, 50)), 4366);         // a legal game of that length was played
  EXPECT_EQ(LongestGameMoves(TRaster(4, 4)), 3 * 1 * 2 + 2);  // 3 x 3 points: rows, columns, two diagonals
  EXPECT_EQ(LongestGameMoves(TRaster(2, 2)), 0);
  struct TFit {
    int32_t Wanted;
    size_t PerGame, Available;
    int32_t Jobs;
  };
  for (const TFit& fit : {TFit{4, 500, 1400, 2}, TFit{4, 500, 100, 1}, TFit{4, 500, 0, 4}, TFit{2, 500, 1u << 30, 2}})
    EXPECT_EQ(GamesThatFit(fit.Wanted, fit.PerGame, fit.Available), fit.Jobs) << fit.Available;
}

}  // namespace vexa
