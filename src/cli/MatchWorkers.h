#pragma once
// Runs the games of a match on worker threads of this one process. Every game has its
// own engine state, so the threads share only the next game index to take, the result
// slots (each written by the thread that played its game) and the abandon flag. When
// the process ends, however it ends, no worker outlives it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "MatchStats.h"

namespace vexa {

// Plays game index; it should end soon, by throwing, once abandon is set.
using TPlayGame = std::function<TGameResult(int32_t index, const std::atomic<bool>& abandon)>;
// Called on the calling thread with the number of finished games.
using TProgress = std::function<void(int64_t finished)>;

// Plays games 0 to games - 1 on at most jobs threads and returns the results ordered
// by index. When a game fails or a thread cannot be started, the other games are
// abandoned at once, every thread is joined and TCliFailure says what happened.
std::vector<TGameResult> PlayInWorkers(int32_t games, int32_t jobs, const TPlayGame& play, const TProgress& progress);

}  // namespace vexa
