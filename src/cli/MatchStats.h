#pragma once
// The figures a match reports, from the results of its single games.

#include <cstdint>
#include <vector>

namespace vexa {

// What one game of a match gave; written by the worker thread that played the game.
struct TGameResult {
  int32_t Index = 0;   // the game's number, 0 to N - 1
  int32_t Winner = 0;  // 0 or 1
  int32_t Moves = 0;   // lines drawn in the whole game
  int32_t MovesBy[2] = {0, 0};
  double MoveSeconds[2] = {0, 0};  // the time of all moves of each player together
  double LongestMove[2] = {0, 0};  // the longest single move of each player
};

// A 95% confidence interval of a proportion.
struct TInterval {
  double Low;
  double High;
};

// The Wilson score interval for successes out of trials (trials >= 1).
TInterval WilsonInterval(int64_t successes, int64_t trials);

struct TSideSummary {
  int64_t Wins = 0;
  TInterval WinInterval{0, 0};
  int64_t Moves = 0;
  double MeanMoveSeconds = 0;  // 0 when the side never moved
  double LongestMoveSeconds = 0;
};

struct TMatchSummary {
  int64_t Games = 0;
  double MeanGameMoves = 0;
  TSideSummary Sides[2];
};

TMatchSummary Summarise(const std::vector<TGameResult>& results);

// The seed of game index of a match with the given seed: the SplitMix64 mix of
// seed + (index + 1) * 0x9E3779B97F4A7C15, so that neighbouring games and neighbouring
// match seeds give unrelated sequences.
uint64_t GameSeed(uint64_t matchSeed, int64_t index);

}  // namespace vexa
