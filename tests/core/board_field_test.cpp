// The grid-point field: construction from a raster, the line rule of PlaceLine, and who can
// still claim a point.

#include "board/Fields.h"
#include "board/RasterField.h"
#include "board/Tables.h"

#include <gtest/gtest.h>

#include "line_steps.h"

#include <array>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vexa {

namespace {

using namespace line_steps;

std::string Describe(const TMove& m) {
  return "(" + std::to_string(m.X) + ", " + std::to_string(m.Y) + ", dir " + std::to_string(m.Direction) + ", player " +
         std::to_string(m.Player) + ")";
}

// A raster from rows of "#" and ".".
TRaster RasterOf(const std::vector<std::string>& rows) {
  TRaster raster(int32_t(rows[0].size()), int32_t(rows.size()));
  for (int32_t y = 0; y < raster.Height; ++y)
    for (int32_t x = 0; x < raster.Width; ++x) raster.SetSquare(x, y, rows[y][x] == '#');
  return raster;
}

// Squares anywhere, the outer ring included, with the given chance per cell.
TRaster RandomRaster(std::mt19937& rng, int32_t width, int32_t height, double density) {
  TRaster raster(width, height);
  std::bernoulli_distribution square(density);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) raster.SetSquare(x, y, square(rng));
  return raster;
}

std::vector<TMove> LegalMoves(TField& field, int32_t player) {
  std::vector<TMove> moves;
  for (int32_t y = 0; y < field.Height; ++y)
    for (int32_t x = 0; x < field.Width; ++x)
      for (int32_t d : Directions) {
        TMove m{x, y, d, player};
        if (field.PlaceLine(m, 0)) moves.push_back(m);
      }
  return moves;
}

// For each point, whether the player could draw some line through it: the meaning of
// CanOwn for a free point, found by trying every line of the field.
std::vector<bool> DrawableThrough(TField& field, int32_t player) {
  std::vector<bool> reachable(field.Points.size(), false);
  for (const TMove& m : LegalMoves(field, player)) {
    TStep s = StepOf(m.Direction);
    for (int k = -1; k <= 1; ++k) reachable[(m.X + k * s.X) + (m.Y + k * s.Y) * field.Width] = true;
  }
  return reachable;
}

int32_t CountOpenLines(const TField& field) {
  int32_t count = 0;
  for (const TGridPoint& p : field.Points)
    for (int32_t d : Directions)
      if (p.FreeLines & d) ++count;
  return count;
}

// Every FreeLines bit of a fresh field names a line that stays inside the field, ends on
// grid points, and can be drawn on the empty board.
void ExpectEveryOpenLineDrawable(const TRaster& raster) {
  TField field(raster);
  for (int32_t y = 0; y < field.Height; ++y)
    for (int32_t x = 0; x < field.Width; ++x)
      for (int32_t d : Directions) {
        if (!(field.PointAt(x, y)->FreeLines & d)) continue;
        TStep s = StepOf(d);
        for (int sign : {-1, 1}) {
          const TGridPoint* end = field.PointAt(x + sign * s.X, y + sign * s.Y);
          ASSERT_NE(end, nullptr) << "end point outside for " << Describe({x, y, d, 0});
          EXPECT_NE(end->Owner, -2) << Describe({x, y, d, 0});
        }
        TField copy = field;
        EXPECT_TRUE(copy.PlaceLine({x, y, d, 0}, plApply)) << Describe({x, y, d, 0});
      }
}

// Structural invariants that hold in every position of a real field.
void ExpectInvariants(const TField& field, const TField& fresh) {
  for (int32_t y = 0; y < field.Height; ++y)
    for (int32_t x = 0; x < field.Width; ++x) {
      const TGridPoint& p = *field.PointAt(x, y);
      EXPECT_EQ(p.Lines & p.FreeLines, 0) << x << ", " << y;
      EXPECT_EQ(p.Lines | p.FreeLines, fresh.PointAt(x, y)->FreeLines) << x << ", " << y;
      if (fresh.PointAt(x, y)->Owner == -2) {
        EXPECT_EQ(p.Owner, -2) << x << ", " << y;
      }
      for (int32_t d : Directions) {
        if (!(p.Lines & d)) continue;
        TStep s = StepOf(d);
        EXPECT_GE(p.Owner, 0);
        EXPECT_EQ(field.PointAt(x - s.X, y - s.Y)->Owner, p.Owner);
        EXPECT_EQ(field.PointAt(x + s.X, y + s.Y)->Owner, p.Owner);
      }
    }
}

