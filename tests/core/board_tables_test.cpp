// The line tables checked against geometry worked out here from the direction steps alone:
// a line is its centre plus and minus one step, and two diagonals of different direction
// cross when they run through the same cell.

#include "board/Tables.h"

#include <gtest/gtest.h>

#include "line_steps.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>
#include <vector>

namespace vexa {

namespace {

using namespace line_steps;

bool IsDiagonal(int32_t direction) { return direction == dirRising || direction == dirFalling; }

using TPoint = std::pair<int32_t, int32_t>;
using TLine = std::tuple<int32_t, int32_t, int32_t>;  // centre X, centre Y, direction

// First end point, centre, second end point.
std::vector<TPoint> PointsOf(const TLine& line) {
  auto [x, y, d] = line;
  TStep s = StepOf(d);
  return {{x - s.X, y - s.Y}, {x, y}, {x + s.X, y + s.Y}};
}

// A diagonal segment crosses one cell, named here by its upper left corner.
std::set<TPoint> CellsCrossedBy(const TLine& line) {
  std::set<TPoint> cells;
  if (!IsDiagonal(std::get<2>(line))) return cells;
  std::vector<TPoint> p = PointsOf(line);
  for (int i = 0; i < 2; ++i)
    cells.insert({std::min(p[i].first, p[i + 1].first), std::min(p[i].second, p[i + 1].second)});
  return cells;
}

bool SharePoint(const TLine& a, const TLine& b) {
  for (const TPoint& p : PointsOf(a))
    for (const TPoint& q : PointsOf(b))
      if (p == q) return true;
  return false;
}

bool CrossInCell(const TLine& a, const TLine& b) {
  if (std::get<2>(a) == std::get<2>(b)) return false;
  std::set<TPoint> ca = CellsCrossedBy(a);
  for (const TPoint& c : CellsCrossedBy(b))
    if (ca.count(c)) return true;
  return false;
}

bool GeometricConflict(const TLine& a, const TLine& b) { return SharePoint(a, b) || CrossInCell(a, b); }

// Every line whose centre lies within three steps of the origin: enough to hold every line
// that can touch or cross a line centred there.
std::vector<TLine> LinesNearOrigin() {
  std::vector<TLine> lines;
  for (int32_t y = -3; y <= 3; ++y)
    for (int32_t x = -3; x <= 3; ++x)
      for (int32_t d : Directions) lines.push_back({x, y, d});
  return lines;
}

TLine LineOf(const TNeighbourEntry& e) { return {e.DX, e.DY, e.Direction}; }

TMove MoveOf(const TLine& line, int32_t dx, int32_t dy, int32_t player) {
  return TMove{std::get<0>(line) + dx, std::get<1>(line) + dy, std::get<2>(line), player};
}

// Coordinates across and along a line of the given direction.
int32_t Across(int32_t direction, const TNeighbourEntry& e) {
  switch (direction) {
    case dirHorizontal: return e.DY;
    case dirVertical: return e.DX;
    case dirRising: return e.DX + e.DY;
    default: return e.DX - e.DY;
  }
}
int32_t Along(int32_t direction, const TNeighbourEntry& e) {
  switch (direction) {
    case dirHorizontal: return e.DX;
    case dirVertical: return e.DY;
    case dirRising: return e.DX - e.DY;
    default: return e.DX + e.DY;
  }
}

}  // namespace

TEST(LineNeighboursTest, CountsPerDirectionAndEmptyBlocksBetween) {
  EXPECT_EQ(LineNeighbours[dirHorizontal].Count, 32);
  EXPECT_EQ(LineNeighbours[dirVertical].Count, 32);
  EXPECT_EQ(LineNeighbours[dirRising].Count, 36);
  EXPECT_EQ(LineNeighbours[dirFalling].Count, 36);
  for (int index : {0, 3, 5, 6, 7}) EXPECT_EQ(LineNeighbours[index].Count, 0) << index;
  for (int32_t d : {dirHorizontal, dirVertical})
    for (int i = 32; i < 36; ++i) {
      const TNeighbourEntry& e = LineNeighbours[d].Entries[i];
      EXPECT_TRUE(e.DX == 0 && e.DY == 0 && e.Direction == 0) << d << " entry " << i;
    }
}

// The block of a direction is exactly the set of lines that touch or cross its line,
// each listed once.
TEST(LineNeighboursTest, BlockIsEveryConflictingLineExactlyOnce) {
  for (int32_t d : Directions) {
    const TNeighbourBlock& block = LineNeighbours[d];
    const TLine origin{0, 0, d};
    std::set<TLine> listed;
    for (int i = 0; i < block.Count; ++i) {
      const TLine line = LineOf(block.Entries[i]);
      EXPECT_TRUE(listed.insert(line).second) << "direction " << d << " lists entry " << i << " twice";
      EXPECT_TRUE(GeometricConflict(line, origin)) << "direction " << d << " entry " << i;
    }
    std::set<TLine> expected;
    for (const TLine& line : LinesNearOrigin())
      if (GeometricConflict(line, origin)) expected.insert(line);
    EXPECT_EQ(listed, expected) << "direction " << d;
  }
}

TEST(LineNeighboursTest, FirstThreeEntriesAreTheLinesOwnPoints) {
  for (int32_t d : Directions) {
    const TNeighbourEntry* e = LineNeighbours[d].Entries;
    TStep s = StepOf(d);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e[i].Direction, d) << d;
    EXPECT_EQ(TPoint(e[0].DX, e[0].DY), TPoint(0, 0)) << d;
    EXPECT_EQ(TPoint(e[1].DX, e[1].DY), TPoint(-s.X, -s.Y)) << d;
    EXPECT_EQ(TPoint(e[2].DX, e[2].DY), TPoint(s.X, s.Y)) << d;
  }
}

