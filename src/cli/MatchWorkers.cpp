#include "MatchWorkers.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "Args.h"
#include "MatchGame.h"

namespace vexa {

namespace {

// What the worker threads and the calling thread share.
class TWorkQueue {
public:
  TWorkQueue(int32_t games, const TPlayGame& play) : Play(play), Results(size_t(games)) {}

  // The body of one worker thread: takes the next game until none is left or the
  // match is abandoned.
  void Work() {
    while (!Abandon.load()) {
      const int32_t index = NextIndex.fetch_add(1);
      if (index >= int32_t(Results.size())) return;
      if (!PlayOne(index)) return;
    }
  }

  // Ends the match with the first failure reported; later ones are consequences.
  void Fail(const std::string& message) {
    {
      const std::lock_guard<std::mutex> lock(Mutex);
      if (Failure.empty()) Failure = message;
    }
    Abandon.store(true);
    Changed.notify_all();
  }

  // Waits until every game has finished or the match has failed, reporting progress.
  void WaitForEnd(const TProgress& progress) {
    std::unique_lock<std::mutex> lock(Mutex);
    int64_t shown = -1;
    while (Failure.empty() && Finished < int64_t(Results.size())) {
      if (Finished != shown) {
        shown = Finished;
        lock.unlock();
        progress(shown);
        lock.lock();
        continue;
      }
      Changed.wait(lock);
    }
    if (Failure.empty()) progress(Finished);
  }

  // Stops whatever still runs; the caller joins the threads afterwards.
  void Abandoned() { Abandon.store(true); }

  // Call once every thread has been joined.
  std::vector<TGameResult> TakeResults() {
    if (!Failure.empty()) throw TCliFailure(Failure);
    return std::move(Results);
  }

private:
  const TPlayGame& Play;
  std::vector<TGameResult> Results;
  std::atomic<int32_t> NextIndex{0};
  std::atomic<bool> Abandon{false};
  std::mutex Mutex;  // guards Finished and Failure
  std::condition_variable Changed;
  int64_t Finished = 0;
  std::string Failure;

  // False when the match must end.
  bool PlayOne(int32_t index) {
    const std::string game = "game " + std::to_string(index);
    try {
      Results[size_t(index)] = Play(index, Abandon);
    } catch (const TGameAbandoned&) {
      return false;
    } catch (const std::bad_alloc&) {
      Fail(game + " ran out of memory");
      return false;
    } catch (const std::exception& error) {
      Fail(game + ": " + error.what());
      return false;
    }
    {
      const std::lock_guard<std::mutex> lock(Mutex);
      ++Finished;
    }
    Changed.notify_all();
    return true;
  }
};

}  // namespace

std::vector<TGameResult> PlayInWorkers(int32_t games, int32_t jobs, const TPlayGame& play, const TProgress& progress) {
  if (jobs > games) jobs = games;
  TWorkQueue queue(games, play);
  std::vector<std::thread> threads;
  threads.reserve(size_t(jobs));
  for (int32_t worker = 0; worker < jobs; ++worker) {
    const std::string cannotStart =
        "cannot start worker thread " + std::to_string(worker + 1) + " of " + std::to_string(jobs) + ": ";
    try {
      threads.emplace_back([&queue] { queue.Work(); });
    } catch (const std::system_error& error) {
      queue.Fail(cannotStart + error.code().message());
      break;
    } catch (const std::bad_alloc&) {
      queue.Fail(cannotStart + "out of memory");
      break;
    }
  }
  queue.WaitForEnd(progress);
  queue.Abandoned();
  for (std::thread& thread : threads) thread.join();
  return queue.TakeResults();
}

}  // namespace vexa