class Fresh10x10 : public ::testing::Test {
protected:
  TRaster Raster{10, 10};
  TField Field{Raster};
};

}  // namespace

TEST_F(Fresh10x10, PointsOwnersAndFreeLines) {
  ASSERT_EQ(Field.Width, 9);
  ASSERT_EQ(Field.Height, 9);
  ASSERT_EQ(Field.Count, 81);
  ASSERT_EQ(Field.Points.size(), 81u);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) {
      const TGridPoint& p = *Field.PointAt(x, y);
      bool edgeX = x == 0 || x == 8, edgeY = y == 0 || y == 8;
      int32_t expected = edgeX && edgeY ? 0 : edgeX ? dirVertical : edgeY ? dirHorizontal : 15;
      EXPECT_EQ(p.FreeLines, expected) << x << ", " << y;
      EXPECT_EQ(p.Owner, -1) << x << ", " << y;
      EXPECT_EQ(p.PossibleOwner, -1) << x << ", " << y;
      EXPECT_EQ(p.Lines, 0) << x << ", " << y;
    }
  EXPECT_EQ(CountOpenLines(Field), 224);
  ExpectEveryOpenLineDrawable(Raster);

  Field.UpdatePossibleOwners();
  for (const TGridPoint& p : Field.Points) EXPECT_EQ(p.PossibleOwner, -1);
}

TEST_F(Fresh10x10, ReadsOutsideGiveNeutralValues) {
  EXPECT_EQ(Field.DataSize(), 1296);
  EXPECT_EQ(Field.PointData(), reinterpret_cast<uint8_t*>(Field.Points.data()));
  EXPECT_EQ(Field.PointAt(8, 8), &Field.Points[80]);
  EXPECT_EQ(Field.PointAt(3, 2), &Field.Points[3 + 2 * 9]);

  const std::pair<int32_t, int32_t> outside[] = {{-1, 0}, {0, -1},      {9, 0},       {0, 9},
                                                 {9, 9},  {INT_MIN, 0}, {0, INT_MAX}, {-1, -1}};
  for (auto [x, y] : outside) {
    TGridPoint p{7, 77, 7, 7};
    Field.GetPoint(x, y, p);
    EXPECT_EQ(p, (TGridPoint{-2, 77, -1, 0})) << x << ", " << y;
    EXPECT_EQ(Field.PointAt(x, y), nullptr) << x << ", " << y;
    EXPECT_EQ(static_cast<const TField&>(Field).PointAt(x, y), nullptr) << x << ", " << y;
  }
}

TEST(SmallFieldTest, ThreeByThreeHasFreePointsWithoutLines) {
  TField field(TRaster(3, 3));
  ASSERT_EQ(field.Width, 2);
  ASSERT_EQ(field.Height, 2);
  for (const TGridPoint& p : field.Points) EXPECT_EQ(p, (TGridPoint{-1, -1, 0, 0}));
  field.UpdatePossibleOwners();
  for (const TGridPoint& p : field.Points) EXPECT_EQ(p.PossibleOwner, 2);
}

TEST(SmallFieldTest, TwoByFiveHasNoGridPointAtAll) {
  TField field(TRaster(2, 5));
  ASSERT_EQ(field.Width, 1);
  ASSERT_EQ(field.Height, 4);
  ASSERT_EQ(field.Count, 4);
  for (const TGridPoint& p : field.Points) EXPECT_EQ(p, (TGridPoint{-2, -2, 0, 0}));
  field.UpdatePossibleOwners();
  for (const TGridPoint& p : field.Points) EXPECT_EQ(p.PossibleOwner, 2);
  EXPECT_FALSE(field.CanOwn(0, 0, 1));
  EXPECT_FALSE(field.CanOwn(1, 0, 1));
}

TEST(SmallFieldTest, WidthOrHeightOneGivesNoPoints) {
  for (auto [w, h] : {std::pair{1, 1}, {1, 50}, {50, 1}}) {
    TField field(TRaster(w, h));
    EXPECT_EQ(field.Count, 0) << w << " x " << h;
    EXPECT_EQ(field.Width * field.Height, 0) << w << " x " << h;
    EXPECT_EQ(field.DataSize(), 0) << w << " x " << h;
    EXPECT_TRUE(field.Points.empty());
    for (int32_t d : Directions) EXPECT_FALSE(field.PlaceLine({0, 0, d, 0}, plApply));
    field.UpdatePossibleOwners();
    field.UpdatePossibleOwnersAround({0, 0, dirHorizontal, 0});
  }
}

