#include "render/Render.h"

#include <QPainter>
#include <QPen>
#include <array>
#include <cmath>

#include "board/Tables.h"

namespace vexa {

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

QPen SolidPen(const QColor& color, int width) { return QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }

// Draws a horizontal, vertical or 45-degree line that covers its start pixel and stops
// just before its end pixel, whatever its direction, with the painter's pen. On a
// high-density surface a pixel means a square of device pixels.
void DrawSegment(QPainter& painter, QPoint from, QPoint to) {
  const QPoint step(Sign(to.x() - from.x()), Sign(to.y() - from.y()));
  if (painter.pen().widthF() <= 1 && painter.device()->devicePixelRatioF() == 1) {
    // Qt draws one-pixel lines with flat caps from the smaller to the larger x (or y,
    // for vertical lines) and leaves out the pixel at the larger end; a line running the
    // other way is handed over as the same pixels in that order.
    if (step.x() < 0 || (step.x() == 0 && step.y() < 0)) painter.drawLine(to - step, from - step);
    else painter.drawLine(from, to);
    return;
  }
  // A wide pen, or any pen scaled up to device pixels, fills a band around the
  // mathematical line, and a device pixel is painted when its centre lies inside. Pixel (x, y) is the unit square from
  // (x, y) to (x + 1, y + 1): moving the line onto the pixel centres and then half a step back puts the flat caps on
  // the near edges of the start pixel and of the end pixel, so the band covers the one and not the other, and an
  // odd-width band lies evenly around the centre pixels.
  const QPointF shift(0.5 - 0.5 * step.x(), 0.5 - 0.5 * step.y());
  painter.drawLine(QPointF(from) + shift, QPointF(to) + shift);
}

// Draws the filled, outlined ellipse in the box from (left, top) to (right, bottom),
// right and bottom excluded. Qt outlines an ellipse one pixel past the right and bottom
// of its QRect, hence the box shrunk by one.
void DrawEllipse(QPainter& painter, int left, int top, int right, int bottom) {
  painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

}  // namespace

TFieldRenderer::TFieldRenderer() { SetCellSize(24); }

void TFieldRenderer::SetCellSize(int32_t size) {
  if (size < 8) size = 8;
  CellSize = size;
  LineWidth = size / 8;
  DotRadius = (size / 5) | 1;
}

// On a high-density screen the picture has as many device pixels as the target has per
// logical pixel, so it is drawn sharp instead of being enlarged afterwards.
void TFieldRenderer::Paint(const TField* field, const TRaster& raster, QPainter& target) {
  const qreal ratio = target.device()->devicePixelRatioF();
  const QSize pixels(int(std::ceil(raster.Width * CellSize * ratio)), int(std::ceil(raster.Height * CellSize * ratio)));
  if (!Buffer || Buffer->size() != pixels || Buffer->devicePixelRatioF() != ratio) {
    Buffer = std::make_unique<QImage>(pixels, QImage::Format_RGB32);
    Buffer->setDevicePixelRatio(ratio);
  }
  {
    QPainter painter(Buffer.get());
    Draw(field, raster, painter);
  }
  target.drawImage(0, 0, *Buffer);
}

void TFieldRenderer::Draw(const TField* field, const TRaster& raster, QPainter& target) {
  target.save();
  // Every pixel is placed exactly; smoothing would blur the one-pixel grid.
  target.setRenderHint(QPainter::Antialiasing, false);
  DrawCells(raster, target);
  DrawFrame(raster, target);
  DrawGrid(raster, target);
  if (ShowLines && field) {
    DrawLines(*field, target);
    DrawDots(*field, target);
  }
  target.restore();
}

void TFieldRenderer::DrawSelection(int32_t x, int32_t y, QPainter& target) {
  target.save();
  target.setRenderHint(QPainter::Antialiasing, false);
  target.setBrush(Colors[3]);
  target.setPen(SolidPen(Colors[4], 1));
  const int px = GridPixel(x), py = GridPixel(y), r = DotRadius;
  DrawEllipse(target, px - r, py - r, px + r, py + r);
  target.restore();
}

// The inside of every cell; its top row and left column are left for the grid.
void TFieldRenderer::DrawCells(const TRaster& raster, QPainter& painter) const {
  const int c = CellSize;
  for (int y = 0; y < raster.Height; ++y)
    for (int x = 0; x < raster.Width; ++x)
      painter.fillRect(QRect(x * c + 1, y * c + 1, c - 1, c - 1), raster.GetSquare(x, y) ? SquareColor : NoSquareColor);
}

// The right and bottom sides fall just outside the picture, so only the top row and the
// left column show.
void TFieldRenderer::DrawFrame(const TRaster& raster, QPainter& painter) const {
  const int right = raster.Width * CellSize, bottom = raster.Height * CellSize;
  painter.setPen(SolidPen(EmptyGridColor, 1));
  DrawSegment(painter, QPoint(0, 0), QPoint(right, 0));
  DrawSegment(painter, QPoint(right, 0), QPoint(right, bottom));
  DrawSegment(painter, QPoint(right, bottom), QPoint(0, bottom));
  DrawSegment(painter, QPoint(0, bottom), QPoint(0, 0));
}

// A grid segment is dark when it borders a square, pale between two cells of no square.
void TFieldRenderer::DrawGrid(const TRaster& raster, QPainter& painter) const {
  const int c = CellSize;
  for (int y = 0; y < raster.Height; ++y) {
    for (int x = 0; x + 1 < raster.Width; ++x) {
      const bool bordersSquare = raster.GetSquare(x, y) || raster.GetSquare(x + 1, y);
      painter.setPen(SolidPen(bordersSquare ? GridColor : EmptyGridColor, 1));
      DrawSegment(painter, QPoint((x + 1) * c, y * c), QPoint((x + 1) * c, (y + 1) * c));
    }
  }
  for (int y = 0; y + 1 < raster.Height; ++y) {
    for (int x = 0; x < raster.Width; ++x) {
      const bool bordersSquare = raster.GetSquare(x, y) || raster.GetSquare(x, y + 1);
      painter.setPen(SolidPen(bordersSquare ? GridColor : EmptyGridColor, 1));
      DrawSegment(painter, QPoint(x * c, (y + 1) * c), QPoint((x + 1) * c, (y + 1) * c));
    }
  }
}

void TFieldRenderer::DrawLines(const TField& field, QPainter& painter) const {
  const int v = FullLines ? CellSize : CellSize / 2;
  for (int i = 0; i < field.Height; ++i) {
    for (int j = 0; j < field.Width; ++j) {
      const TGridPoint* point = field.PointAt(j, i);
      if (point->Owner < -1 || point->Owner > 1) continue;
      painter.setPen(SolidPen(Colors[point->Owner], LineWidth));
      const int px = GridPixel(j), py = GridPixel(i);
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
        if (!(point->Lines & d)) continue;
        // The line's end points, v pixels per grid step from its centre.
        const std::array<TGridXY, 2> ends = LineEnds(TMove{j, i, d, point->Owner});
        DrawSegment(painter, QPoint(px + (ends[0].X - j) * v, py + (ends[0].Y - i) * v),
                    QPoint(px + (ends[1].X - j) * v, py + (ends[1].Y - i) * v));
      }
    }
  }
}

void TFieldRenderer::DrawDots(const TField& field, QPainter& painter) const {
  const int r = DotRadius;
  painter.setPen(SolidPen(DotOutlineColor, 1));
  for (int i = 0; i < field.Height; ++i) {
    for (int j = 0; j < field.Width; ++j) {
      const TGridPoint* point = field.PointAt(j, i);
      int k = point->Owner;
      if (ShowPossibleOwner && k == -1) k = point->PossibleOwner;
      if (k < -1 || k > 2) continue;
      painter.setBrush(Colors[k]);
      const int px = GridPixel(j), py = GridPixel(i);
      DrawEllipse(painter, px - r, py - r, px + r, py + r);
    }
  }
}

}  // namespace vexa
