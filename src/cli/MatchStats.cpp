/*
 * Reduces the results of single games to the figures of a match and derives each game's seed.
 * Summarise adds up counts and times per side first, then turns the sums into means and win
 * intervals.
 */
#include "MatchStats.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

// The two-sided 95% quantile of the standard normal distribution.
constexpr double Z95 = 1.959963984540054;

}  // namespace

// For 60 wins in 100 games the centre is about 0.596 and the half width 0.094, giving 0.502 to
// 0.691.
TInterval WilsonInterval(int64_t successes, int64_t trials) {
  const double n = double(trials);
  const double p = double(successes) / n;
  const double z2 = Z95 * Z95;
  const double denominator = 1 + z2 / n;
  const double centre = (p + z2 / (2 * n)) / denominator;
  const double half = Z95 / denominator * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // At 0 or n successes a bound lies exactly on 0 or 1, and rounding could carry it just outside.
  return TInterval{std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

TMatchSummary Summarise(const std::vector<TGameResult>& results) {
  TMatchSummary summary;
  summary.Games = int64_t(results.size());
  int64_t totalMoves = 0;
  double seconds[2] = {0, 0};
  for (const TGameResult& game : results) {
    totalMoves += game.Moves;
    ++summary.Sides[game.Winner].Wins;
    for (int side = 0; side < 2; ++side) {
      summary.Sides[side].Moves += game.MovesBy[side];
      seconds[side] += game.MoveSeconds[side];
      summary.Sides[side].LongestMoveSeconds = std::max(summary.Sides[side].LongestMoveSeconds, game.LongestMove[side]);
    }
  }
  // Leaves before the divisions by the number of games.
  if (summary.Games == 0) return summary;
  summary.MeanGameMoves = double(totalMoves) / double(summary.Games);
  for (int side = 0; side < 2; ++side) {
    TSideSummary& s = summary.Sides[side];
    s.WinInterval = WilsonInterval(s.Wins, summary.Games);
    if (s.Moves > 0) s.MeanMoveSeconds = seconds[side] / double(s.Moves);
  }
  return summary;
}

uint64_t GameSeed(uint64_t matchSeed, int64_t index) {
  // Unsigned arithmetic wraps by design. Counting from index + 1 keeps game 0 of seed 0 from
  // starting at 0, which the mix would leave at 0.
  uint64_t z = matchSeed + uint64_t(index + 1) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace vexa
