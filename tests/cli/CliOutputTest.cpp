// Output that cannot be written is a failure, never a silent success: standard output on
// a full disk or closed, and a picture file that cannot be written whole.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CliRunner.h"

namespace vexa {

namespace {

#ifdef VEXA_CLI_WITH_RENDER
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
#endif

}  // namespace

TEST(CliOutput, LostStandardOutputExitsWithOneAndOneLine) {
  const std::vector<std::vector<std::string>> commands{
      {"show", "4x4"},
      {"show", "50x50", "--json"},
      {"analyse", "6x6", "--json"},
      {"match", "4x4", "--first", "1", "--second", "2", "--games", "2", "--jobs", "1"},
      {"--help"},
      {"show", "--help"},
#ifdef VEXA_CLI_WITH_RENDER
      {"render", "4x4", "-o", "-"},
      {"render", "4x4", "-o", "/dev/stdout"},
#endif
  };
  for (const bool closed : {false, true}) {
    TCliStreams streams;
    streams.CloseOutput = closed;
    if (!closed) streams.OutputPath = "/dev/full";
    const std::string reason = closed ? "Bad file descriptor" : "No space left on device";
    for (const auto& args : commands) {
      const TCliRun run = RunCli(args, streams);
      EXPECT_EQ(run.ExitCode, 1) << args[0] << " " << reason;
      EXPECT_EQ(run.Err, "vexa-cli: cannot write to standard output: " + reason + "\n") << args[0];
    }
  }
}

#ifdef VEXA_CLI_WITH_RENDER

// The file size limit makes the write fail part way, as a nearly full disk would.
TEST(CliOutput, RenderThatCannotFinishKeepsTheOldPicture) {
  namespace fs = std::filesystem;
  fs::remove_all("cli_pictures");
  fs::create_directory("cli_pictures");
  const std::string target = "cli_pictures/board.png";
  ASSERT_EQ(RunCli({"render", "4x4", "-o", target}).ExitCode, 0);
  const std::string old = ReadFile(target);
  ASSERT_GT(old.size(), 100u);

  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 4096;
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // inherited: the write fails instead
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const TCliRun run = RunCli({"render", "40x40", "--moves", "5,5,h", "-o", target});
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err, "vexa-cli: cannot write '" + target + "': File too large\n");
  EXPECT_EQ(ReadFile(target), old);
  EXPECT_EQ(std::distance(fs::directory_iterator("cli_pictures"), fs::directory_iterator()), 1);
}

#endif

}  // namespace vexa
