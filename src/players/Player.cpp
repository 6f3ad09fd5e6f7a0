#include "players/Player.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "board/RasterField.h"
#include "board/Tables.h"
#include "game/Game.h"
#include "game/Globals.h"

namespace {

// Progress share of a search node at ply d is Power5[5 - d].
constexpr int32_t Power5[6] = {1, 5, 25, 125, 625, 3125};

// A line touches or crosses at most the 36 lines of a diagonal's block.
constexpr int32_t MostStruckByOneLine = 36;

constexpr int32_t ValueMax = 32767;
constexpr int32_t ValueMin = -32768;

int32_t CountFreeLines(const TField& field) {
  int32_t count = 0;
  TGridPoint point{};
  for (int32_t y = 0; y < field.Height; ++y)
    for (int32_t x = 0; x < field.Width; ++x) {
      field.GetPoint(x, y, point);
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1)
        if (point.FreeLines & d) ++count;
    }
  return count;
}

}  // namespace

TPlayer::TPlayer(int32_t id, const TRaster& raster, const std::string& name, bool human, int32_t level)
    : Id(id), RemainingField(raster), RemainingMoves(CountFreeLines(RemainingField)), Human(human),
      Level(level), Name(name) {}

// ---------------------------------------------------------------------------------------
// Bookkeeping

int32_t TPlayer::RegisterMoveByRule(const TMove& move, bool apply) {
  if (!IsDirection(move.Direction)) return 0;
  const uint8_t flags = plIgnoreOverlap | (apply ? plApply : 0);
  const TNeighbourBlock& block = LineNeighbours[move.Direction];
  int32_t count = 0;
  auto strike = [&](const TMove& line) {
    if (!RemainingField.PlaceLine(line, flags)) return;
    ++count;
    if (apply) --RemainingMoves;
  };
  TMove line;
  if (move.Player == Id) {
    // Only the line itself and the two of its direction that would overlap it.
    for (int i = 0; i < 3; ++i) {
      OffsetMove(move, block.Entries[i], line);
      strike(line);
    }
  } else {
    TMove own = move;
    own.Player = Id;
    for (int i = 0; i < block.Count; ++i) {
      OffsetMove(own, block.Entries[i], line);
      if (LinesConflict(line, own)) strike(line);
    }
  }
  return count;
}

// In a RemainingField the only owners are this player and "no grid point", and every
// open line's end points lie on grid points inside the field, so PlaceLine with
// plIgnoreOverlap accepts a line exactly when it is open; and every line of the block
// touches or crosses the move. The count is therefore a plain look-up per entry.
int32_t TPlayer::CountStruckByOpponent(const TMove& move, int32_t bar) const {
  const TNeighbourBlock& block = LineNeighbours[move.Direction];
  const TField& field = RemainingField;
  const TGridPoint* points = field.Points.data();
  // With this many lines not struck the count cannot exceed bar any more.
  const int32_t missesToGiveUp = block.Count - bar;
  if (missesToGiveUp <= 0) return 0;  // not even the whole block would exceed bar
  int32_t count = 0, misses = 0;
  for (int i = 0; i < block.Count; ++i) {
    const TNeighbourEntry& e = block.Entries[i];
    int32_t x = move.X + e.DX, y = move.Y + e.DY;
    if (field.Contains(x, y)) {
      const TGridPoint& p = points[x + y * field.Width];
      if (p.FreeLines & ~p.Lines & e.Direction) {
        ++count;
        continue;
      }
    }
    if (++misses >= missesToGiveUp) break;
  }
  return count;
}

int32_t TPlayer::RegisterMove(const TMove& move, bool apply) {
  if (!apply && move.Player != Id && IsDirection(move.Direction)) return CountStruckByOpponent(move);
  return RegisterMoveByRule(move, apply);
}

