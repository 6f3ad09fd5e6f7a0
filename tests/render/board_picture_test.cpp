// The picture of cells, frame and grid, the derived sizes and the reuse of the buffer.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace vexa {

namespace {

// What the bare board shows on pixel (px, py), worked out pixel by pixel rather than
// segment by segment: cell insides, the pale frame along the top and left, and the grid
// rows and columns at multiples of the cell size, where a horizontal segment, drawn
// last, wins at each crossing.
QColor ExpectedBoardPixel(const TFieldRenderer& r, const TRaster& raster, int px, int py) {
  const int c = r.CellSize;
  auto segment = [&](bool squareOneSide, bool squareOtherSide) {
    return squareOneSide || squareOtherSide ? r.GridColor : r.EmptyGridColor;
  };
  if (py % c == 0 && py > 0) return segment(raster.GetSquare(px / c, py / c - 1), raster.GetSquare(px / c, py / c));
  if (px % c == 0 && px > 0) return segment(raster.GetSquare(px / c - 1, py / c), raster.GetSquare(px / c, py / c));
  if (px == 0 || py == 0) return r.EmptyGridColor;
  return raster.GetSquare(px / c, py / c) ? r.SquareColor : r.NoSquareColor;
}

void ExpectBoardOnly(const QImage& image, const TFieldRenderer& r, const TRaster& raster) {
  ASSERT_EQ(image.width(), raster.Width * r.CellSize);
  ASSERT_EQ(image.height(), raster.Height * r.CellSize);
  int wrong = 0;
  for (int py = 0; py < image.height(); ++py) {
    for (int px = 0; px < image.width(); ++px) {
      const std::string expected = Name(ExpectedBoardPixel(r, raster, px, py));
      if (PixelName(image, px, py) == expected) continue;
      if (++wrong <= 10)
        ADD_FAILURE() << "pixel (" << px << ", " << py << ") is " << PixelName(image, px, py) << ", expected "
                      << expected;
    }
  }
  EXPECT_EQ(wrong, 0) << "wrong pixels in all";
}

// A board with squares in odd places, the outer ring included (only a hand-made file
// gives those), so that every kind of grid segment and frame pixel occurs.
TRaster PatchyRaster() {
  TRaster raster(6, 5);
  raster.SetSquare(0, 0, true);
  raster.SetSquare(5, 2, true);
  raster.SetSquare(2, 2, false);
  raster.SetSquare(3, 1, false);
  raster.SetSquare(0, 4, true);
  return raster;
}

TEST(RendererSizes, SetCellSizeDerivesLineWidthAndDotRadius) {
  struct Case {
    int size, cellSize, lineWidth, dotRadius;
  };
  for (Case c : {Case{5, 8, 1, 1}, Case{-3, 8, 1, 1}, Case{8, 8, 1, 1}, Case{12, 12, 1, 3}, Case{16, 16, 2, 3},
                 Case{24, 24, 3, 5}, Case{25, 25, 3, 5}, Case{48, 48, 6, 9}}) {
    TFieldRenderer r;
    r.SetCellSize(c.size);
    EXPECT_EQ(r.CellSize, c.cellSize) << "size " << c.size;
    EXPECT_EQ(r.LineWidth, c.lineWidth) << "size " << c.size;
    EXPECT_EQ(r.DotRadius, c.dotRadius) << "size " << c.size;
  }
}

TEST(RendererSizes, ConstructionGivesCellSize24AndNoBuffer) {
  TFieldRenderer r;
  EXPECT_EQ(r.CellSize, 24);
  EXPECT_EQ(r.LineWidth, 3);
  EXPECT_EQ(r.DotRadius, 5);
  EXPECT_EQ(r.Buffer, nullptr);
  EXPECT_TRUE(r.ShowLines);
  EXPECT_FALSE(r.ShowPossibleOwner);
  EXPECT_TRUE(r.FullLines);
  EXPECT_EQ(Name(r.Colors[-1]), "#c0c0c0");
  EXPECT_EQ(Name(r.Colors[4]), "#283868");
}

class BoardPicture : public ::testing::TestWithParam<int> {};

TEST_P(BoardPicture, CellsFrameAndGridCoverEveryPixel) {
  TFieldRenderer r;
  r.SetCellSize(GetParam());
  r.ShowLines = false;
  const TRaster raster = PatchyRaster();
  ExpectBoardOnly(PaintBoard(r, nullptr, raster), r, raster);
}

TEST_P(BoardPicture, DefaultBoardKeepsFramePaleAndFillsToTheLastPixel) {
  TFieldRenderer r;
  r.SetCellSize(GetParam());
  r.ShowLines = false;
  const TRaster raster(10, 10);
  const QImage image = PaintBoard(r, nullptr, raster);
  ExpectBoardOnly(image, r, raster);
  const int c = r.CellSize, last = 10 * c - 1;
  // Beside the squares the frame stays pale, the inner grid is dark.
  EXPECT_EQ(PixelName(image, 0, 5 * c + 3), Name(r.EmptyGridColor));
  EXPECT_EQ(PixelName(image, 5 * c + 3, 0), Name(r.EmptyGridColor));
  EXPECT_EQ(PixelName(image, 5 * c, 5 * c + 3), Name(r.GridColor));
  // The ring of cells without squares: pale segments between two of them.
  EXPECT_EQ(PixelName(image, c, 3), Name(r.EmptyGridColor));
  EXPECT_EQ(PixelName(image, c, c + 3), Name(r.GridColor));
  // No frame on the right and bottom: the outer cells run to the edge.
  EXPECT_EQ(PixelName(image, last, last), Name(r.NoSquareColor));
  EXPECT_EQ(PixelName(image, last, 5 * c + 3), Name(r.NoSquareColor));
  EXPECT_EQ(PixelName(image, 5 * c + 3, last), Name(r.NoSquareColor));
}

INSTANTIATE_TEST_SUITE_P(CellSizes, BoardPicture, ::testing::Values(8, 13, 24, 48));

TEST(BoardPictureEdges, OneCellRasterIsOneFillAndTheFrame) {
  TFieldRenderer r;
  const TRaster raster(1, 1);
  const TField field(raster);
  for (bool showLines : {false, true}) {
    r.ShowLines = showLines;
    const QImage image = PaintBoard(r, &field, raster);
    ExpectBoardOnly(image, r, raster);
    EXPECT_EQ(PixelName(image, 0, 0), Name(r.EmptyGridColor));
    EXPECT_EQ(PixelName(image, 23, 23), Name(r.NoSquareColor));
  }
}

TEST(BoardPictureEdges, WithoutShowLinesTheFieldIsNotDrawn) {
  TFieldRenderer r;
  const TRaster raster(6, 6);
  TField field(raster);
  ASSERT_TRUE(field.PlaceLine(TMove{2, 2, dirHorizontal, 0}, plApply));
  ASSERT_TRUE(field.PlaceLine(TMove{3, 3, dirRising, 1}, plApply));
  r.ShowLines = false;
  const QImage withField = PaintBoard(r, &field, raster);
  ExpectBoardOnly(withField, r, raster);
  EXPECT_TRUE(withField == PaintBoard(r, nullptr, raster));
}

// Points that are no grid points get neither lines nor dots, not even a possible owner's.
TEST(BoardPictureEdges, FieldWithoutGridPointsAddsNothing) {
  TFieldRenderer r;
  r.ShowPossibleOwner = true;
  const TRaster raster(2, 5);
  TField field(raster);
  field.UpdatePossibleOwners();
  ExpectBoardOnly(PaintBoard(r, &field, raster), r, raster);
}

TEST(RendererBuffer, ReusedAtTheSameSizeAndRemadeAfterZoom) {
  TFieldRenderer r;
  const TRaster raster(5, 4);
  const TField field(raster);
  PaintBoard(r, &field, raster);
  const QImage* first = r.Buffer.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size(), QSize(5 * 24, 4 * 24));

