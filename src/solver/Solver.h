#pragma once
// The exact solver: who wins a position with perfect play by both sides, and with which
// lines. Engine code: standard C++ only, state passed in.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "board/Fields.h"

namespace vexa {

class TRaster;
class TPlayer;

enum class TSolveResult { Win, Loss, Unknown };

struct TSolveProgress {
  int64_t Nodes = 0;
  int32_t FirstLinesDecided = 0;  // first lines whose outcome is proven
  int32_t FirstLines = 0;
  // The first line in the search's order still undecided, all zero when none. Where its
  // proof has to refute the opponent's replies one by one, as for a line likely to win,
  // how many those are and how many are refuted so far (Replies is 0 otherwise).
  TMove Line{0, 0, 0, 0};
  int32_t Replies = 0;
  int32_t RepliesRefuted = 0;
  double Seconds = 0;
};

struct TSolveOptions {
  int32_t Threads = 1;
  double SecondsLimit = 0;  // 0: no limit
  // When set, the solve ends as at the time limit once this turns true (a caller's
  // interrupt, e.g. Ctrl+C); it is looked at as often as the time limit.
  const std::atomic<bool>* StopRequest = nullptr;
  // The most the solve's memory may take: its transposition table and, where the position
  // is solved region by region, the store of region values, which may take up to half of
  // it (RegionSolve). The rest of the solve's memory is small.
  size_t MemoryBytes = size_t(64) << 20;
  bool AllWinningLines = false;  // decide every first line, not only one winning line
  // The 64-bit words of the search's sets of lines: 0 for the fewest that hold the lines,
  // which is fastest; 3, 4, 8 or 16 only to check that wider sets give the same answers.
  int32_t SetWords = 0;
  // Split the position into independent regions first, as is always done when it has
  // more than MostLinesSolvedWhole open lines; set only to check that both ways agree.
  bool ByRegions = false;
  // There, regions where both players can move with at most this many open lines of
  // theirs (a line open for both counts twice) are valued by trying every move, and the
  // others are searched together; 0 searches every such region.
  int32_t ItemsValued = 40;
  // Called from the calling thread about four times a second while the threads work.
  std::function<void(const TSolveProgress&)> OnProgress;
};

struct TSolveReport {
  // For the player to move. Unknown only when the time limit ended the solve first, or a
  // line of play went deeper than a search's stack holds (StackRanOut).
  TSolveResult Result = TSolveResult::Unknown;
  bool StackRanOut = false;
  // One winning line: the first in the search's order (best rated first, then the
  // game's enumeration order), the same for any number of threads. All zero when none.
  TMove Line{0, 0, 0, 0};
  // With AllWinningLines: every first line after which the opponent loses, in the
  // game's enumeration order (when Unknown: those proven so far).
  std::vector<TMove> WinningLines;
  int32_t FirstLines = 0;         // open lines of the player to move
  int32_t FirstLinesLosing = 0;   // proven to lose for him
  int32_t FirstLinesWinning = 0;  // proven to win for him
  int32_t Symmetries = 1;         // maps of the lines found (identity included)
  int64_t Nodes = 0;
  int64_t TableHits = 0;
  // Solved region by region: the memory the store of region values took (MemoryBytes).
  size_t ValueBytes = 0;
  double Seconds = 0;
};

// A position of more open lines is always split into regions first. At that size it
// nearly always falls apart, and values and means settle far more than a search of the
// whole would; only what they leave open is searched, in sets of as many words as that
// needs (up to MaxSolveLines).
constexpr int32_t MostLinesSolvedWhole = 256;

// Solves the position where mover is to move against other; both are players of a game
// on this raster. The lines returned carry mover.Id as their player. A position of more
// than MostLinesSolvedWhole open lines, or of several small regions where both players can move, is split
// into independent regions first (RegionSolve.h); throws TTooManyLines (LineTables.h)
// when what is left to search together has more than MaxSolveLines.
TSolveReport SolvePosition(const TRaster& raster, const TPlayer& mover, const TPlayer& other,
                           const TSolveOptions& options);

}  // namespace vexa
