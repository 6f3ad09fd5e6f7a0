#include "players/Search.h"

#include <algorithm>

#include "game/Game.h"
#include "players/Player.h"

namespace vexa {

namespace {

// Progress share of a search node at ply d is Power5[SearchDepth - d].
constexpr int32_t Power5[SearchDepth + 1] = {1, 5, 25, 125, 625, 3125};
static_assert(Power5[SearchDepth] == SearchProgressUnits);

void StepProgress(TSearchContext& context, int32_t units) {
  context.ProgressUnits += units;
  context.View.StepProgress(units);
}

// Plays the node's line on the game in the order every move uses. False when the real
// field refuses it. Inside the search nothing reads PossibleOwner, so nodes leave it
// alone; the history entries written afterwards are made with it.
bool PlayNodeLine(TGame& game, const TMove& move, bool updatePossibleOwners) {
  if (!game.Field->PlaceLine(move, plApply)) return false;
  if (updatePossibleOwners) game.Field->UpdatePossibleOwnersAround(move);
  game.Players[0]->RegisterMove(move, true);
  game.Players[1]->RegisterMove(move, true);
  return true;
}

// Grid points a line can change around its centre, in each direction, in the real field
// (its own points) and in the remaining fields (the lines it strikes and their points).
constexpr int32_t ChangeReach = 3;
constexpr int32_t ChangeSide = 2 * ChangeReach + 1;
// The candidate index batches the lines a node closes, which lie in that block.
static_assert(ChangeReach <= TCandidateIndex::BatchReach);

// What a node's line changes: the block of grid points around it in the real field and
// both remaining fields, and both counts of open lines.
struct TNodeUndo {
  int32_t X0, Y0, Columns, Rows;
  int32_t Moves[2];
  TGridPoint Points[3][ChangeSide * ChangeSide];
};

TField* ChangedFields(TGame& game, int i) { return i == 0 ? game.Field.get() : &game.Players[i - 1]->RemainingField; }

void SaveAround(TGame& game, const TMove& move, TNodeUndo& undo) {
  const TField& field = *game.Field;
  undo.X0 = std::max(move.X - ChangeReach, 0);
  undo.Y0 = std::max(move.Y - ChangeReach, 0);
  undo.Columns = std::max(std::min(move.X + ChangeReach, field.Width - 1) - undo.X0 + 1, 0);
  undo.Rows = std::max(std::min(move.Y + ChangeReach, field.Height - 1) - undo.Y0 + 1, 0);
  undo.Moves[0] = game.Players[0]->RemainingMoves;
  undo.Moves[1] = game.Players[1]->RemainingMoves;
  for (int i = 0; i < 3; ++i) {
    const TField& f = *ChangedFields(game, i);
    for (int32_t r = 0; r < undo.Rows; ++r)
      std::copy_n(&f.Points[size_t(undo.X0 + (undo.Y0 + r) * f.Width)], undo.Columns, &undo.Points[i][r * ChangeSide]);
  }
}

void RestoreAround(TGame& game, const TNodeUndo& undo) {
  game.Players[0]->RemainingMoves = undo.Moves[0];
  game.Players[1]->RemainingMoves = undo.Moves[1];
  for (int i = 0; i < 3; ++i) {
    TField& f = *ChangedFields(game, i);
    for (int32_t r = 0; r < undo.Rows; ++r)
      std::copy_n(&undo.Points[i][r * ChangeSide], undo.Columns, &f.Points[size_t(undo.X0 + (undo.Y0 + r) * f.Width)]);
  }
}

// Where the plain search stores a history entry: the next level, holding the lines
// drawn now.
void EnterLevel(TSearchContext& context) {
  TGame& game = context.Game;
  ++game.HistoryIndex;
  game.HistoryCount = game.HistoryIndex + 1;
  const int32_t level = game.HistoryIndex - context.Base;
  std::copy_n(context.Path, context.PathLength, context.LevelPath[level]);
  context.LevelPathLength[level] = context.PathLength;
  context.DeepestLevel = std::max(context.DeepestLevel, level);
  context.LastLevel = level;
}

// Where it restores that entry and makes the one before current.
void LeaveLevel(TSearchContext& context) { --context.Game.HistoryIndex; }

// Writes the entries the plain search would have left above Base, each level with the
// position last stored there, in the order that grows the buffer as its pushes do. The
// game is at its starting position before and after, which level 1 holds.
void WriteLevels(TSearchContext& context) {
  TGame& game = context.Game;
  const int32_t base = context.Base;
  for (int32_t level = 1; level <= context.DeepestLevel; ++level) {
    for (int32_t i = 0; i < context.LevelPathLength[level]; ++i) PlayNodeLine(game, context.LevelPath[level][i], true);
    game.HistoryIndex = base + level - 1;
    game.PushState();
    game.RestoreState(base + 1);
  }
  game.HistoryIndex = base;
  game.HistoryCount = base + context.LastLevel + 1;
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
  if (move.Player == rootOpponent) return opponent.RemainingMoves - opponent.RegisterMove(move, false);
  return opponent.RemainingMoves - context.Candidates.Score(move);
}

// The lines a node's line closed in the players' remaining fields, to be opened again
// when it is taken back. A line closes at most the 36 of its block for the opponent and
// three of its own.
struct TClosedLines {
  struct TLine {
    int32_t Player, X, Y, Direction, Mover;
  };
  int32_t X = 0, Y = 0;  // the centre of the node's line, near which all of them lie
  int32_t Count = 0;
  TLine Lines[48];
  bool MoverScores = true;  // whether the mover's scores followed his opponent's closed lines
};

// Finds the lines the node's line closed by comparing both remaining fields with the
// block saved before it, and takes them out of the candidate index. Below the last ply
// that chooses, only the leaves' player's candidates and scores are read, so the mover's
// scores need not follow the leaves' player's closed lines there.
void CloseLines(TSearchContext& context, const TMove& move, int32_t depth, const TNodeUndo& undo,
                TClosedLines& closed) {
  closed.MoverScores = depth + 1 < SearchDepth;
  closed.X = move.X;
  closed.Y = move.Y;
  context.Candidates.BeginBatch(move.X, move.Y);
  for (int32_t player = 0; player < 2; ++player) {
    const bool opponentScores = player == move.Player || closed.MoverScores;
    const TField& field = context.Game.Players[player]->RemainingField;
    for (int32_t r = 0; r < undo.Rows; ++r) {
      const TGridPoint* before = &undo.Points[1 + player][r * ChangeSide];
      const TGridPoint* after = &field.Points[size_t(undo.X0 + (undo.Y0 + r) * field.Width)];
      for (int32_t c = 0; c < undo.Columns; ++c) {
        const int32_t gone = (before[c].FreeLines & ~before[c].Lines) & ~(after[c].FreeLines & ~after[c].Lines);
        for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
          if (!(gone & d)) continue;
          closed.Lines[closed.Count++] = {player, undo.X0 + c, undo.Y0 + r, d, move.Player};
          context.Candidates.CloseInBatch(player, undo.X0 + c, undo.Y0 + r, d, opponentScores);
        }
      }
    }
  }
  context.Candidates.EndBatch();
}

// Takes the node's line back, if it was drawn, and leaves its level.
void TakeBack(TSearchContext& context, const TNodeUndo& undo, const TClosedLines& closed, bool drawn) {
  context.Candidates.BeginBatch(closed.X, closed.Y);
  for (int32_t i = closed.Count - 1; i >= 0; --i) {
    const TClosedLines::TLine& line = closed.Lines[i];
    const bool opponentScores = line.Player == line.Mover || closed.MoverScores;
    context.Candidates.ReopenInBatch(line.Player, line.X, line.Y, line.Direction, opponentScores);
  }
  context.Candidates.EndBatch();
  RestoreAround(context.Game, undo);
  if (drawn) --context.PathLength;
  LeaveLevel(context);
}

// Closes a node that searched n children without a cut-off.
int32_t FinishNode(TSearchContext& context, int32_t depth, int32_t n, int32_t value) {
  if (n < SearchWidth) StepProgress(context, Power5[SearchDepth - depth] - n * Power5[SearchDepth - 1 - depth]);
  context.View.ProcessEvents();
  return value;
}

// Closes a node cut off after its i-th child (counted from 1).
int32_t CutOff(TSearchContext& context, int32_t depth, int32_t i, int32_t bound) {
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
  TGame& game = context.Game;
  EnterLevel(context);
  TNodeUndo undo;
  SaveAround(game, move, undo);
  int32_t value = refusedValue;
  TCandidateList list;
  TClosedLines closed;
  const bool drawn = PlayNodeLine(game, move, false);
  if (drawn) {
    context.Path[context.PathLength++] = move;
    CloseLines(context, move, depth, undo, closed);
    context.Candidates.TopCandidates(move.Player ^ 1, list);
    if (list.Count == 0) {
      TakeBack(context, undo, closed, drawn);
      StepProgress(context, Power5[SearchDepth - depth]);
      return 0;
    }
    // The leaves would each store this position and restore it unread.
    if (depth + 1 >= SearchDepth) {
      EnterLevel(context);
      LeaveLevel(context);
    }
    if constexpr (Pruning) value = Maximising ? alpha : beta;
    for (int32_t i = 0; i < list.Count; ++i) {
      const TMove& child = list.Items[i].Move;
      if constexpr (Maximising) {
        value = std::max(value, SearchNode<false, Pruning>(context, rootOpponent, child, depth + 1, value, beta));
        if (Pruning && value > beta) {
          TakeBack(context, undo, closed, drawn);
          return CutOff(context, depth, i + 1, beta);
        }
      } else {
        value = std::min(value, SearchNode<true, Pruning>(context, rootOpponent, child, depth + 1, alpha, value));
        if (Pruning && value < alpha) {
          TakeBack(context, undo, closed, drawn);
          return CutOff(context, depth, i + 1, alpha);
        }
      }
      if (context.Stop.load(std::memory_order_relaxed)) break;
    }
  }
  TakeBack(context, undo, closed, drawn);
  return FinishNode(context, depth, list.Count, value);
}

// Runs one node from the game's current position, as a caller that stored the position
// before it, and writes the history entries it leaves.
template <bool Maximising, bool Pruning>
int32_t SearchFromHere(TGame& game, int32_t rootOpponent, const TMove& move, int32_t depth, int32_t alpha,
                       int32_t beta) {
  TSearchContext context(game);
  context.Base = game.HistoryIndex;
  context.Candidates.Follow(*game.Players[0], *game.Players[1]);
  const int32_t value = SearchNode<Maximising, Pruning>(context, rootOpponent, move, depth, alpha, beta);
  WriteLevels(context);
  return value;
}

}  // namespace

