#pragma once
// The grid points of a board and the one rule of the game: whether a line may be drawn.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vexa {

class TRaster;

// Direction bits; a set of directions is their bitwise or.
enum : int32_t {
  dirHorizontal = 1,  // left to right
  dirVertical = 2,    // top to bottom
  dirRising = 4,      // lower left to upper right
  dirFalling = 8,     // upper left to lower right
};

// PlaceLine flags.
enum : uint8_t {
  plApply = 1,          // draw the line when every test passes
  plIgnoreOverlap = 2,  // leave out the same-direction overlap test at the end points
};

// Owner and PossibleOwner codes besides the player indices 0 and 1.
enum : int32_t {
  ownNoPoint = -2,  // Owner: there is no grid point here
  ownFree = -1,     // Owner: nobody's line runs here; PossibleOwner: both can still claim it
  ownNeither = 2,   // PossibleOwner: neither player can claim it any more
};

// One line, named by its centre grid point. All zero is no line.
struct TMove {
  int32_t X;
  int32_t Y;
  int32_t Direction;
  int32_t Player;
};

// A grid point by its position.
struct TGridXY {
  int32_t X;
  int32_t Y;
  bool operator==(const TGridXY&) const = default;
};

// The state of one grid point. Whole arrays of these are copied as raw bytes.
struct TGridPoint {
  int32_t Owner;          // -2 no grid point, -1 free, 0 or 1 the player whose line runs here
  int32_t PossibleOwner;  // -1 both can claim it, 0 or 1 only that player, 2 neither
  int32_t Lines;          // directions of the lines centred here that are drawn (or struck)
  int32_t FreeLines;      // directions of the lines centred here that are still open
};

static_assert(sizeof(TMove) == 16 && alignof(TMove) == 4, "TMove is four packed int32");
static_assert(offsetof(TMove, Y) == 4 && offsetof(TMove, Direction) == 8 && offsetof(TMove, Player) == 12);
static_assert(sizeof(TGridPoint) == 16, "TGridPoint is four packed int32");
static_assert(offsetof(TGridPoint, PossibleOwner) == 4 && offsetof(TGridPoint, Lines) == 8 &&
              offsetof(TGridPoint, FreeLines) == 12);

inline bool operator==(const TMove& a, const TMove& b) {
  return a.X == b.X && a.Y == b.Y && a.Direction == b.Direction && a.Player == b.Player;
}
inline bool operator==(const TGridPoint& a, const TGridPoint& b) {
  return a.Owner == b.Owner && a.PossibleOwner == b.PossibleOwner && a.Lines == b.Lines && a.FreeLines == b.FreeLines;
}

inline bool IsDirection(int32_t d) { return d == 1 || d == 2 || d == 4 || d == 8; }

class TField {
public:
  std::vector<TGridPoint> Points;  // row-major: point (X, Y) is element X + Y * Width
  int32_t Width = 0;               // raster width - 1
  int32_t Height = 0;              // raster height - 1
  int32_t Count = 0;               // Width * Height

  explicit TField(const TRaster& raster);

  bool Contains(int32_t x, int32_t y) const { return unsigned(x) < unsigned(Width) && unsigned(y) < unsigned(Height); }
  // Outside the field: Owner -2, Lines -1 (every bit), FreeLines 0; PossibleOwner untouched.
  void GetPoint(int32_t x, int32_t y, TGridPoint& point) const {
    if (Contains(x, y)) {
      point = Points[x + y * Width];
    } else {
      point.Owner = ownNoPoint;
      point.Lines = -1;
      point.FreeLines = 0;
    }
  }
  TGridPoint* PointAt(int32_t x, int32_t y) { return Contains(x, y) ? &Points[x + y * Width] : nullptr; }
  const TGridPoint* PointAt(int32_t x, int32_t y) const { return Contains(x, y) ? &Points[x + y * Width] : nullptr; }
  int32_t DataSize() const { return Count * int32_t(sizeof(TGridPoint)); }
  uint8_t* PointData() { return reinterpret_cast<uint8_t*>(Points.data()); }
  const uint8_t* PointData() const { return reinterpret_cast<const uint8_t*>(Points.data()); }

  // The line of the player with end points a and b, in either order: both must be grid
  // points of the field, two steps apart along a row, a column or a diagonal. Whether
  // the line may be drawn is PlaceLine's question.
  std::optional<TMove> LineBetween(TGridXY a, TGridXY b, int32_t player) const;
  bool PlaceLine(const TMove& move, uint8_t flags);
  bool CanOwn(int32_t player, int32_t x, int32_t y) const;
  void UpdatePossibleOwners();
  void UpdatePossibleOwnersAround(const TMove& move);

private:
  bool LinePasses(const TMove& move, uint8_t flags) const;
  int32_t PossibleOwnerOf(int32_t x, int32_t y) const;
};

}  // namespace vexa