TEST_F(Fresh10x10, HorizontalLineWorkedExample) {
  const TField before = Field;
  ASSERT_TRUE(Field.PlaceLine({4, 4, dirHorizontal, 0}, plApply));
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) {
      const TGridPoint& p = *Field.PointAt(x, y);
      if (y == 4 && x >= 3 && x <= 5) {
        EXPECT_EQ(p.Owner, 0);
        EXPECT_EQ(p.PossibleOwner, 0);
        EXPECT_EQ(p.Lines, x == 4 ? 1 : 0) << x;
        EXPECT_EQ(p.FreeLines, x == 4 ? 14 : 15) << x;
      } else {
        EXPECT_EQ(p, *before.PointAt(x, y)) << x << ", " << y;
      }
    }

  struct TCase {
    TMove Move;
    uint8_t Flags;
    bool Passes;
    const char* Why;
  } cases[] = {
      {{5, 4, dirHorizontal, 0}, 0, false, "overlaps the line on its first end point"},
      {{5, 4, dirHorizontal, 0}, plIgnoreOverlap, true, "overlap test left out"},
      {{3, 4, dirHorizontal, 0}, 0, false, "overlaps the line on its second end point"},
      {{6, 4, dirHorizontal, 0}, 0, true, "meets the line end to end"},
      {{4, 4, dirHorizontal, 0}, 0, false, "no longer open"},
      {{4, 4, dirHorizontal, 0}, plIgnoreOverlap, false, "drawn already"},
      {{4, 4, dirVertical, 0}, 0, true, "crosses his own line"},
      {{4, 5, dirVertical, 1}, 0, false, "first end point is the opponent's"},
      {{4, 3, dirVertical, 1}, 0, false, "second end point is the opponent's"},
      {{4, 4, dirVertical, 1}, 0, false, "centre is the opponent's"},
      {{4, 6, dirVertical, 1}, 0, true, "clear of the opponent"},
  };
  for (const TCase& c : cases) {
    const TField drawn = Field;
    EXPECT_EQ(Field.PlaceLine(c.Move, c.Flags), c.Passes) << Describe(c.Move) << ": " << c.Why;
    EXPECT_EQ(Field.Points, drawn.Points) << "a test changed the field";
  }

  // A record written back by hand with the bit open again: the drawn line still counts.
  Field.PointAt(4, 4)->FreeLines = 15;
  EXPECT_FALSE(Field.PlaceLine({4, 4, dirHorizontal, 0}, plApply | plIgnoreOverlap));
  EXPECT_EQ(Field.PointAt(4, 4)->Lines, dirHorizontal);
}

TEST_F(Fresh10x10, DiagonalsCrossOnlyTheirOwnPlayersLines) {
  const TMove rising{4, 4, dirRising, 0};
  ASSERT_TRUE(Field.PlaceLine(rising, plApply));
  const TField drawn = Field;

  // Each crosses the rising line inside a cell without touching its points.
  for (TMove m : {TMove{3, 4, dirFalling, 1}, {4, 3, dirFalling, 1}, {5, 4, dirFalling, 1}, {4, 5, dirFalling, 1}}) {
    EXPECT_FALSE(Field.PlaceLine(m, plApply)) << Describe(m);
    m.Player = 0;
    EXPECT_TRUE(Field.PlaceLine(m, 0)) << Describe(m);
  }
  EXPECT_FALSE(Field.PlaceLine({6, 4, dirFalling, 1}, 0));  // first end point (5, 3) is player 0's
  EXPECT_TRUE(Field.PlaceLine({5, 4, dirRising, 1}, 0));    // parallel neighbour, no crossing
  EXPECT_TRUE(Field.PlaceLine({6, 5, dirFalling, 1}, 0));   // two cells away
  EXPECT_EQ(Field.Points, drawn.Points);

  Field.UpdatePossibleOwnersAround(rising);
  for (int32_t y = 1; y <= 7; ++y)
    for (int32_t x = 1; x <= 7; ++x) {
      bool onLine = (x == 3 && y == 5) || (x == 4 && y == 4) || (x == 5 && y == 3);
      EXPECT_EQ(Field.PointAt(x, y)->PossibleOwner, onLine ? 0 : -1) << x << ", " << y;
    }
}

