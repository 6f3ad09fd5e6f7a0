// How the window answers while the computer looks ahead on the largest board, and between
// the moves of two quick computers: the longest and the median pause between two rounds
// of event handling (which bounds how long a repaint or a click waits), the time of one
// repaint of the board, and how long the stop button or a close request takes. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/vexa_ui_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

#include "game/Game.h"
#include "ui/Main.h"

namespace vexa {

namespace {

constexpr int Human = -1;

// The main window with a 50 x 50 board and two players, each a strength or Human.
TMainForm& OpenLargestBoard(TVexaWindows& windows, int strength0, int strength1) {
  CreateVexaWindows(windows, {"vexa"});
  TMainForm& form = *windows.MainForm;
  form.show();
  Game->Raster = std::make_unique<TRaster>(50, 50);
  Game->Players[0] = std::make_unique<TPlayer>(0, *Game->Raster, "A", strength0 == Human, std::max(strength0, 0));
  Game->Players[1] = std::make_unique<TPlayer>(1, *Game->Raster, "B", strength1 == Human, std::max(strength1, 0));
  return form;
}

struct TSearchWatch {
  std::vector<double> GapsMs;
  double StopLatencyMs = -1;
};

// Starts a game on a 50 x 50 board in which player 0 is a computer of the given strength;
// a zero timer fires at every round of event handling during the search and records the
// pause since the last round. With stopAfterMs > 0 the stop button is clicked then.
TSearchWatch WatchSearch(int strength, int stopAfterMs) {
  TVexaWindows windows;
  TMainForm& form = OpenLargestBoard(windows, strength, Human);
  form.SetMode(2);
  form.FitToField();

  TSearchWatch watch;
  QElapsedTimer clock, sinceStop;
  clock.start();
  double last = -1;
  bool stopped = false;
  QTimer rounds;
  rounds.setInterval(0);
  QObject::connect(&rounds, &QTimer::timeout, [&] {
    double now = clock.nsecsElapsed() / 1e6;
    if (form.Thinking && last >= 0) watch.GapsMs.push_back(now - last);
    last = form.Thinking ? now : -1;
    if (stopAfterMs > 0 && !stopped && form.Thinking && now > stopAfterMs) {
      stopped = true;
      sinceStop.start();
      QWidget* stopButton = form.ToolBar->widgetForAction(form.BStop);
      QTest::mouseClick(stopButton, Qt::LeftButton);
    }
  });
  rounds.start();
  Game->StartGame();
  if (stopped) watch.StopLatencyMs = sinceStop.nsecsElapsed() / 1e6;
  return watch;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void BM_EventPausesDuringSearch(benchmark::State& state) {
  const int strength = int(state.range(0));
  std::vector<double> gaps;
  for (auto _ : state) {
    TSearchWatch watch = WatchSearch(strength, 0);
    gaps.insert(gaps.end(), watch.GapsMs.begin(), watch.GapsMs.end());
  }
  state.counters["longest_pause_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
  state.counters["median_pause_ms"] = Median(gaps);
  state.counters["rounds"] = double(gaps.size());
}
BENCHMARK(BM_EventPausesDuringSearch)->Arg(4)->Arg(5)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StopButtonDuringSearch(benchmark::State& state) {
  std::vector<double> latencies;
  for (auto _ : state) latencies.push_back(WatchSearch(5, 50).StopLatencyMs);
  state.counters["stop_to_return_ms_median"] = Median(latencies);
  state.counters["stop_to_return_ms_longest"] = *std::max_element(latencies.begin(), latencies.end());
}
BENCHMARK(BM_StopButtonDuringSearch)->Iterations(5)->Unit(benchmark::kMillisecond);

// Two computers of strength 3 on the largest board at 50%, started with the play button:
// the pauses between rounds of event handling for the first two seconds, then how long
// a close request takes until the game has stopped and the window is gone.
void BM_QuickComputersGameAndClose(benchmark::State& state) {
  std::vector<double> gaps, closeLatencies;
  for (auto _ : state) {
    TVexaWindows windows;
    TMainForm& form = OpenLargestBoard(windows, 3, 3);
    form.Renderer->SetCellSize(12);
    form.SetMode(1);
    form.FitToField();

    QElapsedTimer clock, sinceClose;
    clock.start();
    double last = -1;
    bool closed = false;
    QTimer rounds;
    rounds.setInterval(0);
    QObject::connect(&rounds, &QTimer::timeout, [&] {
      const double now = clock.nsecsElapsed() / 1e6;
      if (closed) return;
      if (last >= 0) gaps.push_back(now - last);
      last = now;
      if (now > 2000) {
        closed = true;
        sinceClose.start();
        form.close();
      }
    });
    rounds.start();
    form.BPlayClick();
    while (form.isVisible() && sinceClose.elapsed() < 5000) QApplication::processEvents();
    closeLatencies.push_back(sinceClose.nsecsElapsed() / 1e6);
  }
  state.counters["longest_pause_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
  state.counters["median_pause_ms"] = Median(gaps);
  state.counters["close_to_gone_ms_median"] = Median(closeLatencies);
  state.counters["close_to_gone_ms_longest"] = *std::max_element(closeLatencies.begin(), closeLatencies.end());
}
BENCHMARK(BM_QuickComputersGameAndClose)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RepaintLargestBoard(benchmark::State& state) {
  TVexaWindows windows;
  TMainForm& form = OpenLargestBoard(windows, Human, Human);
  form.SetMode(2);
  form.FitToField();
  Game->StartGame();
  // grab() runs the paint handler into a picture, as a repaint on screen does.
  for (auto _ : state) benchmark::DoNotOptimize(form.TheBox->grab());
}
BENCHMARK(BM_RepaintLargestBoard)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vexa

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
