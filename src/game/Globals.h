#pragma once
// Program-wide declarations: the build id, the stop flag of the look-ahead, the random
// generator, and the operations through which the engine reaches the window.

#include <cstdint>
#include <string>

inline constexpr const char* BuildId = "2004-01-29-00-10";

// Set by the stop button while a look-ahead runs; the search clears it when it starts.
extern bool StopSearch;

// The window as the engine sees it. Every operation does nothing by default, so the
// engine plays whole games without a window (tests, benchmarks, tools).
class TGameView {
public:
  virtual ~TGameView() = default;
  // Repaint the status bar and the board at once.
  virtual void RefreshView() {}
  virtual void SetPauseVisible(bool /*visible*/) {}
  virtual void SetContinueVisible(bool /*visible*/) {}
  virtual void SetHintEnabled(bool /*enabled*/) {}
  // An information box with one OK button; returns when it was closed.
  virtual void ShowWinner(const std::string& /*text*/) {}
  // The look-ahead's operations.
  virtual void BeginThinking() {}
  virtual void EndThinking() {}
  virtual void ShowProgress(int32_t /*max*/) {}
  virtual void StepProgress(int32_t /*n*/) {}
  virtual void HideProgress() {}
  virtual void ProcessEvents() {}
};

// The view the engine talks to; never null. SetView(nullptr) returns to the silent one.
TGameView& View();
void SetView(TGameView* view);

// Uniform integer in 0 to n - 1 (n >= 1).
int32_t Random(int32_t n);
// Seeds from the clock; the program does this once at start-up.
void Randomize();
// Seeds explicitly, for reproducible games.
void RandSeed(uint64_t seed);