bool NextMove(TMove& move) {
  const TField& field = Game->Players[move.Player]->RemainingField;
  if (field.Count == 0) return false;
  if (move.Direction < 1) move.Direction = 1;
  const TGridPoint* points = field.Points.data();
  for (;;) {
    if (move.Direction < dirFalling) {
      move.Direction <<= 1;
    } else {
      move.Direction = dirHorizontal;
      if (move.X < field.Width - 1) {
        ++move.X;
      } else {
        move.X = 0;
        if (move.Y >= field.Height - 1) return false;
        ++move.Y;
      }
    }
    const TGridPoint& p = points[move.X + move.Y * field.Width];
    if ((p.FreeLines & move.Direction) && !(p.Lines & move.Direction)) return true;
  }
}

// ---------------------------------------------------------------------------------------
// Strengths 0 to 3

void TPlayer::ChooseMove(TMove& move) {
  switch (Level) {
    case 0: RandomMove(move); break;
    case 1: DefensiveMove(move); break;
    case 2: OffensiveMove(move); break;
    case 3: BalancedMove(move); break;
    case 4: MiniMaxMove(move); break;
    case 5: AlphaBetaMove(move); break;
    default: break;
  }
}

void TPlayer::RandomMove(TMove& move) {
  std::vector<TMove> lines;
  lines.reserve(32);
  TMove cursor{0, 0, dirHorizontal, Id};
  while (NextMove(cursor)) lines.push_back(cursor);
  move = lines.empty() ? TMove{0, 0, 0, 0} : lines[size_t(Random(int32_t(lines.size())))];
}

// One of the open lines with the highest score, each equally likely.
template <typename Score>
void TPlayer::BestScoredMove(TMove& move, Score score) {
  std::vector<TMove> best;
  best.reserve(8);
  int32_t bestScore = INT32_MIN;
  TMove cursor{0, 0, dirHorizontal, Id};
  while (NextMove(cursor)) {
    int32_t s = score(cursor);
    if (best.empty() || s > bestScore) {
      bestScore = s;
      best.clear();
      best.push_back(cursor);
    } else if (s == bestScore) {
      best.push_back(cursor);
    }
  }
  move = best.empty() ? TMove{0, 0, 0, 0} : best[size_t(Random(int32_t(best.size())))];
}

void TPlayer::DefensiveMove(TMove& move) {
  BestScoredMove(move, [this](const TMove& line) { return TerritoryGain(line); });
}

void TPlayer::OffensiveMove(TMove& move) {
  TPlayer& opponent = *Game->Players[Id ^ 1];
  BestScoredMove(move, [&opponent](const TMove& line) { return opponent.RegisterMove(line, false); });
}

void TPlayer::BalancedMove(TMove& move) {
  TPlayer& opponent = *Game->Players[Id ^ 1];
  BestScoredMove(move, [this, &opponent](const TMove& line) {
    return 4 * TerritoryGain(line) + opponent.RegisterMove(line, false);
  });
}

int32_t TPlayer::TerritoryGain(const TMove& move) {
  TField& field = *Game->Field;
  const int32_t opponent = Id ^ 1;
  // Keep the line's three records; writing them back undoes the trial completely.
  TGridPoint* kept[3] = {nullptr, nullptr, nullptr};
  TGridPoint saved[3]{};
  if (IsDirection(move.Direction)) {
    for (int i = 0; i < 3; ++i) {
      const TNeighbourEntry& e = LineNeighbours[move.Direction].Entries[i];
      kept[i] = field.PointAt(move.X + e.DX, move.Y + e.DY);
      if (kept[i]) saved[i] = *kept[i];
    }
  }
  field.PlaceLine(move, plApply);
  int32_t gain = 0;
  int32_t x0 = std::max(move.X - 3, 0), x1 = std::min(move.X + 3, field.Width - 1);
  int32_t y0 = std::max(move.Y - 3, 0), y1 = std::min(move.Y + 3, field.Height - 1);
  for (int32_t x = x0; x <= x1; ++x) {
    for (int32_t y = y0; y <= y1; ++y) {
      // Only points both could claim before the line count, so the others need no test.
      if (field.Points[x + y * field.Width].PossibleOwner != -1) continue;
      bool mine = field.CanOwn(Id, x, y), theirs = field.CanOwn(opponent, x, y);
      if (mine && !theirs) ++gain;
      if (theirs && !mine) --gain;
    }
  }
  for (int i = 2; i >= 0; --i)
    if (kept[i]) *kept[i] = saved[i];
  return gain;
}

