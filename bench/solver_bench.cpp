// How fast the exact solver proves fixed positions: empty default boards, positions one
// and two lines into a game, and late positions with at most 40 open lines.
//
//   build/vexa_bench --benchmark_filter=Solve --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "board/Fields.h"
#include "board/RasterField.h"
#include "players/Player.h"
#include "solver/Solver.h"

namespace vexa {

namespace {

// A position made the way the game makes moves: the real field, then both players'
// bookkeeping.
struct TBenchPosition {
  TRaster Raster;
  TField Field;
  TPlayer Players[2];
  int32_t ToMove = 0;

  TBenchPosition(int32_t width, int32_t height)
      : Raster(width, height),
        Field(Raster),
        Players{TPlayer(0, Raster, "", true, 0), TPlayer(1, Raster, "", true, 0)} {}

  bool Play(TMove move) {
    move.Player = ToMove;
    if (!Field.PlaceLine(move, plApply)) return false;
    Players[0].RegisterMove(move, true);
    Players[1].RegisterMove(move, true);
    ToMove ^= 1;
    return true;
  }

  std::vector<TMove> OpenLines() const {
    std::vector<TMove> lines;
    const TField& open = Players[ToMove].RemainingField;
    for (int32_t y = 0; y < open.Height; ++y)
      for (int32_t x = 0; x < open.Width; ++x)
        for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
          const TGridPoint& p = open.Points[size_t(x + y * open.Width)];
          if ((p.FreeLines & d) && !(p.Lines & d)) lines.push_back(TMove{x, y, d, ToMove});
        }
    return lines;
  }

  int32_t OpenLineCount() const { return Players[0].RemainingMoves + Players[1].RemainingMoves; }
};

void RunSolve(benchmark::State& state, const TBenchPosition& position, int32_t threads) {
  TSolveOptions options;
  options.Threads = threads;
  options.MemoryBytes = size_t(256) << 20;
  int64_t nodes = 0;
  for (auto _ : state) {
    const TSolveReport report = SolvePosition(position.Raster, position.Players[position.ToMove],
                                              position.Players[position.ToMove ^ 1], options);
    if (report.Result == TSolveResult::Unknown) state.SkipWithError("not solved");
    nodes = report.Nodes;
  }
  state.counters["nodes"] = double(nodes);
  state.counters["nodes_per_second"] =
      benchmark::Counter(double(nodes) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The empty default board of range(0) x range(1) cells, range(2) threads. The first
// player wins each of them at once with a line through the centre, answering every line
// with its mirror image; up to 10 x 10 (8 x 8 squares), the largest board a solve numbers.
void BM_SolveEmptyBoard(benchmark::State& state) {
  const TBenchPosition position(int32_t(state.range(0)), int32_t(state.range(1)));
  RunSolve(state, position, int32_t(state.range(2)));
}
BENCHMARK(BM_SolveEmptyBoard)
    ->Args({6, 6, 1})
    ->Args({8, 8, 1})
    ->Args({9, 9, 1})
    ->Args({10, 10, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The search itself: the empty board of range(0) x range(1) cells after one line of the
// first player at (range(2), range(3)) in direction range(4), the second player to move,
// range(5) threads. None of these is decided by mirroring, and the second player loses
// each, so every one of his lines is proven to lose: 3,2,h on 8x8 and 3,2,r on 9x7 are
// the lines the search tried first before boards were won by mirroring, 1,1,h is a line
// in a corner. The larger ones take seconds a solve, so each runs once.
void BM_SolveAfterALine(benchmark::State& state) {
  TBenchPosition position(int32_t(state.range(0)), int32_t(state.range(1)));
  position.Play(TMove{int32_t(state.range(2)), int32_t(state.range(3)), int32_t(state.range(4)), 0});
  RunSolve(state, position, int32_t(state.range(5)));
}
BENCHMARK(BM_SolveAfterALine)
    ->Args({8, 7, 1, 1, dirHorizontal, 1})
    ->Args({8, 8, 3, 2, dirHorizontal, 1})
    ->Args({8, 8, 3, 2, dirHorizontal, 2})
    ->Args({9, 7, 3, 2, dirRising, 1})
    ->Args({9, 7, 3, 2, dirRising, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SolveAfterALine)
    ->Args({8, 8, 1, 1, dirHorizontal, 1})
    ->Args({8, 8, 1, 1, dirHorizontal, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The 8 x 8 board (6 x 6 squares) after two lines.
void BM_SolveAfterTwoLines(benchmark::State& state) {
  TBenchPosition position(8, 8);
  position.Play(TMove{2, 2, dirFalling, 0});
  position.Play(TMove{4, 4, dirHorizontal, 0});
  RunSolve(state, position, 1);
}
BENCHMARK(BM_SolveAfterTwoLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// A random game on the 10 x 10 board (8 x 8 squares), seed range(0), played until at
// most 40 lines are open for both players together.
void BM_SolveFortyOpenLines(benchmark::State& state) {
  TBenchPosition position(10, 10);
  std::mt19937 random(uint32_t(state.range(0)));
  while (position.OpenLineCount() > 40) {
    const std::vector<TMove> lines = position.OpenLines();
    if (lines.empty()) break;
    position.Play(lines[random() % lines.size()]);
  }
  RunSolve(state, position, 1);
}
BENCHMARK(BM_SolveFortyOpenLines)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace vexa
