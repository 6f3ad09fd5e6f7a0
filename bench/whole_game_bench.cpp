// How long whole games and choices in the middle of a game take, where most of a game's
// time goes: strengths 1, 3, 4 and 5 on 20×20 and 50×50 boards.
//
//   build/bench/vexa_bench --benchmark_filter='WholeGameOf|AfterLines'
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>

#include "game/Game.h"

namespace vexa {

namespace {

// A game on an empty default board between two players of one strength whose moves the
// benchmark makes itself, choice by choice, as the turn logic would.
std::unique_ptr<TGame> BenchGame(int32_t size, int32_t level, uint64_t seed) {
  auto game = std::make_unique<TGame>();
  game->Raster = std::make_unique<TRaster>(size, size);
  for (int32_t id : {0, 1}) game->Players[id] = std::make_unique<TPlayer>(id, *game->Raster, "Spieler", true, level);
  game->Generator.Seed(seed);
  game->StartGame();
  return game;
}

// Plays up to count random lines, the way strength 0 chooses them.
void PlayRandomLines(TGame& game, int32_t count) {
  for (int32_t i = 0; i < count && game.Players[game.Current]->HasMoves(); ++i) {
    if (const std::optional<TMove> move = game.Players[game.Current]->RandomMove(game)) game.MakeMove(*move);
  }
}

// One choice of the player to move after random lines on the board.
void BM_AfterLines(benchmark::State& state) {
  const int32_t level = int32_t(state.range(0));
  auto game = BenchGame(int32_t(state.range(1)), level, 7);
  PlayRandomLines(*game, int32_t(state.range(2)));
  TPlayer& player = *game->Players[game->Current];
  for (auto _ : state) {
    std::optional<TMove> move = player.ChooseMove(*game);
    benchmark::DoNotOptimize(move);
  }
}
BENCHMARK(BM_AfterLines)
    ->ArgsProduct({{1, 3, 4, 5}, {20}, {40, 120}})
    ->ArgsProduct({{1, 3, 4, 5}, {50}, {300, 800}})
    ->ArgNames({"strength", "board", "lines"})
    ->Unit(benchmark::kMillisecond);

// One choice of the player to move as it comes in play, for the strengths that keep
// notes from choice to choice: each round goes back to the position after the random
// lines and draws one more line for each side before the timed choice, so the notes are
// always two moves old, as in a game (four lines changed: two taken back, two drawn).
void BM_ChoiceInPlay(benchmark::State& state) {
  const int32_t level = int32_t(state.range(0));
  auto game = BenchGame(int32_t(state.range(1)), level, 7);
  PlayRandomLines(*game, int32_t(state.range(2)));
  const int32_t base = game->HistoryIndex;
  TPlayer& player = *game->Players[game->Current];
  for (auto _ : state) {
    state.PauseTiming();
    game->RestoreState(base);
    PlayRandomLines(*game, 2);
    state.ResumeTiming();
    std::optional<TMove> move = player.ChooseMove(*game);
    benchmark::DoNotOptimize(move);
  }
}
BENCHMARK(BM_ChoiceInPlay)
    ->ArgsProduct({{1, 3}, {20}, {0, 40, 120}})
    ->ArgsProduct({{1, 3}, {50}, {0, 300, 800}})
    ->ArgNames({"strength", "board", "lines"})
    ->Unit(benchmark::kMillisecond);

// A whole game between two players of the strength, from the first line to the winner,
// with the number of moves and the longest single choice in processor milliseconds.
void BM_WholeGameOf(benchmark::State& state) {
  const int32_t level = int32_t(state.range(0));
  const int32_t size = int32_t(state.range(1));
  int64_t moves = 0;
  double longest = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    auto game = BenchGame(size, level, seed++);
    while (game->Players[game->Current]->HasMoves()) {
      // Processor time, so that other programs on the machine do not count.
      const std::clock_t start = std::clock();
      const std::optional<TMove> move = game->Players[game->Current]->ChooseMove(*game);
      longest = std::max(longest, 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC);
      if (!move || !game->MakeMove(*move)) break;
      ++moves;
    }
  }
  state.counters["moves"] = benchmark::Counter(double(moves), benchmark::Counter::kAvgIterations);
  state.counters["longest_cpu_ms"] = longest;
}
BENCHMARK(BM_WholeGameOf)
    ->ArgsProduct({{1, 3, 4, 5}, {20, 50}})
    ->ArgNames({"strength", "board"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vexa
