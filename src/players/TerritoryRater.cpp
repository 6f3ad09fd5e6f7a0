#include "players/TerritoryRater.h"

#include <algorithm>
#include <bit>

#include "board/Tables.h"
#include "players/Player.h"

namespace vexa {

namespace {

// The 7 x 7 block of points around a line that its rating counts.
constexpr int32_t Reach = 3;
constexpr int32_t Side = 2 * Reach + 1;

// Whether the field accepts a line depends on the grid points within one step of its
// centre: its own three and, for a diagonal, the four beside its centre.
constexpr int32_t AcceptanceReach = 1;

bool SameLinesAndOwner(const TGridPoint& a, const TGridPoint& b) {
  return a.Owner == b.Owner && a.Lines == b.Lines && a.FreeLines == b.FreeLines;
}

// The three points of a line, centre first: entries 0 to 2 of its block.
const TNeighbourEntry* PointsOf(int32_t direction) { return LineNeighbours[direction].Entries; }

}  // namespace

// A rating reads the owners and possible owners of the points of its 7 x 7 block, how
// many accepted lines run through them, and whether the lines of its own block (each
// through one of those points) are accepted. So a changed owner, and a line accepted or
// refused since, change only the ratings of lines centred within Reach of its points.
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
      if (was.Owner != now.Owner || was.PossibleOwner != now.PossibleOwner) MarkAround(Known, x, y, Reach, 4, 0);
      if (!SameLinesAndOwner(was, now)) MarkAround(Stale, x, y, AcceptanceReach, 1, 1);
    }
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) {
      if (!Stale[size_t(x + y * Width)]) continue;
      Stale[size_t(x + y * Width)] = 0;
      for (int32_t p = 0; p < 2; ++p)
        for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1)
          if (Retest(field, p, x, y, d)) {
            for (int i = 0; i < 3; ++i) MarkAround(Known, x + PointsOf(d)[i].DX, y + PointsOf(d)[i].DY, Reach, 4, 0);
          }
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
  MakeShapes();
  for (int32_t p = 0; p < 2; ++p) {
    Passes[p].assign(size_t(field.Count) * 4, 0);
    Through[p].assign(size_t(field.Count), 0);
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = 0; x < Width; ++x)
        for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) Retest(field, p, x, y, d);
  }
}

bool TTerritoryRater::Retest(TField& field, int32_t player, int32_t x, int32_t y, int32_t direction) {
  const uint8_t passes = field.PlaceLine(TMove{x, y, direction, player}, 0) ? 1 : 0;  // without plApply it only tests
  uint8_t& noted = Passes[player][size_t(IndexOf(x, y, direction))];
  if (noted == passes) return false;
  noted = passes;
  const int32_t share = passes ? 1 : -1;
  for (int i = 0; i < 3; ++i)
    Through[player][size_t(x + PointsOf(direction)[i].DX + (y + PointsOf(direction)[i].DY) * Width)] += share;
  return true;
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

void TTerritoryRater::MakeShapes() {
  auto cell = [](int32_t dx, int32_t dy) { return (dx + Reach) + (dy + Reach) * Side; };
  for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
    TBlockShape& shape = Shapes[d];
    const TNeighbourBlock& block = LineNeighbours[d];
    shape.Count = block.Count;
    for (int32_t i = 0; i < block.Count; ++i) {
      const TNeighbourEntry& e = block.Entries[i];
      TBlockLine& line = shape.Lines[i];
      line = TBlockLine{e.DX, e.DY, e.Direction, IndexOf(e.DX, e.DY, e.Direction), {}};
      for (int k = 0; k < 3; ++k)
        line.Cells[k] = cell(e.DX + PointsOf(e.Direction)[k].DX, e.DY + PointsOf(e.Direction)[k].DY);
    }
    for (int k = 0; k < 3; ++k) shape.OwnCells[k] = cell(PointsOf(d)[k].DX, PointsOf(d)[k].DY);
  }
}

void TTerritoryRater::CountLost(int32_t player, const TMove& line, const TBlockShape& shape, int32_t count,
                                uint8_t* lost) const {
  // Away from the border every line of the block lies inside the field.
  const bool inside = line.X >= 2 && line.Y >= 2 && line.X < Width - 2 && line.Y < Height - 2;
  const uint8_t* passes = Passes[player].data() + IndexOf(line.X, line.Y, dirHorizontal);
  for (int32_t i = 0; i < count; ++i) {
    const TBlockLine& gone = shape.Lines[i];
    const bool accepted =
        inside ? passes[gone.IndexOffset] != 0 : Accepted(player, line.X + gone.DX, line.Y + gone.DY, gone.Direction);
    if (!accepted) continue;
    ++lost[gone.Cells[0]];
    ++lost[gone.Cells[1]];
    ++lost[gone.Cells[2]];
  }
}

int32_t TTerritoryRater::Rate(const TField& field, const TMove& line) const {
  const int32_t opponent = Player ^ 1;
  const TBlockShape& shape = Shapes[line.Direction];
  // Accepted lines through each point of the block that the line takes away: every one
  // of the opponent's, and of the player's the line and the two it would overlap.
  uint8_t mineLost[Side * Side] = {}, theirLost[Side * Side] = {};
  CountLost(opponent, line, shape, shape.Count, theirLost);
  CountLost(Player, line, shape, 3, mineLost);
  // The line's own points are the player's now and never count.
  bool own[Side * Side] = {};
  for (int32_t k : shape.OwnCells) own[k] = true;
  const int32_t* mineThrough = Through[Player].data();
  const int32_t* theirThrough = Through[opponent].data();
  const int32_t x0 = line.X - Reach, y0 = line.Y - Reach;
  int32_t gain = 0;
  for (int32_t y = std::max(y0, 0); y <= std::min(line.Y + Reach, Height - 1); ++y)
    for (int32_t x = std::max(x0, 0); x <= std::min(line.X + Reach, Width - 1); ++x) {
      const int32_t k = (x - x0) + (y - y0) * Side, at = x + y * Width;
      const TGridPoint& point = field.Points[size_t(at)];
      if (point.PossibleOwner != ownFree || own[k]) continue;
      const bool free = point.Owner == ownFree;
      const bool mine = point.Owner == Player || (free && mineThrough[at] > mineLost[k]);
      const bool theirs = point.Owner == opponent || (free && theirThrough[at] > theirLost[k]);
      gain += int32_t(mine && !theirs) - int32_t(theirs && !mine);
    }
  return gain;
}

}  // namespace vexa
