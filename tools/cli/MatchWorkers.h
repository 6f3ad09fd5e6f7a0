#pragma once
// Runs the games of a match in worker processes. The engine keeps its game in one
// global, so games cannot share a process; each worker plays every jobs-th game index
// and sends the results back through a pipe.

#include <cstdint>
#include <functional>
#include <vector>

#include "MatchStats.h"

using TPlayGame = std::function<TGameResult(int32_t index)>;
// Called in the tool's own process with the number of finished games.
using TProgress = std::function<void(int64_t finished)>;

// Plays games 0 to games - 1 with at most jobs workers and returns the results ordered
// by index. Throws TCliFailure when a worker fails or its results are incomplete.
std::vector<TGameResult> PlayInWorkers(int32_t games, int32_t jobs, const TPlayGame& play,
                                       const TProgress& progress);