// Test 8 looks at the lines drawn through the neighbours, not merely at who owns them.
TEST_F(Fresh10x10, OwnedNeighbourWithoutCrossingDiagonalDoesNotBlock) {
  ASSERT_TRUE(Field.PlaceLine({4, 4, dirFalling, 0}, plApply));  // (3, 3) (4, 4) (5, 5)
  EXPECT_FALSE(Field.PlaceLine({4, 5, dirRising, 1}, 0));        // crosses in cell (4, 4)
  EXPECT_TRUE(Field.PlaceLine({6, 5, dirRising, 1}, 0));         // neighbour (5, 5) owned, no line there
}

TEST_F(Fresh10x10, RejectedMovesChangeNothing) {
  // An edge point given bits by hand: its lines reach past the field.
  Field.PointAt(0, 4)->FreeLines = 15;
  Field.PointAt(8, 8)->FreeLines = 15;
  const TField before = Field;
  const TMove rejected[] = {
      {4, 4, 0, 0},
      {4, 4, 3, 0},
      {4, 4, 5, 0},
      {4, 4, 12, 0},
      {4, 4, 16, 0},
      {4, 4, -1, 0},
      {4, 4, -8, 0},
      {-1, 4, dirHorizontal, 0},
      {9, 4, dirHorizontal, 0},
      {4, -1, dirVertical, 0},
      {4, 9, dirVertical, 0},
      {INT_MIN, 4, dirHorizontal, 0},
      {0, 4, dirHorizontal, 0},
      {0, 4, dirRising, 0},
      {0, 4, dirFalling, 0},
      {8, 8, dirHorizontal, 0},
      {8, 8, dirVertical, 0},
      {8, 8, dirFalling, 1},
  };
  for (const TMove& m : rejected) {
    for (uint8_t flags : {uint8_t(0), uint8_t(plApply), uint8_t(plApply | plIgnoreOverlap)})
      EXPECT_FALSE(Field.PlaceLine(m, flags)) << Describe(m) << " flags " << int(flags);
  }
  EXPECT_EQ(Field.Points, before.Points);
  EXPECT_TRUE(Field.PlaceLine({0, 4, dirVertical, 0}, 0));  // the one line there that fits
}

TEST_F(Fresh10x10, CanOwnFollowsOwnerThenDrawableLines) {
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) {
      EXPECT_TRUE(Field.CanOwn(0, x, y));
      EXPECT_TRUE(Field.CanOwn(1, x, y));
    }
  // Player 1 takes (1, 0) to (3, 0) and (0, 2) to (2, 2): the corner is left with the
  // vertical line (0, 1), which only player 1 may draw.
  ASSERT_TRUE(Field.PlaceLine({2, 0, dirHorizontal, 1}, plApply));
  ASSERT_TRUE(Field.PlaceLine({1, 2, dirHorizontal, 1}, plApply));
  EXPECT_FALSE(Field.CanOwn(0, 0, 0));
  EXPECT_TRUE(Field.CanOwn(1, 0, 0));
  EXPECT_TRUE(Field.CanOwn(1, 2, 0));   // his own point
  EXPECT_FALSE(Field.CanOwn(0, 2, 0));  // the opponent's point
  Field.UpdatePossibleOwners();
  EXPECT_EQ(Field.PointAt(0, 0)->PossibleOwner, 1);
  EXPECT_EQ(Field.PointAt(2, 0)->PossibleOwner, 1);
  EXPECT_EQ(Field.PointAt(5, 5)->PossibleOwner, -1);

  // Player 0 takes (0, 1) to (2, 1): the free corner is now out of reach for both.
  ASSERT_TRUE(Field.PlaceLine({1, 1, dirHorizontal, 0}, plApply));
  EXPECT_FALSE(Field.CanOwn(0, 0, 0));
  EXPECT_FALSE(Field.CanOwn(1, 0, 0));
  Field.UpdatePossibleOwners();
  EXPECT_EQ(Field.PointAt(0, 0)->PossibleOwner, 2);
  EXPECT_EQ(Field.PointAt(0, 0)->Owner, -1);
}

