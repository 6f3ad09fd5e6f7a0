#pragma once
// Shared helpers for the renderer tests: painting into an image and reading its pixels.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <string>

#include "board/Fields.h"
#include "board/RasterField.h"
#include "render/Render.h"

namespace vexa {

// Paints the board onto a fresh image the size of the picture. The image starts in a
// colour the renderer never uses, so a pixel it fails to cover shows up.
inline QImage PaintBoard(TFieldRenderer& renderer, const TField* field, const TRaster& raster) {
  QImage image(raster.Width * renderer.CellSize, raster.Height * renderer.CellSize, QImage::Format_RGB32);
  image.fill(QColor(0xFF, 0x00, 0xFF));
  QPainter painter(&image);
  renderer.Paint(field, raster, painter);
  return image;
}

// Colours as "#rrggbb", so that a failed comparison reads well.
inline std::string Name(const QColor& color) { return color.name().toStdString(); }
inline std::string PixelName(const QImage& image, int x, int y) {
  if (!image.rect().contains(x, y)) return "outside";
  return Name(image.pixelColor(x, y));
}

// The smallest rectangle holding every pixel of the colour within the search area.
inline QRect BoundsOf(const QImage& image, const QColor& color, const QRect& area) {
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == color) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// A field with no grid point at all: no lines and no dots until a test makes some.
inline void ClearPoints(TField& field) {
  for (TGridPoint& point : field.Points) point = TGridPoint{-2, 2, 0, 0};
}

}  // namespace vexa
