/*
 * Builds the grid points of a board from its squares and decides whether a line may be drawn
 * between them. The constructor works out which directions are open at each point, and from then
 * on PlaceLine and the claim check in CanOwn both rest on the same test, LinePasses. Placing a
 * line rewrites ownership at its own points only, so PossibleOwner elsewhere keeps its earlier
 * value until one of the update methods runs.
 */
#include "board/Fields.h"

#include "board/RasterField.h"
#include "board/Tables.h"

#include <algorithm>
#include <cstdlib>

namespace vexa {

namespace {

// End points of a line: first (index 1) and second (index 2) entries of its block.
inline const TNeighbourEntry& EndPoint(int32_t direction, int index) {
  return LineNeighbours[direction].Entries[index];
}

}  // namespace

TField::TField(const TRaster& raster) : Width(raster.Width - 1), Height(raster.Height - 1), Count(Width * Height) {
  Points.resize(size_t(Count));
  for (int32_t y = 0; y < Height; ++y) {
    for (int32_t x = 0; x < Width; ++x) {
      bool ul = raster.GetSquare(x, y), ur = raster.GetSquare(x + 1, y);
      bool lr = raster.GetSquare(x + 1, y + 1), ll = raster.GetSquare(x, y + 1);
      int32_t free = 0;
      // A straight line runs along cell edges and needs a square beside each half; a diagonal
      // needs both cells it crosses. With squares only at ul and lr, free becomes 1 | 2 | 8 = 11.
      if ((ul || ll) && (ur || lr)) free |= dirHorizontal;
      if ((ul || ur) && (ll || lr)) free |= dirVertical;
      if (ur && ll) free |= dirRising;
      if (ul && lr) free |= dirFalling;
      // A hand-made file may put squares on the outer ring of cells; a line there would
      // reach past the last grid point and could never be drawn, so it is not open.
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
        if (!(free & d)) continue;
        for (int e = 1; e <= 2; ++e)
          if (!Contains(x + EndPoint(d, e).DX, y + EndPoint(d, e).DY)) free &= ~d;
      }
      int32_t owner = (ul || ur || lr || ll) ? ownFree : ownNoPoint;
      Points[x + y * Width] = TGridPoint{owner, owner, 0, free};
    }
  }
}

bool TField::LinePasses(const TMove& m, uint8_t flags) const {
  if (!Contains(m.X, m.Y)) return false;
  const TGridPoint& c = Points[m.X + m.Y * Width];
  if (!(c.FreeLines & m.Direction)) return false;
  // Has to precede the table lookup: a mask of several bits, such as 3, can pass the FreeLines
  // test above.
  if (!IsDirection(m.Direction)) return false;
  const TNeighbourEntry& first = EndPoint(m.Direction, 1);
  const TNeighbourEntry& second = EndPoint(m.Direction, 2);
  int32_t x1 = m.X + first.DX, y1 = m.Y + first.DY;
  int32_t x2 = m.X + second.DX, y2 = m.Y + second.DY;
  if (!Contains(x1, y1) || !Contains(x2, y2)) return false;
  const TGridPoint& e1 = Points[x1 + y1 * Width];
  const TGridPoint& e2 = Points[x2 + y2 * Width];
  auto ownerAllows = [&](int32_t owner) { return owner == ownFree || owner == m.Player; };
  if (!ownerAllows(c.Owner) || !ownerAllows(e1.Owner) || !ownerAllows(e2.Owner)) return false;
  if (c.Lines & m.Direction) return false;
  // Horizontal lines centred at (3, 2) and (4, 2) would share the stretch from 3 to 4; with
  // centres two apart they only touch.
  if (!(flags & plIgnoreOverlap) && ((e1.Lines & m.Direction) || (e2.Lines & m.Direction))) return false;
  if (m.Direction == dirRising || m.Direction == dirFalling) {
    // An opponent's diagonal through one of the two cells this line crosses.
    int32_t other = m.Direction == dirRising ? dirFalling : dirRising;
    // Such a diagonal is centred on one of the four direct neighbours, whichever way this line
    // runs. Outside the field GetPoint sets every bit of Lines, but its negative owner rules the
    // point out.
    static const int32_t nx[4] = {-1, 0, 1, 0}, ny[4] = {0, -1, 0, 1};
    for (int i = 0; i < 4; ++i) {
      TGridPoint n{};
      GetPoint(m.X + nx[i], m.Y + ny[i], n);
      if (n.Owner >= 0 && n.Owner != m.Player && (n.Lines & other)) return false;
    }
  }
  return true;
}