TSearchContext::TSearchContext(TGame& game)
    : Game(game), View(game.View()), Stop(game.Stop), Candidates(OwnCandidates) {}

TSearchContext::TSearchContext(TGame& game, TCandidateIndex& keptCandidates)
    : Game(game), View(game.View()), Stop(game.Stop), Candidates(keptCandidates) {}

TSearchResult LookAhead(TSearchContext& context, const TPlayer& player, bool pruning) {
  TGame& game = context.Game;
  context.Stop = false;
  context.View.BeginThinking();
  context.Candidates.Follow(*game.Players[0], *game.Players[1]);
  TCandidateList list;
  context.Candidates.TopCandidates(player.Id, list);
  context.View.ShowProgress(SearchProgressUnits);
  const int32_t rootOpponent = player.Id ^ 1;
  context.Base = game.HistoryIndex;
  TSearchResult result;
  for (const TCandidate& root : list.Candidates()) {
    const TMove& candidate = root.Move;
    EnterLevel(context);
    const int32_t value = pruning ? SearchNode<false, true>(context, rootOpponent, candidate, 1, ValueMin, result.Value)
                                  : SearchNode<false, false>(context, rootOpponent, candidate, 1, ValueMin, ValueMax);
    if (value < result.Value) {
      result.Value = value;
      result.Line = candidate;
      result.Found = true;
    }
    LeaveLevel(context);
    if (context.Stop) break;
  }
  WriteLevels(context);
  context.View.HideProgress();
  context.View.EndThinking();
  result.Nodes = context.Nodes;
  result.ProgressUnits = context.ProgressUnits;
  return result;
}

int32_t MinValue(int32_t rootOpponent, const TMove& move, int32_t depth) {
  return SearchFromHere<false, false>(*Game, rootOpponent, move, depth, ValueMin, ValueMax);
}

int32_t MaxValue(int32_t rootOpponent, const TMove& move, int32_t depth) {
  return SearchFromHere<true, false>(*Game, rootOpponent, move, depth, ValueMin, ValueMax);
}

int32_t MinValueAB(int32_t rootOpponent, const TMove& move, int32_t depth, int32_t alpha, int32_t beta) {
  return SearchFromHere<false, true>(*Game, rootOpponent, move, depth, alpha, beta);
}

int32_t MaxValueAB(int32_t rootOpponent, const TMove& move, int32_t depth, int32_t alpha, int32_t beta) {
  return SearchFromHere<true, true>(*Game, rootOpponent, move, depth, alpha, beta);
}

}  // namespace vexa
