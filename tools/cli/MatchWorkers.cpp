/*
 * Plays the games of a match in parallel by forking worker processes, each with its own copy of
 * the program's memory. Every worker plays a fixed share of the game numbers and writes each
 * result as raw bytes into a pipe of its own. The parent polls the pipes, rebuilds the records and
 * files them by game number, so the order of arrival doesn't matter. Workers are started first,
 * then read until their pipes close, and finally waited for; an error while reading ends them
 * early.
 */
#include "MatchWorkers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Args.h"

namespace {

// The parent's side of one worker. ReadFd goes back to -1 once the pipe is closed, which takes the
// worker out of the polling.
struct TWorker {
  pid_t Pid = -1;
  int ReadFd = -1;
  std::string Pending;  // bytes of a result not yet complete
};

// write() may take only part of the data, so it repeats from where it stopped. A call interrupted
// by a signal is simply tried again.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= size_t(written);
  }
  return true;
}

// The body of a worker process; never returns.
[[noreturn]] void WorkerMain(int worker, int32_t games, int32_t jobs, const TPlayGame& play, int writeFd) {
  int status = 0;
  try {
    // Shares the games out by stepping: with 8 games and 3 jobs, worker 1 plays games 1, 4 and 7.
    // No two workers get the same number.
    for (int32_t index = worker; index < games; index += jobs) {
      const TGameResult result = play(index);
      if (!WriteAll(writeFd, &result, sizeof result)) {
        status = 1;
        break;
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vexa-cli: %s\n", error.what());
    status = 1;
  }
  close(writeFd);
  // _exit: the parent's buffers and objects were copied by fork and belong to it.
  std::fflush(stderr);
  _exit(status);
}

TWorker StartWorker(int worker, int32_t games, int32_t jobs, const TPlayGame& play,
                    const std::vector<TWorker>& started) {
  int fds[2];
  if (pipe(fds) != 0) throw TCliFailure(std::string("cannot create a pipe: ") + std::strerror(errno));
  // Empties the output buffers before the fork; otherwise the child would inherit unwritten text
  // and could print it a second time.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw TCliFailure(std::string("cannot start a worker process: ") + std::strerror(errno));
  if (pid == 0) {
    close(fds[0]);
    // The child has no use for the read ends of earlier workers, and holding them would keep those
    // pipes alive after the parent is gone.
    for (const TWorker& other : started) close(other.ReadFd);
    WorkerMain(worker, games, jobs, play, fds[1]);
  }
  // The parent must drop its copy of the write end, or read() would never report the end of the
  // data after the worker exits.
  close(fds[1]);
  TWorker parentSide;
  parentSide.Pid = pid;
  parentSide.ReadFd = fds[0];
  return parentSide;
}

// Reads what the worker has sent; false once it has closed its end.
bool ReadResults(TWorker& worker, std::vector<TGameResult>& results, std::vector<bool>& seen, int64_t& finished) {
  char buffer[4096];
  ssize_t count = read(worker.ReadFd, buffer, sizeof buffer);
  if (count < 0 && errno == EINTR) return true;
  if (count <= 0) return false;
  worker.Pending.append(buffer, size_t(count));
  // One read may bring several results or part of one; an incomplete rest stays in Pending until
  // the next call.
  while (worker.Pending.size() >= sizeof(TGameResult)) {
    TGameResult result;
    std::memcpy(&result, worker.Pending.data(), sizeof result);
    worker.Pending.erase(0, sizeof result);
    // Refusing a repeated number also makes the final count reliable: it equals the number of
    // games only when every slot is filled.
    if (result.Index < 0 || size_t(result.Index) >= results.size() || seen[size_t(result.Index)])
      throw TCliFailure("a worker process sent a garbled result");
    results[size_t(result.Index)] = result;
    seen[size_t(result.Index)] = true;
    ++finished;
  }
  return true;
}

void CollectResults(std::vector<TWorker>& workers, std::vector<TGameResult>& results, const TProgress& progress) {
  std::vector<bool> seen(results.size(), false);
  int64_t finished = 0;
  size_t open = workers.size();
  while (open > 0) {
    std::vector<pollfd> fds;
    std::vector<TWorker*> owners;
    for (TWorker& worker : workers)
      if (worker.ReadFd >= 0) {
        fds.push_back(pollfd{worker.ReadFd, POLLIN, 0});
        owners.push_back(&worker);
      }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw TCliFailure(std::string("waiting for the workers failed: ") + std::strerror(errno));
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      // Any event leads to a read, including a hang-up without data, since it is read() returning
      // 0 that closes the worker.
      if (fds[i].revents == 0) continue;
      if (!ReadResults(*owners[i], results, seen, finished)) {
        close(owners[i]->ReadFd);
        owners[i]->ReadFd = -1;
        --open;
      }
    }
    progress(finished);
  }
  if (finished != int64_t(results.size())) throw TCliFailure("a worker process ended before its games were played");
}

// True when every worker ended normally with status 0.
bool ReapWorkers(const std::vector<TWorker>& workers) {
  bool allWell = true;
  // Goes on after a failed worker, so that each one is waited for and none remains as a zombie.
  for (const TWorker& worker : workers) {
    int status = 0;
    while (waitpid(worker.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) allWell = false;
  }
  return allWell;
}

}  // namespace

std::vector<TGameResult> PlayInWorkers(int32_t games, int32_t jobs, const TPlayGame& play,
                                       const TProgress& progress) {
  // No worker is left without a game. With 0 games none is started and the result is empty.
  if (jobs > games) jobs = games;
  std::vector<TWorker> workers;
  for (int worker = 0; worker < jobs; ++worker) workers.push_back(StartWorker(worker, games, jobs, play, workers));
  std::vector<TGameResult> results(static_cast<size_t>(games));
  try {
    CollectResults(workers, results, progress);
  } catch (...) {
    // Stops the workers first, so that the wait isn't for games nobody will read, then passes the
    // first error on.
    for (const TWorker& worker : workers) kill(worker.Pid, SIGTERM);
    ReapWorkers(workers);
    throw;
  }
  if (!ReapWorkers(workers)) throw TCliFailure("a worker process failed");
  return results;
}
