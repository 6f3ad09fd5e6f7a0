#pragma once
// Program-wide declarations: the build id, the window as the engine sees it, the random
// generator every game owns, and the thin program-wide entry points (StopSearch, View,
// RandSeed) that reach the one game the window or a test has installed as Game.

#include <atomic>
#include <cstdint>
#include <random>
#include <string>

namespace vexa {

inline constexpr const char* BuildId = "2004-01-29-00-10";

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

// The view that shows nothing; a game talks to it until it is given another.
TGameView& SilentView();

// The pseudo-random generator of one game, so that games never draw from each other's
// sequence.
class TRandom {
public:
  // Uniform integer in 0 to n - 1 (n >= 1).
  int32_t Next(int32_t n);
  void Seed(uint64_t seed) { Generator.seed(seed); }
  void SeedFromClock();

private:
  std::mt19937_64 Generator{0x5eed};
};

// The stop flag of the installed game's look-ahead, read and written like a Boolean.
// Without an installed game it reads false and ignores writes.
class TStopSearchEntry {
public:
  operator bool() const;
  TStopSearchEntry& operator=(bool stop);
};
extern TStopSearchEntry StopSearch;

// The installed game's view; never null. SetView(nullptr) returns it to the silent one.
TGameView& View();
void SetView(TGameView* view);

// Seeds the installed game's generator explicitly, for reproducible games.
void RandSeed(uint64_t seed);

}  // namespace vexa