  PaintBoard(r, &field, raster);
  EXPECT_EQ(r.Buffer.get(), first);

  r.SetCellSize(25);
  const QImage image = PaintBoard(r, &field, raster);
  EXPECT_NE(r.Buffer.get(), first);
  EXPECT_EQ(r.Buffer->size(), QSize(5 * 25, 4 * 25));
  EXPECT_TRUE(*r.Buffer == image.convertToFormat(r.Buffer->format()));

  const QImage* zoomed = r.Buffer.get();
  const TRaster wider(6, 4);
  const TField widerField(wider);
  PaintBoard(r, &widerField, wider);
  EXPECT_NE(r.Buffer.get(), zoomed);
  EXPECT_EQ(r.Buffer->size(), QSize(6 * 25, 4 * 25));
}

// The main window may hand over a painter that smooths; the board must still come out
// pixel for pixel, and the painter must be handed back as it was.
TEST(RendererDraw, DrawsTheSamePixelsOnASmoothingPainter) {
  TFieldRenderer r;
  const TRaster raster(8, 7);
  TField field(raster);
  ASSERT_TRUE(field.PlaceLine(TMove{3, 3, dirFalling, 0}, plApply));
  ASSERT_TRUE(field.PlaceLine(TMove{1, 1, dirVertical, 1}, plApply));
  field.UpdatePossibleOwners();
  const QImage painted = PaintBoard(r, &field, raster);

  QImage drawn(painted.size(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::blue, 7));
  r.Draw(&field, raster, painter);
  EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
  EXPECT_EQ(painter.pen().width(), 7);
  painter.end();
  EXPECT_TRUE(drawn == painted);
}

}  // namespace

}  // namespace vexa
