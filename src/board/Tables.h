#pragma once
// The fixed geometry of lines: for each direction, every line that touches or crosses
// a line of that direction, as offsets from its centre.

#include <array>
#include <span>

#include "board/Fields.h"

namespace vexa {

struct TNeighbourEntry {
  int32_t DX;
  int32_t DY;
  int32_t Direction;
};

struct TNeighbourBlock {
  int32_t Count;
  TNeighbourEntry Entries[36];

  std::span<const TNeighbourEntry> Lines() const { return {Entries, size_t(Count)}; }
};

// Indexed by the direction bit 1 to 8; indices 0, 3, 5, 6, 7 hold empty blocks.
// Entries 0 to 2 are the line itself and the two lines of its direction centred on its
// end points, so their offsets are the line's own three points, centre first.
extern const TNeighbourBlock LineNeighbours[9];

inline void OffsetMove(const TMove& source, const TNeighbourEntry& entry, TMove& target) {
  target = TMove{source.X + entry.DX, source.Y + entry.DY, entry.Direction, source.Player};
}

// Whether two lines share a grid point or cross inside a cell.
bool LinesConflict(const TMove& a, const TMove& b);

// A line's two end points, the first and second as the table gives them.
std::array<TGridXY, 2> LineEnds(const TMove& line);

}  // namespace vexa
