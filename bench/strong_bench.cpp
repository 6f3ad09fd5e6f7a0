// Strength 6 keeps to its budget: one choice at the default budget of one second, on
// positions the solver cannot settle (so the search takes the rest of the time), on
// three board sizes. The counter overshoot_percent is the largest excess over the
// budget among the iterations, which must stay at or below 10.
//
//   build/bench/vexa_bench --benchmark_filter=Strong --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "game/Game.h"
#include "players/StrongPlayer.h"

namespace vexa {

namespace {

// The empty board with a few random lines drawn: no mirror answer, too many open lines
// for the solver's quarter second.
void PlayOpening(TGame& game, int32_t lines) {
  std::mt19937 random(3);
  for (int32_t i = 0; i < lines; ++i) {
    std::vector<TMove> open;
    TMove cursor{0, 0, dirHorizontal, game.Current};
    while (NextMove(game.Players[game.Current]->RemainingField, cursor)) open.push_back(cursor);
    if (open.empty()) return;
    game.MakeMove(open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(random)]);
  }
}

void BM_StrongChoice(benchmark::State& state) {
  const int32_t size = int32_t(state.range(0));
  TGame game;
  game.Raster = std::make_unique<TRaster>(size, size);
  game.StartGame();  // both seats human, so nothing is played in between
  PlayOpening(game, 6);
  TStrongPlayer strong;  // the default budget
  const TStrongSettings settings;
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const TStrongChoice choice = strong.Choose(game, *game.Players[game.Current]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, (seconds - settings.MoveSeconds) / settings.MoveSeconds);
    benchmark::DoNotOptimize(choice);
  }
  state.counters["overshoot_percent"] = 100 * worst;
}
BENCHMARK(BM_StrongChoice)->Arg(10)->Arg(20)->Arg(50)->ArgName("board")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vexa
