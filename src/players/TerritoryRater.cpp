#include "players/TerritoryRater.h"

#include <algorithm>
#include <array>
#include <bit>

#include "board/Tables.h"
#include "players/Player.h"

namespace {

// The 7 x 7 block of points around a line that its rating counts.
constexpr int32_t Reach = 3;
constexpr int32_t Side = 2 * Reach + 1;

// How far a changed grid point reaches. Whether the field accepts a line depends on the
// points within one step of its centre (its own three and, for a diagonal, the four
// beside its centre). A rating reads the owners and possible owners of its 7 x 7 block
// and the accepted lines through those points, whose centres lie one step further out.
constexpr int32_t AcceptanceReach = 1;
constexpr int32_t RatingReach = Reach + 1 + AcceptanceReach;

bool SameLinesAndOwner(const TGridPoint& a, const TGridPoint& b) {
  return a.Owner == b.Owner && a.Lines == b.Lines && a.FreeLines == b.FreeLines;
}

}  // namespace

void TTerritoryRater::Follow(TField& field) {
  if (field.Width != Width || field.Height != Height) {
    SurveyAll(field);
    return;
  }
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) {
      const TGridPoint& was = Seen[size_t(x + y * Width)];
      const TGridPoint& now = field.Points[size_t(x + y * Width)];
      if (was == now) continue;
      if (SameLinesAndOwner(was, now)) {
        // Only the possible owner moved, which only the ratings of the block read.
        MarkAround(Known, x, y, Reach, 4, 0);
        continue;
      }
      MarkAround(Stale, x, y, AcceptanceReach, 1, 1);
      MarkAround(Known, x, y, RatingReach, 4, 0);
    }
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) {
      if (!Stale[size_t(x + y * Width)]) continue;
      Stale[size_t(x + y * Width)] = 0;
      for (int32_t p = 0; p < 2; ++p)
        for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) Retest(field, p, x, y, d);
    }
  Seen = field.Points;
}

void TTerritoryRater::SurveyAll(TField& field) {
  Width = field.Width;
  Height = field.Height;
  Seen = field.Points;
  Gains.assign(size_t(field.Count) * 4, 0);
  Known.assign(size_t(field.Count) * 4, 0);
  Stale.assign(size_t(field.Count), 0);
  for (int32_t p = 0; p < 2; ++p) {
    Passes[p].assign(size_t(field.Count) * 4, 0);
    Through[p].assign(size_t(field.Count), 0);
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = 0; x < Width; ++x)
        for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) Retest(field, p, x, y, d);
  }
}

void TTerritoryRater::Retest(TField& field, int32_t player, int32_t x, int32_t y, int32_t direction) {
  const TMove line{x, y, direction, player};
  const uint8_t passes = field.PlaceLine(line, 0) ? 1 : 0;  // without plApply it only tests
  uint8_t& noted = Passes[player][size_t(IndexOf(x, y, direction))];
  if (noted == passes) return;
  noted = passes;
  const int32_t share = passes ? 1 : -1;
  for (const TGridXY& end : LineEnds(line)) Through[player][size_t(end.X + end.Y * Width)] += share;
  Through[player][size_t(x + y * Width)] += share;
}

void TTerritoryRater::MarkAround(std::vector<uint8_t>& map, int32_t x, int32_t y, int32_t reach, int32_t perPoint,
                                 uint8_t value) {
  const int32_t x0 = std::max(x - reach, 0), x1 = std::min(x + reach, Width - 1);
  for (int32_t row = std::max(y - reach, 0); row <= std::min(y + reach, Height - 1); ++row)
    std::fill_n(map.begin() + (x0 + row * Width) * perPoint, (x1 - x0 + 1) * perPoint, value);
}

int32_t TTerritoryRater::IndexOf(int32_t x, int32_t y, int32_t direction) const {
  return (x + y * Width) * 4 + std::countr_zero(unsigned(direction));
}

bool TTerritoryRater::Accepted(int32_t player, int32_t x, int32_t y, int32_t direction) const {
  return unsigned(x) < unsigned(Width) && unsigned(y) < unsigned(Height) &&
         Passes[player][size_t(IndexOf(x, y, direction))];
}

int32_t TTerritoryRater::Gain(const TPlayer& rated, TField& field, const TMove& line) {
  if (!IsDirection(line.Direction) || line.Player != Player || !Accepted(Player, line.X, line.Y, line.Direction)) {
    return rated.TerritoryGain(field, line);
  }
  const size_t i = size_t(IndexOf(line.X, line.Y, line.Direction));
  if (!Known[i]) {
    Gains[i] = Rate(field, line);
    Known[i] = 1;
  }
  return Gains[i];
}

int32_t TTerritoryRater::Rate(const TField& field, const TMove& line) const {
  const int32_t opponent = Player ^ 1;
  // Accepted lines through each point of the block that the line takes away, by player.
  int32_t lost[2][Side * Side] = {};
  const int32_t x0 = line.X - Reach, y0 = line.Y - Reach;
  auto loseLine = [&](int32_t p, int32_t x, int32_t y, int32_t d) {
    if (!Accepted(p, x, y, d)) return;
    const TMove gone{x, y, d, p};
    ++lost[p][(x - x0) + (y - y0) * Side];
    for (const TGridXY& end : LineEnds(gone)) ++lost[p][(end.X - x0) + (end.Y - y0) * Side];
  };
  const TNeighbourBlock& block = LineNeighbours[line.Direction];
  for (int i = 0; i < block.Count; ++i) {
    const TNeighbourEntry& e = block.Entries[i];
    loseLine(opponent, line.X + e.DX, line.Y + e.DY, e.Direction);
    if (i < 3) loseLine(Player, line.X + e.DX, line.Y + e.DY, e.Direction);
  }
  const std::array<TGridXY, 2> ends = LineEnds(line);
  int32_t gain = 0;
  for (int32_t y = std::max(y0, 0); y <= std::min(line.Y + Reach, Height - 1); ++y)
    for (int32_t x = std::max(x0, 0); x <= std::min(line.X + Reach, Width - 1); ++x) {
      // The line's own points are the player's now and never count.
      if ((x == line.X && y == line.Y) || (x == ends[0].X && y == ends[0].Y) || (x == ends[1].X && y == ends[1].Y))
        continue;
      const TGridPoint& point = field.Points[size_t(x + y * Width)];
      if (point.PossibleOwner != ownFree) continue;
      const int32_t k = (x - x0) + (y - y0) * Side, at = x + y * Width;
      auto canOwn = [&](int32_t p) {
        if (point.Owner == p) return true;
        return point.Owner == ownFree && Through[p][size_t(at)] - lost[p][k] > 0;
      };
      const bool mine = canOwn(Player), theirs = canOwn(opponent);
      if (mine && !theirs) ++gain;
      if (theirs && !mine) --gain;
    }
  return gain;
}
