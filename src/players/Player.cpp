#include "players/Player.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "board/RasterField.h"
#include "board/Tables.h"
#include "game/Game.h"

namespace vexa {

namespace {

// A line touches or crosses at most the 36 lines of a diagonal's block.
constexpr int32_t MostStruckByOneLine = 36;

// What PlaceLine with plApply | plIgnoreOverlap does to an open line of a remaining field,
// without testing again what the caller's look-up has just found: the line is open.
void StrikeOpenLine(TField& field, int32_t x, int32_t y, int32_t direction, int32_t player) {
  TGridPoint& centre = field.Points[size_t(x + y * field.Width)];
  centre.Lines |= direction;
  centre.FreeLines &= ~direction;
  const TNeighbourEntry* ends = LineNeighbours[direction].Entries;  // centre, then the two end points
  for (int i = 0; i <= 2; ++i) {
    TGridPoint& point = field.Points[size_t((x + ends[i].DX) + (y + ends[i].DY) * field.Width)];
    point.Owner = player;
    point.PossibleOwner = player;
  }
}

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
    : Id(id),
      RemainingField(raster),
      RemainingMoves(CountFreeLines(RemainingField)),
      Human(human),
      Level(level),
      Name(name),
      Territory(id) {}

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
    for (const TNeighbourEntry& entry : block.Lines()) {
      OffsetMove(own, entry, line);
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
  for (const TNeighbourEntry& e : block.Lines()) {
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

// The same look-up as CountStruckByOpponent finds the lines to strike.
int32_t TPlayer::StrikeByOpponent(const TMove& move) {
  const TNeighbourBlock& block = LineNeighbours[move.Direction];
  TField& field = RemainingField;
  int32_t count = 0;
  for (const TNeighbourEntry& e : block.Lines()) {
    const int32_t x = move.X + e.DX, y = move.Y + e.DY;
    if (!field.Contains(x, y)) continue;
    const TGridPoint& p = field.Points[x + y * field.Width];
    if (!(p.FreeLines & ~p.Lines & e.Direction)) continue;
    StrikeOpenLine(field, x, y, e.Direction, Id);
    ++count;
  }
  RemainingMoves -= count;
  return count;
}

int32_t TPlayer::RegisterMove(const TMove& move, bool apply) {
  if (move.Player != Id && IsDirection(move.Direction))
    return apply ? StrikeByOpponent(move) : CountStruckByOpponent(move);
  return RegisterMoveByRule(move, apply);
}

bool NextMove(const TField& field, TMove& move) {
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

std::optional<TMove> TPlayer::ChooseMove(TGame& game) {
  switch (Level) {
    case 0: return RandomMove(game);
    case 1: return DefensiveMove(game);
    case 2: return OffensiveMove(game);
    case 3: return BalancedMove(game);
    case 4: return MiniMaxMove(game);
    case 5: return AlphaBetaMove(game);
    default: return Chooser ? Chooser->ChooseMove(game, *this) : std::nullopt;
  }
}

std::optional<TMove> TPlayer::RandomMove(TGame& game) {
  std::vector<TMove> lines;
  lines.reserve(32);
  TMove cursor{0, 0, dirHorizontal, Id};
  while (NextMove(RemainingField, cursor)) lines.push_back(cursor);
  if (lines.empty()) return std::nullopt;
  return lines[size_t(game.Generator.Next(int32_t(lines.size())))];
}

int32_t TPlayer::GreedyScore(TGame& game, int32_t level, const TMove& line) const {
  switch (level) {
    case 1: return TerritoryGain(*game.Field, line);
    case 2: return game.Players[Id ^ 1]->RegisterMove(line, false);
    default: return 4 * TerritoryGain(*game.Field, line) + game.Players[Id ^ 1]->RegisterMove(line, false);
  }
}

// One of the open lines with the highest score of the strength, each equally likely.
std::optional<TMove> TPlayer::BestScoredMove(TGame& game, int32_t level) {
  std::vector<TMove> best;
  best.reserve(8);
  int32_t bestScore = INT32_MIN;
  const TPlayer& opponent = *game.Players[Id ^ 1];
  if (level != 2) Territory.Follow(*game.Field);
  if (level != 1) Strikes.Follow(opponent);
  TMove cursor{0, 0, dirHorizontal, Id};
  while (NextMove(RemainingField, cursor)) {
    // GreedyScore, with the territory rated for all lines at once.
    const int32_t struck = level == 1 ? 0 : Strikes.Count(opponent, cursor);
    const int32_t gain = level == 2 ? 0 : Territory.Gain(*this, *game.Field, cursor);
    const int32_t s = level == 2 ? struck : level == 1 ? gain : 4 * gain + struck;
    if (best.empty() || s > bestScore) {
      bestScore = s;
      best.clear();
      best.push_back(cursor);
    } else if (s == bestScore) {
      best.push_back(cursor);
    }
  }
  if (best.empty()) return std::nullopt;
  return best[size_t(game.Generator.Next(int32_t(best.size())))];
}

std::optional<TMove> TPlayer::DefensiveMove(TGame& game) { return BestScoredMove(game, 1); }

std::optional<TMove> TPlayer::OffensiveMove(TGame& game) { return BestScoredMove(game, 2); }

std::optional<TMove> TPlayer::BalancedMove(TGame& game) { return BestScoredMove(game, 3); }

int32_t TPlayer::TerritoryGain(TField& field, const TMove& move) const {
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
      if (field.Points[x + y * field.Width].PossibleOwner != ownFree) continue;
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
// The candidates of the look-ahead

void InsertCandidate(TCandidateList& list, int32_t score, const TMove& move) {
  int32_t at;
  if (list.Count < SearchWidth) {
    at = list.Count++;
  } else if (score > list.Items[SearchWidth - 1].Score) {
    at = SearchWidth - 1;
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

void TPlayer::TopCandidates(const TPlayer& opponent, TCandidateList& list) const {
  list.Count = 0;
  TMove cursor{0, 0, dirHorizontal, Id};
  while (NextMove(RemainingField, cursor)) {
    // Once the list is full a line is only kept for a higher score than its last entry,
    // so lines that cannot reach one are not counted to the end.
    const int32_t bar = list.Count < SearchWidth ? -1 : list.Items[SearchWidth - 1].Score;
    if (bar >= MostStruckByOneLine) break;  // no later line can do better
    const int32_t score = opponent.CountStruckByOpponent(cursor, bar);
    if (score > bar) InsertCandidate(list, score, cursor);
  }
}

std::optional<TMove> TPlayer::MiniMaxMove(TGame& game) {
  TSearchContext context(game, Candidates);
  const TSearchResult result = LookAhead(context, *this, false);
  if (!result.Found) return std::nullopt;
  return result.Line;
}

std::optional<TMove> TPlayer::AlphaBetaMove(TGame& game) {
  TSearchContext context(game, Candidates);
  const TSearchResult result = LookAhead(context, *this, true);
  if (!result.Found) return std::nullopt;
  return result.Line;
}

}  // namespace vexa
