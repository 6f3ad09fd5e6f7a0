// Player lines, grid-point dots, the possible-owner colours and the selection marker.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"

namespace vexa {

namespace {

// A 7 x 7 board whose only grid point is (2, 2), so that one line of full length and its
// single dot can be seen whole.
struct LonePoint {
  TRaster Raster{7, 7};
  TField Field{Raster};
  TGridPoint* Point;

  LonePoint(int owner, int lines) {
    ClearPoints(Field);
    Point = Field.PointAt(2, 2);
    *Point = TGridPoint{owner, owner, lines, 0};
  }
};

struct LineCase {
  int cellSize;
  int direction;
  bool fullLines;
};

std::string CaseName(const LineCase& c) {
  return "cell " + std::to_string(c.cellSize) + " direction " + std::to_string(c.direction) +
         (c.fullLines ? " full" : " half");
}

QPoint StartStep(int direction, int v, QPoint centre, QPoint& step) {
  switch (direction) {
    case dirHorizontal: step = QPoint(1, 0); return centre - QPoint(v, 0);
    case dirVertical: step = QPoint(0, 1); return centre - QPoint(0, v);
    case dirRising: step = QPoint(1, -1); return centre + QPoint(-v, v);
    default: step = QPoint(1, 1); return centre - QPoint(v, v);
  }
}

// How many pixels of the colour run through (x, y) along the given step.
int RunThrough(const QImage& image, const QColor& color, QPoint at, QPoint step) {
  int run = 0;
  for (QPoint p = at; image.rect().contains(p) && image.pixelColor(p) == color; p += step) ++run;
  for (QPoint p = at - step; image.rect().contains(p) && image.pixelColor(p) == color; p -= step) ++run;
  return run;
}

TEST(PlayerLines, RunFromTheirStartUpToTheirEndWithTheirWidth) {
  std::vector<LineCase> cases;
  for (int cellSize : {8, 12, 16, 24, 25, 40, 48})
    for (int direction : {dirHorizontal, dirVertical, dirRising, dirFalling})
      for (bool fullLines : {true, false}) cases.push_back({cellSize, direction, fullLines});

  for (const LineCase& c : cases) {
    SCOPED_TRACE(CaseName(c));
    TFieldRenderer r;
    r.SetCellSize(c.cellSize);
    r.FullLines = c.fullLines;
    LonePoint board(0, c.direction);
    const QImage image = PaintBoard(r, &board.Field, board.Raster);
    const QColor red = r.Colors[0];
    const int v = c.fullLines ? r.CellSize : r.CellSize / 2, rad = r.DotRadius;
    const QPoint centre(3 * r.CellSize, 3 * r.CellSize);
    const QRect dot(centre - QPoint(rad, rad), QSize(2 * rad, 2 * rad));
    QPoint step;
    const QPoint start = StartStep(c.direction, v, centre, step);

    for (int t = 0; t < 2 * v; ++t) {
      const QPoint p = start + t * step;
      if (dot.contains(p)) continue;
      ASSERT_EQ(PixelName(image, p.x(), p.y()), Name(red)) << "pixel " << t << " of the line";
    }
    const QPoint end = start + 2 * v * step, beforeStart = start - step;
    EXPECT_NE(PixelName(image, end.x(), end.y()), Name(red)) << "end pixel";
    EXPECT_NE(PixelName(image, beforeStart.x(), beforeStart.y()), Name(red)) << "before start";

    // Width: across a straight line exactly LineWidth pixels, an odd width evenly
    // around the line; a diagonal band of that width is wider along a row.
    const QPoint probe = start + step;
    const int w = r.LineWidth;
    if (c.direction == dirHorizontal || c.direction == dirVertical) {
      const QPoint across(step.y(), step.x());
      EXPECT_EQ(RunThrough(image, red, probe, across), w);
      if (w % 2 == 1) {
        const QPoint side = probe + (w / 2) * across, beyond = side + across;
        EXPECT_EQ(PixelName(image, side.x(), side.y()), Name(red));
        EXPECT_NE(PixelName(image, beyond.x(), beyond.y()), Name(red));
      }
    } else {
      const QPoint mid = start + (v / 4) * step;
      const int run = RunThrough(image, red, mid, QPoint(1, 0));
      if (w == 1) {
        EXPECT_EQ(run, 1);
      } else {
        EXPECT_TRUE(run >= w && run <= 2 * w) << "row run " << run << " for width " << w;
      }
    }
  }
}

// The example of a horizontal line on grid point (0, 0) at cell size 24.
TEST(PlayerLines, HalfAndFullLengthOfALineOnTheFirstGridPoint) {
  for (bool fullLines : {false, true}) {
    SCOPED_TRACE(fullLines ? "full" : "half");
    TFieldRenderer r;
    r.FullLines = fullLines;
    const TRaster raster(4, 4);
    TField field(raster);
    ClearPoints(field);
    *field.PointAt(0, 0) = TGridPoint{0, 0, dirHorizontal, 0};
    const QImage image = PaintBoard(r, &field, raster);
    const std::string red = Name(r.Colors[0]);
    const int first = fullLines ? 0 : 12, end = fullLines ? 48 : 36;
    EXPECT_EQ(PixelName(image, first, 24), red);
    EXPECT_EQ(PixelName(image, end - 1, 24), red);
    EXPECT_NE(PixelName(image, end, 24), red);
    if (first > 0) {
      EXPECT_NE(PixelName(image, first - 1, 24), red);
    }
    for (int y : {23, 25}) EXPECT_EQ(PixelName(image, first, y), red);
    for (int y : {22, 26}) EXPECT_NE(PixelName(image, first, y), red);
  }
}

TEST(PlayerLines, PenFollowsTheOwnerOfTheCentre) {
  TFieldRenderer r;
  struct Case {
    int owner;
    std::string color;
  };
  for (const Case& c : {Case{-1, Name(r.Colors[-1])}, Case{0, Name(r.Colors[0])}, Case{1, Name(r.Colors[1])}}) {
    LonePoint board(c.owner, dirVertical);
    const QImage image = PaintBoard(r, &board.Field, board.Raster);
    EXPECT_EQ(PixelName(image, 72, 72 - 20), c.color) << "owner " << c.owner;
    EXPECT_EQ(PixelName(image, 72, 72 + 20), c.color) << "owner " << c.owner;
  }
  // No grid point: neither lines nor dot, whatever its records say.
  LonePoint none(-2, dirHorizontal | dirVertical | dirRising | dirFalling);
  r.ShowPossibleOwner = true;
  TFieldRenderer bare;
  bare.ShowLines = false;
  EXPECT_TRUE(PaintBoard(r, &none.Field, none.Raster) == PaintBoard(bare, nullptr, none.Raster));
}

class Dots : public ::testing::TestWithParam<int> {};

TEST_P(Dots, FillAndOutlineLieInTheBoxAroundTheGridPoint) {
  TFieldRenderer r;
  r.SetCellSize(GetParam());
  LonePoint board(-1, 0);
  const QImage image = PaintBoard(r, &board.Field, board.Raster);
  const int c = r.CellSize, rad = r.DotRadius, px = 3 * c, py = 3 * c;
  const QRect box(px - rad, py - rad, 2 * rad, 2 * rad);
  const QRect around = box.adjusted(-3, -3, 3, 3);
  EXPECT_EQ(BoundsOf(image, r.DotOutlineColor, around), box);
  for (QPoint p : {QPoint(px - rad, py), QPoint(px + rad - 1, py), QPoint(px, py - rad), QPoint(px, py + rad - 1)})
    EXPECT_EQ(PixelName(image, p.x(), p.y()), Name(r.DotOutlineColor)) << p.x() << "," << p.y();
  if (rad > 1) {
    EXPECT_EQ(PixelName(image, px, py), Name(r.Colors[-1]));
    EXPECT_EQ(PixelName(image, px - 1, py - 1), Name(r.Colors[-1]));
    EXPECT_EQ(BoundsOf(image, r.Colors[-1], around), box.adjusted(1, 1, -1, -1));
  }
}

INSTANTIATE_TEST_SUITE_P(CellSizes, Dots, ::testing::Values(8, 12, 16, 24, 40, 48));

// A small game: the dots lie on top of line ends and crossings and show the owners.
TEST(DotsInPlay, CoverLineEndsAndCrossingsInTheOwnersColours) {
  TFieldRenderer r;
  const TRaster raster(10, 10);
  TField field(raster);
  for (TMove move : {TMove{4, 4, dirRising, 0}, TMove{4, 4, dirFalling, 0}, TMove{2, 6, dirHorizontal, 1},
                     TMove{6, 2, dirVertical, 1}}) {
    ASSERT_TRUE(field.PlaceLine(move, plApply));
    field.UpdatePossibleOwnersAround(move);
  }
  const QImage image = PaintBoard(r, &field, raster);
  const int c = 24, rad = r.DotRadius;
  auto centre = [&](int j, int i) { return PixelName(image, (j + 1) * c, (i + 1) * c); };
  auto leftEdge = [&](int j, int i) { return PixelName(image, (j + 1) * c - rad, (i + 1) * c); };
  const std::string red = Name(r.Colors[0]), green = Name(r.Colors[1]);
  const std::string free = Name(r.Colors[-1]), outline = Name(r.DotOutlineColor);

  for (QPoint p : {QPoint(4, 4), QPoint(3, 5), QPoint(5, 3), QPoint(3, 3), QPoint(5, 5)})
    EXPECT_EQ(centre(p.x(), p.y()), red) << p.x() << "," << p.y();
  for (QPoint p : {QPoint(1, 6), QPoint(2, 6), QPoint(3, 6), QPoint(6, 1), QPoint(6, 3)})
    EXPECT_EQ(centre(p.x(), p.y()), green) << p.x() << "," << p.y();
  EXPECT_EQ(centre(0, 0), free);
  EXPECT_EQ(centre(4, 3), free);
  EXPECT_EQ(leftEdge(4, 4), outline);  // the crossing of the two diagonals
  EXPECT_EQ(leftEdge(3, 6), outline);  // the right end of the horizontal line
  // Between the dots the lines show.
  EXPECT_EQ(PixelName(image, 5 * c - 12, 5 * c - 12), red);
  EXPECT_EQ(PixelName(image, 5 * c + 12, 5 * c - 12), red);
  EXPECT_EQ(PixelName(image, 3 * c + 12, 7 * c), green);
  EXPECT_EQ(PixelName(image, 7 * c, 3 * c - 12), green);
}

TEST(PossibleOwner, ColoursFreePointsOnlyWhenSwitchedOn) {
  struct Case {
    int owner, possibleOwner, colorOff, colorOn;  // indices of the colour table
  };
  const Case cases[] = {{-1, -1, -1, -1}, {-1, 0, -1, 0}, {-1, 1, -1, 1}, {-1, 2, -1, 2}, {0, 1, 0, 0}, {1, 0, 1, 1}};
  for (bool show : {false, true}) {
    TFieldRenderer r;
    r.ShowPossibleOwner = show;
    const TRaster raster(8, 3);
    TField field(raster);
    for (int j = 0; j < 6; ++j) {
      TGridPoint& point = *field.PointAt(j, 0);
      point.Owner = cases[j].owner;
      point.PossibleOwner = cases[j].possibleOwner;
    }
    const QImage image = PaintBoard(r, &field, raster);
    for (int j = 0; j < 6; ++j) {
      const int expected = show ? cases[j].colorOn : cases[j].colorOff;
      EXPECT_EQ(PixelName(image, (j + 1) * 24, 24), Name(r.Colors[expected]))
          << "point " << j << (show ? " shown" : " hidden");
    }
  }
}

// On a 3 x 3 board no line can be drawn, so nobody can claim any of the four points.
TEST(PossibleOwner, PointsNobodyCanClaimTurnBlack) {
  const TRaster raster(3, 3);
  TField field(raster);
  field.UpdatePossibleOwners();
  for (bool show : {false, true}) {
    TFieldRenderer r;
    r.ShowPossibleOwner = show;
    const QImage image = PaintBoard(r, &field, raster);
    for (int px : {24, 48})
      for (int py : {24, 48}) EXPECT_EQ(PixelName(image, px, py), Name(show ? r.Colors[2] : r.Colors[-1]));
  }
}

TEST(Selection, MarkerGoesOnTheTargetAndTheNextPaintRemovesIt) {
  TFieldRenderer r;
  const TRaster raster(6, 6);
  const TField field(raster);
  QImage image(6 * 24, 6 * 24, QImage::Format_RGB32);
  QPainter painter(&image);
  r.Paint(&field, raster, painter);
  const QImage before = image.copy();

  r.DrawSelection(2, 1, painter);
  const int px = 3 * 24, py = 2 * 24, rad = r.DotRadius;
  const QRect box(px - rad, py - rad, 2 * rad, 2 * rad);
  const QRect around = box.adjusted(-3, -3, 3, 3);
  EXPECT_EQ(PixelName(image, px, py), Name(r.Colors[3]));
  EXPECT_EQ(PixelName(image, px - rad, py), Name(r.Colors[4]));
  EXPECT_EQ(BoundsOf(image, r.Colors[4], around), box);
  EXPECT_EQ(BoundsOf(image, r.Colors[3], around), box.adjusted(1, 1, -1, -1));
  EXPECT_EQ(PixelName(*r.Buffer, px, py), Name(r.Colors[-1])) << "the buffer stays clean";

  r.Paint(&field, raster, painter);
  EXPECT_TRUE(image == before);
}

// A 10 x 10 board crowded by a fixed sequence of tries, the picture a person looks at to
// judge the possible-owner view. Every free grid point's dot must wear the colour of its
// possible owner, and the board must show all four codes, or the picture proves nothing.
TEST(ExamplePictures, CrowdedBoardShowsEveryPossibleOwner) {
  const TRaster raster(10, 10);
  TField crowded(raster);
  uint32_t seed = 12345;
  for (int turn = 0, tries = 0; turn < 40 && tries < 100000; ++tries) {
    seed = seed * 1103515245u + 12345u;
    const TMove move{int(seed >> 8) % 9, int(seed >> 16) % 9, 1 << ((seed >> 24) % 4), turn % 2};
    if (crowded.PlaceLine(move, plApply)) ++turn;
  }
  crowded.UpdatePossibleOwners();
  TFieldRenderer r;
  r.ShowPossibleOwner = true;
  const QImage image = PaintBoard(r, &crowded, raster);

  bool seen[4] = {};
  for (int y = 0; y < crowded.Height; ++y) {
    for (int x = 0; x < crowded.Width; ++x) {
      const TGridPoint* point = crowded.PointAt(x, y);
      if (point->Owner != -1) continue;
      seen[point->PossibleOwner + 1] = true;
      EXPECT_EQ(PixelName(image, (x + 1) * r.CellSize, (y + 1) * r.CellSize), Name(r.Colors[point->PossibleOwner]))
          << "free point " << x << "," << y << " with possible owner " << point->PossibleOwner;
    }
  }
  for (int code = -1; code <= 2; ++code) EXPECT_TRUE(seen[code + 1]) << "no free point of possible owner " << code;

  // VEXA_RENDER_PNG names a folder to keep the picture in, for a person to look at.
  if (const char* folder = std::getenv("VEXA_RENDER_PNG")) {
    image.save(QString::fromStdString(std::string(folder) + "/render-possible-owner.png"));
  }
}

}  // namespace

}  // namespace vexa
