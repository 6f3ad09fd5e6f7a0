// How long the computer takes: one choice of every strength on an empty default board
// of three sizes, and a whole game between two balanced players.
//
//   build-engine/bench/vexa_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>

#include "game/Game.h"
#include "game/Globals.h"

namespace vexa {

namespace {

// A game on an empty default board, with the players seated as given, installed as the
// global game. The window stays silent.
class TBenchGame {
public:
  TGame Game_;
  TGlobalGameScope Installed{Game_};

  TBenchGame(int32_t size, bool human0, int32_t level0, bool human1, int32_t level1) {
    Game_.Raster = std::make_unique<TRaster>(size, size);
    Game_.Players[0] = std::make_unique<TPlayer>(0, *Game_.Raster, "Spieler 1", human0, level0);
    Game_.Players[1] = std::make_unique<TPlayer>(1, *Game_.Raster, "Spieler 2", human1, level1);
  }
};

// The first player's choice on the empty board. Both seats are human, so starting the
// game plays nothing; the strength is asked directly, as the turn logic would.
void BM_FirstChoice(benchmark::State& state) {
  const int32_t level = int32_t(state.range(0));
  const int32_t size = int32_t(state.range(1));
  TBenchGame bench(size, true, level, true, 0);
  bench.Game_.StartGame();
  TPlayer& player = *bench.Game_.Players[0];
  RandSeed(1);
  for (auto _ : state) {
    TMove move{0, 0, 0, 0};
    player.ChooseMove(move);
    benchmark::DoNotOptimize(move);
  }
}
BENCHMARK(BM_FirstChoice)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {10, 20, 50}})
    ->ArgNames({"strength", "board"})
    ->Unit(benchmark::kMillisecond);

// The same in the middle of a game: the board filled with random lines first. On the
// empty board the candidates of the look-ahead are found among the first lines of the
// walk; here every line has to be rated.
void BM_MidGameChoice(benchmark::State& state) {
  const int32_t level = int32_t(state.range(0));
  const int32_t size = int32_t(state.range(1));
  const int32_t lines = int32_t(state.range(2));
  TBenchGame bench(size, true, level, true, 0);
  bench.Game_.StartGame();
  RandSeed(7);
  for (int32_t i = 0; i < lines; ++i) {
    TMove move{0, 0, 0, 0};
    bench.Game_.Players[bench.Game_.Current]->RandomMove(move);
    if (!bench.Game_.MakeMove(move)) break;
  }
  TPlayer& player = *bench.Game_.Players[bench.Game_.Current];
  player.Level = level;
  for (auto _ : state) {
    TMove move{0, 0, 0, 0};
    player.ChooseMove(move);
    benchmark::DoNotOptimize(move);
  }
}
BENCHMARK(BM_MidGameChoice)
    ->ArgsProduct({{3, 4, 5}, {20}, {40}})
    ->ArgsProduct({{3, 4, 5}, {50}, {300}})
    ->ArgNames({"strength", "board", "lines"})
    ->Unit(benchmark::kMillisecond);

// A whole game, strength 3 against strength 3, from the start to the winner.
void BM_WholeGame(benchmark::State& state) {
  const int32_t level = int32_t(state.range(0));
  const int32_t size = int32_t(state.range(1));
  int64_t moves = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    TBenchGame bench(size, false, level, false, level);
    RandSeed(seed++);
    bench.Game_.StartGame();
    moves += bench.Game_.HistoryIndex;
  }
  state.counters["moves"] = benchmark::Counter(double(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeGame)->Args({3, 20})->ArgNames({"strength", "board"})->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vexa