// ---------------------------------------------------------------------------------------
// Strengths 4 and 5: five plies ahead on the live game

void InsertCandidate(TCandidateList& list, int32_t score, const TMove& move) {
  int32_t at;
  if (list.Count < 5) {
    at = list.Count++;
  } else if (score > list.Items[4].Score) {
    at = 4;
  } else {
    return;
  }
  list.Items[at] = TCandidate{score, move};
  // Past every smaller score; behind the first equal or greater one.
  while (at > 0 && list.Items[at - 1].Score < score) {
    std::swap(list.Items[at - 1], list.Items[at]);
    --at;
  }
}

void TPlayer::TopCandidates(TCandidateList& list) {
  list.Count = 0;
  const TPlayer& opponent = *Game->Players[Id ^ 1];
  TMove cursor{0, 0, dirHorizontal, Id};
  while (NextMove(cursor)) {
    // Once the list is full a line is only kept for a higher score than its last entry,
    // so lines that cannot reach one are not counted to the end.
    const int32_t bar = list.Count < 5 ? -1 : list.Items[4].Score;
    if (bar >= MostStruckByOneLine) break;  // no later line can do better
    const int32_t score = opponent.CountStruckByOpponent(cursor, bar);
    if (score > bar) InsertCandidate(list, score, cursor);
  }
}

void TPlayer::MiniMaxMove(TMove& move) { SearchRoot(move, false); }

void TPlayer::AlphaBetaMove(TMove& move) { SearchRoot(move, true); }

void TPlayer::SearchRoot(TMove& move, bool alphaBeta) {
  StopSearch = false;
  View().BeginThinking();
  TCandidateList list;
  TopCandidates(list);
  View().ShowProgress(SearchProgressUnits);
  const int32_t rootOpponent = Id ^ 1;
  int32_t best = ValueMax;
  for (int32_t i = 0; i < list.Count; ++i) {
    const TMove& candidate = list.Items[i].Move;
    Game->PushState();
    int32_t value = alphaBeta ? MinValueAB(rootOpponent, candidate, 1, ValueMin, best)
                              : MinValue(rootOpponent, candidate, 1);
    if (value < best) {
      best = value;
      move = candidate;
    }
    Game->PopState();
    if (StopSearch) break;
  }
  View().HideProgress();
  View().EndThinking();
}

namespace {

// Plays the node's line on the live game in the order every move uses. False when the
// real field refuses it.
bool PlayNodeLine(const TMove& move) {
  if (!Game->Field->PlaceLine(move, plApply)) return false;
  Game->Field->UpdatePossibleOwnersAround(move);
  Game->Players[0]->RegisterMove(move, true);
  Game->Players[1]->RegisterMove(move, true);
  return true;
}

// A leaf at ply 5 is worth the number of lines the root's opponent has left once its
// line is drawn. Only that number is read, and the line strikes exactly as many of his
// lines as the test mode counts, so the line is tested, never drawn. Its history entry
// (the position before it) was stored by the parent; see StoreLeafEntry.
int32_t LeafValue(int32_t rootOpponent, const TMove& move, int32_t refusedValue) {
  if (!Game->Field->PlaceLine(move, 0)) {
    View().StepProgress(1);
    View().ProcessEvents();
    return refusedValue;
  }
  View().StepProgress(1);
  TPlayer& opponent = *Game->Players[rootOpponent];
  return opponent.RemainingMoves - opponent.RegisterMove(move, false);
}

// Every leaf would push the position of its parent and pop it again unread. One push
// and pop before the parent's first leaf leaves the history (its bytes and
// HistoryCount) exactly as all of them would.
void StoreLeafEntry() {
  Game->PushState();
  Game->PopState();
}

// Lists the candidates of the side to move after the node's line and, when they are
// leaves, stores their common history entry. False when there is no candidate: the
// node is then worth 0 and has finished (popped, its whole share stepped).
bool ListChildren(const TMove& move, int32_t depth, TCandidateList& list) {
  Game->Players[move.Player ^ 1]->TopCandidates(list);
  if (list.Count == 0) {
    Game->PopState();
    View().StepProgress(Power5[5 - depth]);
    return false;
  }
  if (depth + 1 >= 5) StoreLeafEntry();
  return true;
}

// Closes a node that searched n children without a cut-off.
int32_t FinishNode(int32_t depth, int32_t n, int32_t value) {
  Game->PopState();
  if (n < 5) View().StepProgress(Power5[5 - depth] - n * Power5[4 - depth]);
  View().ProcessEvents();
  return value;
}

// Closes a node cut off after its i-th child (counted from 1).
int32_t CutOff(int32_t depth, int32_t i, int32_t bound) {
  Game->PopState();
  View().StepProgress(Power5[5 - depth] - i * Power5[4 - depth]);
  return bound;
}

}  // namespace