// Entries 3 to 11 are the nine other lines through the centre; CanOwn reads entries 0 to 11
// of the horizontal block as the twelve lines through a point.
TEST(LineNeighboursTest, EntriesThreeToElevenAreTheOtherLinesThroughTheCentre) {
  for (int32_t d : Directions) {
    const TNeighbourEntry* e = LineNeighbours[d].Entries;
    std::vector<int32_t> centred;
    for (int i = 3; i <= 5; ++i) {
      EXPECT_TRUE(e[i].DX == 0 && e[i].DY == 0) << d << " entry " << i;
      EXPECT_NE(e[i].Direction, d);
      centred.push_back(e[i].Direction);
    }
    EXPECT_TRUE(std::is_sorted(centred.begin(), centred.end())) << d;

    std::set<TLine> ending;
    for (int i = 6; i <= 11; ++i) {
      const TLine line = LineOf(e[i]);
      std::vector<TPoint> p = PointsOf(line);
      EXPECT_NE(e[i].Direction, d) << d << " entry " << i;
      EXPECT_TRUE(p[0] == TPoint(0, 0) || p[2] == TPoint(0, 0)) << d << " entry " << i;
      ending.insert(line);
    }
    EXPECT_EQ(ending.size(), 6u) << d;
  }
  // As a set, entries 0 to 11 of the horizontal block are all lines containing the origin.
  std::set<TLine> through, expected;
  for (int i = 0; i < 12; ++i) through.insert(LineOf(LineNeighbours[dirHorizontal].Entries[i]));
  for (const TLine& line : LinesNearOrigin()) {
    std::vector<TPoint> p = PointsOf(line);
    if (std::find(p.begin(), p.end(), TPoint(0, 0)) != p.end()) expected.insert(line);
  }
  EXPECT_EQ(through, expected);
}

TEST(LineNeighboursTest, RemainingEntriesSortedAcrossThenAlongThenByDirection) {
  for (int32_t d : Directions) {
    const TNeighbourBlock& block = LineNeighbours[d];
    for (int i = 13; i < block.Count; ++i) {
      const TNeighbourEntry& a = block.Entries[i - 1];
      const TNeighbourEntry& b = block.Entries[i];
      auto keyA = std::make_tuple(Across(d, a), Along(d, a), a.Direction);
      auto keyB = std::make_tuple(Across(d, b), Along(d, b), b.Direction);
      EXPECT_LT(keyA, keyB) << "direction " << d << " entries " << i - 1 << ", " << i;
    }
  }
}