std::optional<TMove> TField::LineBetween(TGridXY a, TGridXY b, int32_t player) const {
  for (const TGridXY& p : {a, b})
    if (!Contains(p.X, p.Y) || Points[p.X + p.Y * Width].Owner == ownNoPoint) return std::nullopt;
  const int32_t dx = b.X - a.X, dy = b.Y - a.Y;
  int32_t direction = 0;
  // Y grows downwards, so opposite signs mean rising: (2, 5) to (4, 3) gives dx * dy = -4 and the
  // centre (3, 4).
  if (std::abs(dx) + std::abs(dy) == 2 && (dx == 0 || dy == 0)) direction = dx != 0 ? dirHorizontal : dirVertical;
  else if (std::abs(dx) == 2 && std::abs(dy) == 2) direction = dx * dy < 0 ? dirRising : dirFalling;
  if (direction == 0) return std::nullopt;
  return TMove{(a.X + b.X) / 2, (a.Y + b.Y) / 2, direction, player};
}

bool TField::PlaceLine(const TMove& m, uint8_t flags) {
  if (!LinePasses(m, flags)) return false;
  // Without plApply the call is a pure test. The end points written below are known to be inside
  // the field and free or already the player's.
  if (flags & plApply) {
    TGridPoint& c = Points[m.X + m.Y * Width];
    c.Lines |= m.Direction;
    c.FreeLines &= ~m.Direction;
    for (int e = 0; e <= 2; ++e) {
      const TNeighbourEntry& p = EndPoint(m.Direction, e);
      TGridPoint& point = Points[(m.X + p.DX) + (m.Y + p.DY) * Width];
      point.Owner = m.Player;
      point.PossibleOwner = m.Player;
    }
  }
  return true;
}

// The point must lie inside the field, as it is indexed unchecked.
bool TField::CanOwn(int32_t player, int32_t x, int32_t y) const {
  const TGridPoint& p = Points[x + y * Width];
  if (p.Owner == player) return true;
  if (p.Owner != ownFree) return false;
  const TNeighbourBlock& through = LineNeighbours[dirHorizontal];  // entries 0-11: the lines through a point
  const TMove origin{x, y, dirHorizontal, player};
  for (int i = 0; i < 12; ++i) {
    TMove line;
    OffsetMove(origin, through.Entries[i], line);
    if (LinePasses(line, 0)) return true;
  }
  return false;
}

int32_t TField::PossibleOwnerOf(int32_t x, int32_t y) const {
  bool a0 = CanOwn(0, x, y), a1 = CanOwn(1, x, y);
  if (a0 && a1) return ownFree;
  if (a0) return 0;
  if (a1) return 1;
  // Also the result where there is no grid point, as CanOwn refuses both players there.
  return ownNeither;
}

void TField::UpdatePossibleOwners() {
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) Points[x + y * Width].PossibleOwner = PossibleOwnerOf(x, y);
}

void TField::UpdatePossibleOwnersAround(const TMove& move) {
  // A line changes points up to 1 step from its centre, and another line through such a point
  // reaches 2 further: a horizontal line at (5, 5) can cost the opponent (8, 5). Writing in place
  // is fine because PossibleOwnerOf never reads PossibleOwner.
  int32_t x0 = std::max(move.X - 3, 0), x1 = std::min(move.X + 3, Width - 1);
  int32_t y0 = std::max(move.Y - 3, 0), y1 = std::min(move.Y + 3, Height - 1);
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) Points[x + y * Width].PossibleOwner = PossibleOwnerOf(x, y);
}

}  // namespace vexa
