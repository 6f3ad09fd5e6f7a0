#include "game/Globals.h"

#include <chrono>
#include <random>

bool StopSearch = false;

namespace {

TGameView SilentView;
TGameView* CurrentView = &SilentView;
std::mt19937_64 Generator(0x5eed);

}  // namespace

TGameView& View() { return *CurrentView; }

void SetView(TGameView* view) { CurrentView = view ? view : &SilentView; }

int32_t Random(int32_t n) {
  if (n <= 1) return 0;
  return int32_t(std::uniform_int_distribution<int64_t>(0, n - 1)(Generator));
}

void Randomize() {
  RandSeed(uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

void RandSeed(uint64_t seed) { Generator.seed(seed); }