TEST(LineNeighboursTest, DiagonalBlocksHoldTheCrossingLinesAtFixedEntries) {
  for (int32_t d : {dirRising, dirFalling}) {
    const TNeighbourBlock& block = LineNeighbours[d];
    const TLine origin{0, 0, d};
    std::set<int> crossingEntries;
    for (int i = 0; i < block.Count; ++i) {
      const TLine line = LineOf(block.Entries[i]);
      if (!SharePoint(line, origin)) {
        EXPECT_TRUE(CrossInCell(line, origin)) << d << " entry " << i;
        crossingEntries.insert(i);
      }
    }
    EXPECT_EQ(crossingEntries, (std::set<int>{16, 18, 30, 32})) << d;
  }
}

// LinesConflict against the geometry for every pair near each other, wherever the second
// line stands, and for the entries of the second line's own block in particular.
TEST(LinesConflictTest, AgreesWithGeometryForAllNearbyPairs) {
  const TPoint shifts[] = {{0, 0}, {4, 4}, {-7, 2}, {0, -1}};
  for (const TPoint& shift : shifts) {
    for (int32_t d : Directions) {
      const TLine origin{0, 0, d};
      const TMove b = MoveOf(origin, shift.first, shift.second, 1);
      for (const TLine& line : LinesNearOrigin()) {
        const TMove a = MoveOf(line, shift.first, shift.second, 1);
        EXPECT_EQ(LinesConflict(a, b), GeometricConflict(line, origin))
            << "A (" << a.X << ", " << a.Y << ", " << a.Direction << ") B (" << b.X << ", " << b.Y << ", "
            << b.Direction << ")";
      }
      const TNeighbourBlock& block = LineNeighbours[d];
      for (int i = 0; i < block.Count; ++i) {
        TMove a;
        OffsetMove(b, block.Entries[i], a);
        EXPECT_TRUE(LinesConflict(a, b)) << "direction " << d << " entry " << i;
      }
    }
  }
}

TEST(LinesConflictTest, Examples) {
  struct TCase {
    TMove A, B;
    bool Conflict;
  } cases[] = {
      {{4, 4, dirRising, 0}, {5, 4, dirFalling, 0}, true},  // cross inside a cell
      {{4, 4, dirHorizontal, 0}, {7, 4, dirHorizontal, 0}, false},
      {{4, 4, dirHorizontal, 0}, {6, 4, dirHorizontal, 0}, true},  // end to end at (5, 4)
      {{4, 4, dirRising, 0}, {6, 5, dirFalling, 0}, false},        // diagonals two cells apart
      {{4, 4, dirFalling, 0}, {4, 7, dirRising, 0}, false},
      {{4, 4, 0, 0}, {4, 4, dirHorizontal, 0}, false},  // no line
      {{4, 4, -1, 0}, {4, 4, dirHorizontal, 0}, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(LinesConflict(c.A, c.B), c.Conflict) << "A (" << c.A.X << ", " << c.A.Y << ", " << c.A.Direction
                                                   << ") B (" << c.B.X << ", " << c.B.Y << ", " << c.B.Direction << ")";
}

TEST(OffsetMoveTest, ShiftsByEntryTakesItsDirectionKeepsPlayer) {
  const TMove source{4, 4, dirVertical, 1};
  TMove target{};
  OffsetMove(source, LineNeighbours[dirRising].Entries[12], target);
  EXPECT_EQ(target, (TMove{2, 4, dirFalling, 1}));

  TMove same = source;  // the target may be the source itself
  OffsetMove(same, LineNeighbours[dirRising].Entries[12], same);
  EXPECT_EQ(same, (TMove{2, 4, dirFalling, 1}));
}

}  // namespace vexa