// The block update clips to the field and touches no point outside its 7 x 7 block.
TEST_F(Fresh10x10, UpdateAroundRecomputesOnlyItsClippedBlock) {
  struct TCase {
    int32_t X, Y, MinX, MaxX, MinY, MaxY;  // an empty range when MinX > MaxX
  } cases[] = {
      {0, 0, 0, 3, 0, 3},   {8, 8, 5, 8, 5, 8},  {4, 4, 1, 7, 1, 7},     {8, 0, 5, 8, 0, 3},
      {-2, -2, 0, 1, 0, 1}, {11, 4, 8, 8, 1, 7}, {-10, -10, 1, 0, 1, 0}, {4, 20, 1, 0, 1, 0},
  };
  ASSERT_TRUE(Field.PlaceLine({2, 2, dirFalling, 1}, plApply));
  TField expected = Field;
  expected.UpdatePossibleOwners();
  for (const TCase& c : cases) {
    TField field = Field;
    for (TGridPoint& p : field.Points) p.PossibleOwner = 99;
    field.UpdatePossibleOwnersAround({c.X, c.Y, dirRising, 0});
    for (int32_t y = 0; y < 9; ++y)
      for (int32_t x = 0; x < 9; ++x) {
        bool inBlock = x >= c.MinX && x <= c.MaxX && y >= c.MinY && y <= c.MaxY;
        EXPECT_EQ(field.PointAt(x, y)->PossibleOwner, inBlock ? expected.PointAt(x, y)->PossibleOwner : 99)
            << "move at " << c.X << ", " << c.Y << "; point " << x << ", " << y;
      }
  }
}

// Construction from rasters with holes and with squares on the outer ring, as only a
// hand-edited file gives them.
TEST(FieldConstructionTest, FreeLinesFromTheFourCellsLeavingOutLinesPastTheEdge) {
  const TRaster full = RasterOf({"####", "####", "####", "####"});
  TField field(full);
  ASSERT_EQ(field.Width, 3);
  EXPECT_EQ(field.PointAt(1, 1)->FreeLines, 15);
  EXPECT_EQ(field.PointAt(0, 1)->FreeLines, dirVertical);
  EXPECT_EQ(field.PointAt(1, 0)->FreeLines, dirHorizontal);
  EXPECT_EQ(field.PointAt(0, 0)->FreeLines, 0);
  for (const TGridPoint& p : field.Points) EXPECT_EQ(p.Owner, -1);

  // Two squares that meet at a corner: the diagonal through both and the lines along their
  // edges are open, the other diagonal is not.
  TField corner(RasterOf({".....", ".#...", "..#..", ".....", "....."}));
  EXPECT_EQ(corner.PointAt(1, 1)->FreeLines, dirHorizontal | dirVertical | dirFalling);
  EXPECT_EQ(corner.PointAt(1, 1)->Owner, -1);
  EXPECT_EQ(corner.PointAt(3, 3)->Owner, -2);
  // A single square: its four corners are free points, yet a line needs a square on both
  // of its segments.
  TField single(RasterOf({"....", ".#..", "....", "...."}));
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
    EXPECT_EQ(single.PointAt(x, y)->Owner, -1);
    EXPECT_EQ(single.PointAt(x, y)->FreeLines, 0);
  }
  EXPECT_EQ(single.PointAt(2, 2)->Owner, -2);
}

TEST(FieldConstructionTest, EveryOpenLineOfAnyRasterIsDrawable) {
  ExpectEveryOpenLineDrawable(RasterOf({"#####", "#####", "#####", "#####", "#####", "#####"}));
  ExpectEveryOpenLineDrawable(RasterOf({"##", "##"}));
  ExpectEveryOpenLineDrawable(RasterOf({"###"}));
  std::mt19937 rng(1234);
  for (int i = 0; i < 200; ++i) {
    std::uniform_int_distribution<int32_t> side(1, 12);
    TRaster raster = RandomRaster(rng, side(rng), side(rng), i % 2 ? 0.9 : 0.6);
    SCOPED_TRACE("raster " + std::to_string(i) + "\n" + raster.FieldText());
    ExpectEveryOpenLineDrawable(raster);
  }
}

