// The thread pool of a match: results by index whatever the threads, and a failing game
// that ends the match at once, abandoning the games still running.

#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <thread>

#include "Args.h"
#include "MatchGame.h"
#include "MatchWorkers.h"

namespace vexa {

namespace {

TGameResult ResultOf(int32_t index) {
  TGameResult result;
  result.Index = index;
  result.Winner = index % 2;
  result.Moves = index * 3;
  return result;
}

TEST(MatchWorkersThreads, ResultsComeBackByIndexAndProgressReachesTheEnd) {
  for (int32_t jobs : {1, 3, 8}) {
    SCOPED_TRACE(testing::Message() << jobs << " jobs");
    int64_t lastProgress = -1;
    const std::vector<TGameResult> results = PlayInWorkers(
        5, jobs, [](int32_t index, const std::atomic<bool>&) { return ResultOf(index); },
        [&lastProgress](int64_t finished) {
          EXPECT_GT(finished, lastProgress);
          lastProgress = finished;
        });
    ASSERT_EQ(results.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(results[size_t(i)].Moves, i * 3);
    EXPECT_EQ(lastProgress, 5);
  }
}

// Game 2 fails while the others run until they are abandoned; if they were not, they
// would give up only after a long wait and the test would see it.
TEST(MatchWorkersThreads, AFailingGameEndsTheMatchAtOnceAndNamesTheGame) {
  struct TCase {
    void (*Fail)();
    std::string Message;
  };
  const TCase cases[] = {
      {[] { throw TCliFailure("stopped before its end"); }, "game 2: stopped before its end"},
      {[] { throw std::bad_alloc(); }, "game 2 ran out of memory"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    std::atomic<int32_t> unabandoned{0};
    const auto play = [&](int32_t index, const std::atomic<bool>& abandon) -> TGameResult {
      if (index == 2) c.Fail();
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!abandon.load()) {
        if (std::chrono::steady_clock::now() > giveUp) {
          ++unabandoned;
          return ResultOf(index);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      throw TGameAbandoned();
    };
    try {
      PlayInWorkers(40, 3, play, [](int64_t) {});
      ADD_FAILURE() << "the match did not fail";
    } catch (const TCliFailure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.Message);
    }
    EXPECT_EQ(unabandoned.load(), 0);
  }
}

}  // namespace

}  // namespace vexa
