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

// Entries 0 to 11 of the horizontal block are the twelve lines through a point.
constexpr int LinesThroughPoint = 12;

}  // namespace

TTerritoryRater::TTerritoryRater(TField& field, const TPlayer& player)
    : Field(field), Rated(player), Player(player.Id) {
  for (int32_t p = 0; p < 2; ++p) {
    Passes[p].assign(size_t(field.Count) * 4, 0);
    Through[p].assign(size_t(field.Count), 0);
    for (int32_t y = 0; y < field.Height; ++y)
      for (int32_t x = 0; x < field.Width; ++x)
        for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
          if (!field.PlaceLine(TMove{x, y, d, p}, 0)) continue;  // without plApply it only tests
          Passes[p][size_t(IndexOf(x, y, d))] = 1;
          for (const TGridXY& end : LineEnds(TMove{x, y, d, p})) ++Through[p][size_t(end.X + end.Y * field.Width)];
          ++Through[p][size_t(x + y * field.Width)];
        }
  }
}

int32_t TTerritoryRater::IndexOf(int32_t x, int32_t y, int32_t direction) const {
  return (x + y * Field.Width) * 4 + std::countr_zero(unsigned(direction));
}

bool TTerritoryRater::Accepted(int32_t player, int32_t x, int32_t y, int32_t direction) const {
  return Field.Contains(x, y) && Passes[player][size_t(IndexOf(x, y, direction))];
}

int32_t TTerritoryRater::Gain(const TMove& line) const {
  if (!IsDirection(line.Direction) || !Accepted(Player, line.X, line.Y, line.Direction)) {
    return Rated.TerritoryGain(Field, line);
  }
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
  for (int32_t y = std::max(y0, 0); y <= std::min(line.Y + Reach, Field.Height - 1); ++y)
    for (int32_t x = std::max(x0, 0); x <= std::min(line.X + Reach, Field.Width - 1); ++x) {
      // The line's own points are the player's now and never count.
      if ((x == line.X && y == line.Y) || (x == ends[0].X && y == ends[0].Y) || (x == ends[1].X && y == ends[1].Y))
        continue;
      const TGridPoint& point = Field.Points[size_t(x + y * Field.Width)];
      if (point.PossibleOwner != ownFree) continue;
      const int32_t k = (x - x0) + (y - y0) * Side, at = x + y * Field.Width;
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
