#include "board/Tables.h"

#include <cstdlib>

namespace vexa {

// Entry order: 0 the line, 1 and 2 the same direction on its end points, 3 to 5 the
// other directions on its centre, 6 to 11 the other directions ending on its centre,
// then the lines that share only an end point (and, for a diagonal, the four crossing
// lines), sorted across the line, then along it, then by direction bit.
const TNeighbourBlock LineNeighbours[9] = {
    // 0: no direction
    {0, {}},
    // 1: dirHorizontal
    {32, {{0, 0, 1},  {-1, 0, 1}, {1, 0, 1},  {0, 0, 2},  {0, 0, 4},   {0, 0, 8},   {-1, -1, 8}, {0, -1, 2},
          {1, -1, 4}, {-1, 1, 4}, {0, 1, 2},  {1, 1, 8},  {-2, -1, 8}, {-1, -1, 2}, {0, -1, 4},  {0, -1, 8},
          {1, -1, 2}, {2, -1, 4}, {-2, 0, 1}, {-1, 0, 2}, {-1, 0, 4},  {-1, 0, 8},  {1, 0, 2},   {1, 0, 4},
          {1, 0, 8},  {2, 0, 1},  {-2, 1, 4}, {-1, 1, 2}, {0, 1, 4},   {0, 1, 8},   {1, 1, 2},   {2, 1, 8}}},
    // 2: dirVertical
    {32, {{0, 0, 2},  {0, -1, 2}, {0, 1, 2},  {0, 0, 1},  {0, 0, 4},   {0, 0, 8},   {-1, -1, 8}, {-1, 0, 1},
          {1, -1, 4}, {-1, 1, 4}, {1, 0, 1},  {1, 1, 8},  {-1, -2, 8}, {-1, -1, 1}, {-1, 0, 4},  {-1, 0, 8},
          {-1, 1, 1}, {-1, 2, 4}, {0, -2, 2}, {0, -1, 1}, {0, -1, 4},  {0, -1, 8},  {0, 1, 1},   {0, 1, 4},
          {0, 1, 8},  {0, 2, 2},  {1, -2, 4}, {1, -1, 1}, {1, 0, 4},   {1, 0, 8},   {1, 1, 1},   {1, 2, 8}}},
    // 3: no direction
    {0, {}},
    // 4: dirRising
    {36, {{0, 0, 4},  {-1, 1, 4}, {1, -1, 4}, {0, 0, 1},  {0, 0, 2},  {0, 0, 8},  {-1, -1, 8}, {-1, 0, 1}, {0, -1, 2},
          {0, 1, 2},  {1, 0, 1},  {1, 1, 8},  {-2, 0, 8}, {0, -2, 8}, {-2, 1, 1}, {-1, 0, 2},  {-1, 0, 8}, {0, -1, 1},
          {0, -1, 8}, {1, -2, 2}, {-2, 2, 4}, {-1, 1, 1}, {-1, 1, 2}, {-1, 1, 8}, {1, -1, 1},  {1, -1, 2}, {1, -1, 8},
          {2, -2, 4}, {-1, 2, 2}, {0, 1, 1},  {0, 1, 8},  {1, 0, 2},  {1, 0, 8},  {2, -1, 1},  {0, 2, 8},  {2, 0, 8}}},
    // 5: no direction
    {0, {}},
    // 6: no direction
    {0, {}},
    // 7: no direction
    {0, {}},
    // 8: dirFalling
    {36,
     {{0, 0, 8},  {-1, -1, 8}, {1, 1, 8},   {0, 0, 1},   {0, 0, 2},   {0, 0, 4},   {-1, 1, 4}, {-1, 0, 1}, {0, 1, 2},
      {0, -1, 2}, {1, 0, 1},   {1, -1, 4},  {-2, 0, 4},  {0, 2, 4},   {-2, -1, 1}, {-1, 0, 2}, {-1, 0, 4}, {0, 1, 1},
      {0, 1, 4},  {1, 2, 2},   {-2, -2, 8}, {-1, -1, 1}, {-1, -1, 2}, {-1, -1, 4}, {1, 1, 1},  {1, 1, 2},  {1, 1, 4},
      {2, 2, 8},  {-1, -2, 2}, {0, -1, 1},  {0, -1, 4},  {1, 0, 2},   {1, 0, 4},   {2, 1, 1},  {0, -2, 4}, {2, 0, 4}}}};

bool LinesConflict(const TMove& a, const TMove& b) {
  if (a.Direction <= 0) return false;
  const TNeighbourBlock& blockA = LineNeighbours[a.Direction];
  const TNeighbourBlock& blockB = LineNeighbours[b.Direction];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (a.X + blockA.Entries[i].DX == b.X + blockB.Entries[j].DX &&
          a.Y + blockA.Entries[i].DY == b.Y + blockB.Entries[j].DY)
        return true;
  bool crossingPair = (a.Direction == dirRising && b.Direction == dirFalling) ||
                      (a.Direction == dirFalling && b.Direction == dirRising);
  if (!crossingPair) return false;
  // Diagonals of different direction without a common point cross only when their centres
  // are orthogonal neighbours: they then run through the same cell.
  int dx = std::abs(a.X - b.X), dy = std::abs(a.Y - b.Y);
  return dx + dy == 1;
}

std::array<TGridXY, 2> LineEnds(const TMove& line) {
  const TNeighbourBlock& block = LineNeighbours[line.Direction];
  return {TGridXY{line.X + block.Entries[1].DX, line.Y + block.Entries[1].DY},
          TGridXY{line.X + block.Entries[2].DX, line.Y + block.Entries[2].DY}};
}

}  // namespace vexa
