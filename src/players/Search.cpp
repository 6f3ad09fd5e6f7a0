#include "players/Search.h"

#include <algorithm>

#include "game/Game.h"
#include "players/Player.h"

namespace {

// Progress share of a search node at ply d is Power5[SearchDepth - d].
constexpr int32_t Power5[SearchDepth + 1] = {1, 5, 25, 125, 625, 3125};
static_assert(Power5[SearchDepth] == SearchProgressUnits);

void StepProgress(TSearchContext& context, int32_t units) {
  context.ProgressUnits += units;
  context.View.StepProgress(units);
}

// Plays the node's line on the game in the order every move uses. False when the real
// field refuses it.
bool PlayNodeLine(TGame& game, const TMove& move) {
  if (!game.Field->PlaceLine(move, plApply)) return false;
  game.Field->UpdatePossibleOwnersAround(move);
  game.Players[0]->RegisterMove(move, true);
  game.Players[1]->RegisterMove(move, true);
  return true;
}

// A leaf is worth the number of lines the root's opponent has left once its line is
// drawn. Only that number is read, and the line strikes exactly as many of his lines as
// the test mode counts, so the line is tested, never drawn. Its history entry (the
// position before it) was stored by the parent; see StoreLeafEntry.
int32_t LeafValue(TSearchContext& context, int32_t rootOpponent, const TMove& move, int32_t refusedValue) {
  if (!context.Game.Field->PlaceLine(move, 0)) {
    StepProgress(context, 1);
    context.View.ProcessEvents();
    return refusedValue;
  }
  StepProgress(context, 1);
  TPlayer& opponent = *context.Game.Players[rootOpponent];
  return opponent.RemainingMoves - opponent.RegisterMove(move, false);
}

// Every leaf would push the position of its parent and pop it again unread. One push
// and pop before the parent's first leaf leaves the history (its bytes and
// HistoryCount) exactly as all of them would.
void StoreLeafEntry(TGame& game) {
  game.PushState();
  game.PopState();
}

// Lists the candidates of the side to move after the node's line and, when they are
// leaves, stores their common history entry. False when there is no candidate: the
// node is then worth 0 and has finished (popped, its whole share stepped).
bool ListChildren(TSearchContext& context, const TMove& move, int32_t depth, TCandidateList& list) {
  TGame& game = context.Game;
  const int32_t toMove = move.Player ^ 1;
  game.Players[toMove]->TopCandidates(*game.Players[toMove ^ 1], list);
  if (list.Count == 0) {
    game.PopState();
    StepProgress(context, Power5[SearchDepth - depth]);
    return false;
  }
  if (depth + 1 >= SearchDepth) StoreLeafEntry(game);
  return true;
}

// Closes a node that searched n children without a cut-off.
int32_t FinishNode(TSearchContext& context, int32_t depth, int32_t n, int32_t value) {
  context.Game.PopState();
  if (n < SearchWidth) StepProgress(context, Power5[SearchDepth - depth] - n * Power5[SearchDepth - 1 - depth]);
  context.View.ProcessEvents();
  return value;
}

// Closes a node cut off after its i-th child (counted from 1).
int32_t CutOff(TSearchContext& context, int32_t depth, int32_t i, int32_t bound) {
  context.Game.PopState();
  StepProgress(context, Power5[SearchDepth - depth] - i * Power5[SearchDepth - 1 - depth]);
  return bound;
}

// One node: draws its line, then takes the best of the children's values for the side
// that chooses there (the largest where the root's player chooses, the smallest where
// his opponent does). With pruning, alpha and beta bound the value, and a child that
// passes a bound ends the node at that bound; without it they are not used.
template <bool Maximising, bool Pruning>
int32_t SearchNode(TSearchContext& context, int32_t rootOpponent, const TMove& move, int32_t depth, int32_t alpha,
                   int32_t beta) {
  ++context.Nodes;
  constexpr int32_t refusedValue = Maximising ? ValueMin : ValueMax;
  if (depth >= SearchDepth) return LeafValue(context, rootOpponent, move, refusedValue);
  context.Game.PushState();
  int32_t value = refusedValue;
  TCandidateList list;
  if (PlayNodeLine(context.Game, move)) {
    if (!ListChildren(context, move, depth, list)) return 0;
    if constexpr (Pruning) value = Maximising ? alpha : beta;
    for (int32_t i = 0; i < list.Count; ++i) {
      const TMove& child = list.Items[i].Move;
      if constexpr (Maximising) {
        value = std::max(value, SearchNode<false, Pruning>(context, rootOpponent, child, depth + 1, value, beta));
        if (Pruning && value > beta) return CutOff(context, depth, i + 1, beta);
      } else {
        value = std::min(value, SearchNode<true, Pruning>(context, rootOpponent, child, depth + 1, alpha, value));
        if (Pruning && value < alpha) return CutOff(context, depth, i + 1, alpha);
      }
      if (context.Stop.load(std::memory_order_relaxed)) break;
    }
  }
  return FinishNode(context, depth, list.Count, value);
}

}  // namespace

TSearchContext::TSearchContext(TGame& game) : Game(game), View(game.View()), Stop(game.Stop) {}

TSearchResult LookAhead(TSearchContext& context, const TPlayer& player, bool pruning) {
  TGame& game = context.Game;
  context.Stop = false;
  context.View.BeginThinking();
  TCandidateList list;
  player.TopCandidates(*game.Players[player.Id ^ 1], list);
  context.View.ShowProgress(SearchProgressUnits);
  const int32_t rootOpponent = player.Id ^ 1;
  TSearchResult result;
  for (const TCandidate& root : list.Candidates()) {
    const TMove& candidate = root.Move;
    game.PushState();
    const int32_t value = pruning ? SearchNode<false, true>(context, rootOpponent, candidate, 1, ValueMin, result.Value)
                                  : SearchNode<false, false>(context, rootOpponent, candidate, 1, ValueMin, ValueMax);
    if (value < result.Value) {
      result.Value = value;
      result.Line = candidate;
      result.Found = true;
    }
    game.PopState();
    if (context.Stop) break;
  }
  context.View.HideProgress();
  context.View.EndThinking();
  result.Nodes = context.Nodes;
  result.ProgressUnits = context.ProgressUnits;
  return result;
}

int32_t MinValue(int32_t rootOpponent, const TMove& move, int32_t depth) {
  TSearchContext context(*Game);
  return SearchNode<false, false>(context, rootOpponent, move, depth, ValueMin, ValueMax);
}

int32_t MaxValue(int32_t rootOpponent, const TMove& move, int32_t depth) {
  TSearchContext context(*Game);
  return SearchNode<true, false>(context, rootOpponent, move, depth, ValueMin, ValueMax);
}

int32_t MinValueAB(int32_t rootOpponent, const TMove& move, int32_t depth, int32_t alpha, int32_t beta) {
  TSearchContext context(*Game);
  return SearchNode<false, true>(context, rootOpponent, move, depth, alpha, beta);
}

int32_t MaxValueAB(int32_t rootOpponent, const TMove& move, int32_t depth, int32_t alpha, int32_t beta) {
  TSearchContext context(*Game);
  return SearchNode<true, true>(context, rootOpponent, move, depth, alpha, beta);
}
