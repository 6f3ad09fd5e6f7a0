#pragma once
// The five-ply look-ahead of strengths 4 and 5. It plays its trial lines on the game it
// is given and takes each back through that game's history, reporting to the view and
// reading the stop flag of its search context.

#include <atomic>
#include <cstdint>

#include "board/Fields.h"
#include "players/CandidateIndex.h"

namespace vexa {

class TGame;
class TGameView;
class TPlayer;

// Plies a search looks ahead; a node at this depth is a leaf.
inline constexpr int32_t SearchDepth = 5;
// Candidates each node takes from the side to move.
inline constexpr int32_t SearchWidth = 5;
// Starting value of a minimum, and value of a minimising node whose line is refused.
inline constexpr int32_t ValueMax = 32767;
// The same for a maximum.
inline constexpr int32_t ValueMin = -32768;

// History levels a search can store above its starting entry: one per ply and the
// leaves' common entry.
inline constexpr int32_t SearchLevels = SearchDepth + 1;

// What one search works with.
struct TSearchContext {
  TGame& Game;
  TGameView& View;
  std::atomic<bool>& Stop;  // may be set from any thread; the root clears it
  int64_t Nodes = 0;        // nodes entered, leaves included
  int64_t ProgressUnits = 0;

  // The search takes its lines back by undo records, not through the game's history;
  // it moves HistoryIndex and HistoryCount as storing and restoring entries would, and
  // keeps, for each level above Base, the lines that lead to the position last stored
  // there, so that the entries can be written once the search is over.
  int32_t Base = 0;
  TMove Path[SearchDepth];  // the lines drawn now, from the starting position on
  int32_t PathLength = 0;
  TMove LevelPath[SearchLevels + 1][SearchDepth];
  int32_t LevelPathLength[SearchLevels + 1] = {};
  int32_t DeepestLevel = 0;
  int32_t LastLevel = 0;
  // The candidates' scores, kept up to date with the lines drawn: the context's own,
  // or one a player keeps from search to search.
  TCandidateIndex OwnCandidates;
  TCandidateIndex& Candidates;

  // The game's own view and stop flag.
  explicit TSearchContext(TGame& game);
  TSearchContext(TGame& game, TCandidateIndex& keptCandidates);
};

// What a search found: the chosen line and its value (ValueMax and no line when the
// player had no candidate), the nodes it visited and the progress it stepped.
struct TSearchResult {
  bool Found = false;
  TMove Line{0, 0, 0, 0};
  int32_t Value = ValueMax;
  int64_t Nodes = 0;
  int64_t ProgressUnits = 0;
};

// The root: the player's candidates, each searched below, the first with the smallest
// value wins. With pruning, each candidate is bounded by the best value so far.
TSearchResult LookAhead(TSearchContext& context, const TPlayer& player, bool pruning);

// The search nodes, on the installed Game.
int32_t MinValue(int32_t rootOpponent, const TMove& move, int32_t depth);
int32_t MaxValue(int32_t rootOpponent, const TMove& move, int32_t depth);
int32_t MinValueAB(int32_t rootOpponent, const TMove& move, int32_t depth, int32_t alpha, int32_t beta);
int32_t MaxValueAB(int32_t rootOpponent, const TMove& move, int32_t depth, int32_t alpha, int32_t beta);

}  // namespace vexa