// After any sequence of legal moves the block update leaves every PossibleOwner as the
// full update would, CanOwn means "could draw a line through it", and the field keeps its
// invariants.
TEST(FieldPropertyTest, RandomGamesKeepPossibleOwnersExact) {
  std::mt19937 rng(20040129);
  std::vector<TRaster> rasters = {TRaster(10, 10), TRaster(6, 13), TRaster(14, 5), TRaster(4, 4)};
  for (int i = 0; i < 8; ++i) rasters.push_back(RandomRaster(rng, 6 + i, 12 - i, 0.8));
  rasters.push_back(RandomRaster(rng, 12, 12, 0.65));

  for (size_t r = 0; r < rasters.size(); ++r) {
    SCOPED_TRACE("raster " + std::to_string(r) + "\n" + rasters[r].FieldText());
    const TField fresh(rasters[r]);
    TField field = fresh;
    field.UpdatePossibleOwners();
    int32_t player = 0;
    for (int moveNumber = 0;; ++moveNumber) {
      std::vector<TMove> moves = LegalMoves(field, player);
      if (moves.empty()) {
        player ^= 1;
        moves = LegalMoves(field, player);
        if (moves.empty()) break;
      }
      const TMove move = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
      ASSERT_TRUE(field.PlaceLine(move, plApply)) << Describe(move);
      field.UpdatePossibleOwnersAround(move);

      TField full = field;
      full.UpdatePossibleOwners();
      ASSERT_EQ(field.Points, full.Points) << "after move " << moveNumber << " " << Describe(move);
      ExpectInvariants(field, fresh);
      for (int32_t p : {0, 1}) {
        const std::vector<bool> reachable = DrawableThrough(field, p);
        for (int32_t y = 0; y < field.Height; ++y)
          for (int32_t x = 0; x < field.Width; ++x) {
            int32_t owner = field.PointAt(x, y)->Owner;
            bool expected = owner == p || (owner == -1 && reachable[x + y * field.Width]);
            ASSERT_EQ(field.CanOwn(p, x, y), expected) << "player " << p << " point " << x << ", " << y;
          }
      }
      player = std::bernoulli_distribution(0.7)(rng) ? player ^ 1 : player;
    }
  }
}

namespace {

// Two clicked grid points become the line between them, or nothing. The field is 7 x 5
// grid points whose right-hand column is no grid point (no square beside it).
TEST(LineBetween, TurnsTwoClickedPointsIntoALineOrNothing) {
  const TField field(RasterOf({"........", ".#####..", ".#####..", ".#####..", ".#####..", "........"}));
  ASSERT_EQ(field.PointAt(6, 0)->Owner, -2);
  struct TCase {
    TGridXY A, B;
    std::optional<TMove> Line;
  };
  const TCase cases[] = {
      {{0, 0}, {2, 0}, TMove{1, 0, dirHorizontal, 1}},
      {{2, 0}, {0, 0}, TMove{1, 0, dirHorizontal, 1}},  // either order
      {{3, 1}, {3, 3}, TMove{3, 2, dirVertical, 1}},
      {{1, 3}, {3, 1}, TMove{2, 2, dirRising, 1}},
      {{3, 1}, {1, 3}, TMove{2, 2, dirRising, 1}},
      {{1, 1}, {3, 3}, TMove{2, 2, dirFalling, 1}},
      {{5, 4}, {3, 2}, TMove{4, 3, dirFalling, 1}},
      {{2, 2}, {2, 2}, std::nullopt},  // the same point twice
      {{0, 0}, {1, 0}, std::nullopt},  // neighbours: one step only
      {{0, 0}, {3, 0}, std::nullopt},  // odd offset
      {{0, 0}, {1, 1}, std::nullopt},
      {{0, 0}, {2, 1}, std::nullopt},  // knight moves
      {{1, 1}, {2, 3}, std::nullopt},
      {{0, 0}, {4, 0}, std::nullopt},  // too far
      {{0, 0}, {2, 4}, std::nullopt},
      {{4, 0}, {6, 0}, std::nullopt},   // an end on no grid point
      {{-1, 0}, {1, 0}, std::nullopt},  // an end off the field
      {{5, 3}, {5, 5}, std::nullopt},
      {{0, 4}, {-2, 2}, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.A.X << ", " << c.A.Y << ") to (" << c.B.X << ", " << c.B.Y << ")");
    const std::optional<TMove> line = field.LineBetween(c.A, c.B, 1);
    ASSERT_EQ(line.has_value(), c.Line.has_value());
    if (!line) continue;
    EXPECT_EQ(Describe(*line), Describe(*c.Line));
    // The line ends where it was clicked.
    const std::array<TGridXY, 2> ends = LineEnds(*line);
    EXPECT_TRUE((ends[0] == c.A && ends[1] == c.B) || (ends[0] == c.B && ends[1] == c.A));
  }
}

}  // namespace

}  // namespace vexa
