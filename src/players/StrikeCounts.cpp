/*
 * Caches strike counts in four slots per point, one per direction: Follow clears the Known flags
 * around points whose open lines changed, and Count refills a cleared slot by asking the opponent.
 */
#include "players/StrikeCounts.h"

#include <algorithm>
#include <bit>

#include "players/Player.h"

namespace vexa {

namespace {

// The lines of a block have their centres within this many steps of the line's centre.
constexpr int32_t BlockReach = 2;

int32_t OpenLinesAt(const TGridPoint& point) { return point.FreeLines & ~point.Lines; }

}  // namespace

void TStrikeCounts::Follow(const TPlayer& opponent) {
  const TField& field = opponent.RemainingField;
  if (field.Width != Width || field.Height != Height) {
    Width = field.Width;
    Height = field.Height;
    Counts.assign(size_t(field.Count) * 4, 0);
    Known.assign(size_t(field.Count) * 4, 0);
    Seen = field.Points;
    return;
  }
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x)
      if (OpenLinesAt(Seen[size_t(x + y * Width)]) != OpenLinesAt(field.Points[size_t(x + y * Width)])) Forget(x, y);
  // The loop compares against the old copy, so it is replaced last.
  Seen = field.Points;
}

// The block is clipped at the border: x = 1 at Width 10 clears columns 0 to 3, 16 flags a row.
void TStrikeCounts::Forget(int32_t x, int32_t y) {
  const int32_t x0 = std::max(x - BlockReach, 0), x1 = std::min(x + BlockReach, Width - 1);
  for (int32_t row = std::max(y - BlockReach, 0); row <= std::min(y + BlockReach, Height - 1); ++row)
    std::fill_n(Known.begin() + (x0 + row * Width) * 4, (x1 - x0 + 1) * 4, uint8_t(0));
}

int32_t TStrikeCounts::Count(const TPlayer& opponent, const TMove& line) {
  // Such lines have no slot; the unsigned casts also catch negative coordinates.
  if (!IsDirection(line.Direction) || unsigned(line.X) >= unsigned(Width) || unsigned(line.Y) >= unsigned(Height))
    return opponent.RegisterMoveCount(line);
  // At Width 10, line (3, 2) with direction bit 4 gets slot 23 * 4 + 2 = 94.
  const size_t i = size_t((line.X + line.Y * Width) * 4 + std::countr_zero(unsigned(line.Direction)));
  if (!Known[i]) {
    Counts[i] = opponent.RegisterMoveCount(line);
    Known[i] = 1;
  }
  return Counts[i];
}

}  // namespace vexa
