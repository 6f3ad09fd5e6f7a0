#pragma once
// Runs the built vexa-cli as a user would and captures what it says.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vexa {

struct TCliRun {
  int ExitCode = -1;  // -1 when the tool did not exit normally or was stopped
  std::string Out;
  std::string Err;
};

// Where the tool's standard streams lead; by default stdin is the test's and stdout is
// captured.
struct TCliStreams {
  const std::string* Input = nullptr;  // when set, standard input reads these bytes
  std::string OutputPath;              // when set, standard output is this file (e.g. /dev/full)
  bool CloseOutput = false;            // standard output closed
};

// Runs VEXA_CLI_PATH with the arguments (no shell involved); a run that takes longer
// than a minute is stopped.
TCliRun RunCli(const std::vector<std::string>& args, const TCliStreams& streams = {});

// The tool, or a program that runs it, started in a process group of its own with its
// output on pipes that the test reads, as a shell's $(...) does. SIGINT and SIGTERM
// start at their defaults, whatever the test runner ignores.
class TStartedTool {
public:
  explicit TStartedTool(std::vector<std::string> argv);
  // Whatever still runs in the group goes, so a failed test leaves nothing behind.
  ~TStartedTool();
  TStartedTool(const TStartedTool&) = delete;
  TStartedTool& operator=(const TStartedTool&) = delete;

  pid_t Pid = -1;

  // Reads stdout and stderr until both are closed; false when that takes past timeout.
  bool ReadToEnd(std::chrono::milliseconds timeout);
  // The wait status once the tool has ended.
  int Wait();
  bool GroupGone() const;

  std::string Out, Err;

private:
  int Fds[2] = {-1, -1};
};

// A file in the test's working directory with the given bytes; returns its path.
std::string WriteTestFile(const std::string& name, const std::string& bytes);

// Whether each key appears as "key": in text, in the order given.
bool KeysInOrder(const std::string& text, const std::vector<std::string>& keys);

}  // namespace vexa