int32_t MinValue(int32_t rootOpponent, const TMove& move, int32_t depth) {
  if (depth >= 5) return LeafValue(rootOpponent, move, ValueMax);
  Game->PushState();
  int32_t value = ValueMax;
  TCandidateList list;
  if (PlayNodeLine(move)) {
    if (!ListChildren(move, depth, list)) return 0;
    for (int32_t i = 0; i < list.Count; ++i) {
      value = std::min(value, MaxValue(rootOpponent, list.Items[i].Move, depth + 1));
      if (StopSearch) break;
    }
  }
  return FinishNode(depth, list.Count, value);
}

int32_t MaxValue(int32_t rootOpponent, const TMove& move, int32_t depth) {
  if (depth >= 5) return LeafValue(rootOpponent, move, ValueMin);
  Game->PushState();
  int32_t value = ValueMin;
  TCandidateList list;
  if (PlayNodeLine(move)) {
    if (!ListChildren(move, depth, list)) return 0;
    for (int32_t i = 0; i < list.Count; ++i) {
      value = std::max(value, MinValue(rootOpponent, list.Items[i].Move, depth + 1));
      if (StopSearch) break;
    }
  }
  return FinishNode(depth, list.Count, value);
}

int32_t MinValueAB(int32_t rootOpponent, const TMove& move, int32_t depth, int32_t alpha, int32_t beta) {
  if (depth >= 5) return LeafValue(rootOpponent, move, ValueMax);
  Game->PushState();
  int32_t value = ValueMax;
  TCandidateList list;
  if (PlayNodeLine(move)) {
    if (!ListChildren(move, depth, list)) return 0;
    value = beta;
    for (int32_t i = 0; i < list.Count; ++i) {
      value = std::min(value, MaxValueAB(rootOpponent, list.Items[i].Move, depth + 1, alpha, value));
      if (value < alpha) return CutOff(depth, i + 1, alpha);
      if (StopSearch) break;
    }
  }
  return FinishNode(depth, list.Count, value);
}

int32_t MaxValueAB(int32_t rootOpponent, const TMove& move, int32_t depth, int32_t alpha, int32_t beta) {
  if (depth >= 5) return LeafValue(rootOpponent, move, ValueMin);
  Game->PushState();
  int32_t value = ValueMin;
  TCandidateList list;
  if (PlayNodeLine(move)) {
    if (!ListChildren(move, depth, list)) return 0;
    value = alpha;
    for (int32_t i = 0; i < list.Count; ++i) {
      value = std::max(value, MinValueAB(rootOpponent, list.Items[i].Move, depth + 1, value, beta));
      if (value > beta) return CutOff(depth, i + 1, beta);
      if (StopSearch) break;
    }
  }
  return FinishNode(depth, list.Count, value);
}
