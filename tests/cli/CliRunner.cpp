/*
 * Starts programs with posix_spawn, their standard output and error on two pipes, and polls both
 * pipes together. RunCli does a whole run in one call: spawn, drain, reap. TStartedTool splits the
 * same path so that a test can act in between: the constructor spawns into a new process group,
 * ReadToEnd collects output, Wait reaps and GroupGone probes the group. These share Pid, positive
 * while the child is still to be reaped and negative afterwards. Call Wait before GroupGone, since
 * an unreaped child still counts as a member of its group.
 */
#include "CliRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>

extern char** environ;

namespace vexa {

namespace {

constexpr auto RunLimit = std::chrono::seconds(60);

// Reads both pipes until both are closed, so that neither can fill up and stall the tool;
// stops the tool once it has run for RunLimit.
void Drain(pid_t pid, int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  const auto deadline = std::chrono::steady_clock::now() + RunLimit;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 && pid > 0) {
      kill(pid, SIGKILL);
      // With pid at -1 the kill is not repeated and poll waits without a limit. The loop still
      // runs to end of file, so output written before the kill is kept.
      pid = -1;
    }
    if (poll(fds, 2, pid > 0 ? int(left.count()) : -1) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // poll skips a negative descriptor and reports no events for it, so a pipe that has ended
      // drops out while the other is still read.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[i]->append(buffer, size_t(count));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

TCliRun RunCli(const std::vector<std::string>& args, const TCliStreams& streams) {
  std::vector<std::string> all{VEXA_CLI_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int outPipe[2], errPipe[2];
  TCliRun run;
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child performs these actions in the order they are added. Standard output goes to the pipe
  // first, so that the close or the open below can replace it.
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  if (streams.CloseOutput) posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  if (!streams.OutputPath.empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, streams.OutputPath.c_str(), O_WRONLY, 0);
  if (streams.Input) {
    WriteTestFile("cli_standard_input.txt", *streams.Input);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "cli_standard_input.txt", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write ends: with a copy open here the pipes would never reach end
  // of file and Drain would not return.
  close(outPipe[1]);
  close(errPipe[1]);
  Drain(spawned == 0 ? pid : -1, outPipe[0], errPipe[0], run.Out, run.Err);
  if (spawned != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  return run;
}

TStartedTool::TStartedTool(std::vector<std::string> argv) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  // Group 0 means a new group whose id is the child's own pid, so kill(-Pid) also reaches
  // descendants that stay in the group.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  // posix_spawnp looks a bare name up in PATH, so argv can begin with a wrapper such as prlimit.
  if (posix_spawnp(&Pid, pointers[0], &actions, &attributes, pointers.data(), environ) != 0) Pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  Fds[0] = outPipe[0];
  Fds[1] = errPipe[0];
}

TStartedTool::~TStartedTool() {
  if (Pid > 0) {
    // The kill comes first because waitpid has no time limit. After Wait, Pid is negative and this
    // block is skipped.
    kill(-Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
  }
  for (int fd : Fds)
    if (fd >= 0) close(fd);
}

// The deadline covers the whole call, not each read. On a timeout the tool keeps running, and what
// was read so far stays in Out and Err.
bool TStartedTool::ReadToEnd(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Fds[0] >= 0 || Fds[1] >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{Fds[0], POLLIN, 0}, {Fds[1], POLLIN, 0}};
    if (poll(fds, 2, int(left.count())) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        (i == 0 ? Out : Err).append(buffer, size_t(count));
      } else {
        close(Fds[i]);
        Fds[i] = -1;
      }
    }
  }
  return true;
}

int TStartedTool::Wait() {
  int status = 0;
  waitpid(Pid, &status, 0);
  Pid = -Pid;  // its group may still be looked at, but nothing is left to stop
  return status;
}

// Signal 0 delivers nothing and only tests whether the target exists; the negative id addresses
// the group, whichever sign Pid has by now.
bool TStartedTool::GroupGone() const { return kill(Pid < 0 ? Pid : -Pid, 0) != 0 && errno == ESRCH; }

std::string WriteTestFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
  return name;
}

bool KeysInOrder(const std::string& text, const std::vector<std::string>& keys) {
  size_t from = 0;
  for (const std::string& key : keys) {
    size_t at = text.find("\"" + key + "\":", from);
    if (at == std::string::npos) return false;
    // Continues at the last letter of the key just found, past its opening quote, so a key listed
    // twice must also appear twice.
    from = at + key.size();
  }
  return true;
}

}  // namespace vexa
