// Pictures for high-density screens: at a device pixel ratio of 2 the board is drawn with
// twice the pixels in each direction, not enlarged from the ordinary picture.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"

namespace vexa {

namespace {

// Paints onto a surface of the given ratio, as the window does on a scaled screen, and
// returns its device pixels.
QImage PaintAtRatio(TFieldRenderer& renderer, const TField* field, const TRaster& raster, qreal ratio) {
  const int c = renderer.CellSize;
  QImage image(int(std::ceil(raster.Width * c * ratio)), int(std::ceil(raster.Height * c * ratio)),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(0xFF, 0x00, 0xFF));
  {
    QPainter painter(&image);
    renderer.Paint(field, raster, painter);
  }
  image.setDevicePixelRatio(1);
  return image;
}

QImage Doubled(const QImage& image) {
  return image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

int CountOf(const QImage& image, const QColor& color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == color;
  return count;
}

TEST(DeviceRatio, CellsAndGridAreTheOrdinaryPictureWithEveryPixelDoubled) {
  TRaster raster(6, 5);
  raster.SetSquare(2, 2, false);
  TFieldRenderer renderer;
  renderer.ShowLines = false;
  for (int cellSize : {8, 13, 24}) {
    renderer.SetCellSize(cellSize);
    const QImage ordinary = PaintBoard(renderer, nullptr, raster);
    const QImage dense = PaintAtRatio(renderer, nullptr, raster, 2);
    EXPECT_EQ(dense, Doubled(ordinary)) << "cell " << cellSize;
  }
}

TEST(DeviceRatio, LinesAndDotsAreDrawnWithDevicePixels) {
  TRaster raster(8, 8);
  TField field(raster);
  ASSERT_TRUE(field.PlaceLine(TMove{2, 2, dirHorizontal, 0}, plApply));
  ASSERT_TRUE(field.PlaceLine(TMove{4, 4, dirRising, 1}, plApply));
  TFieldRenderer renderer;
  const QImage ordinary = PaintBoard(renderer, &field, raster);
  const QImage dense = PaintAtRatio(renderer, &field, raster, 2);
  ASSERT_EQ(dense.size(), ordinary.size() * 2);
  EXPECT_EQ(CountOf(dense, QColor(0xFF, 0x00, 0xFF)), 0);  // every pixel covered
  // The same drawing, scaled: each colour covers about four times as many pixels.
  for (const QColor& color : {renderer.Colors[0], renderer.Colors[1], renderer.DotOutlineColor}) {
    const double ratio = double(CountOf(dense, color)) / CountOf(ordinary, color);
    EXPECT_NEAR(ratio, 4.0, 0.8) << Name(color);
  }
  // The horizontal line centred on grid point (2, 2), between its dots, is a band of
  // twice its width.
  const int c = renderer.CellSize, w = renderer.LineWidth, r = renderer.DotRadius;
  const QRect betweenDots(2 * (2 * c + r + 1), 2 * (3 * c - w), 2 * (c - 2 * r - 2), 4 * w);
  const QRect band = BoundsOf(dense, renderer.Colors[0], betweenDots);
  EXPECT_EQ(band.height(), 2 * w);
  // Not an enlarged picture: the round edges of the dots have detail finer than a pixel.
  EXPECT_NE(dense, Doubled(ordinary));
}

}  // namespace

}  // namespace vexa
