#include "render/Render.h"

#include <QPainter>

TFieldRenderer::TFieldRenderer() { SetCellSize(24); }

void TFieldRenderer::SetCellSize(int32_t size) {
  if (size < 8) size = 8;
  CellSize = size;
  LineWidth = size / 8;
  DotRadius = (size / 5) | 1;
}

void TFieldRenderer::Paint(const TField* field, const TRaster& raster, QPainter& target) {
  int w = raster.Width * CellSize, h = raster.Height * CellSize;
  if (!Buffer || Buffer->width() != w || Buffer->height() != h)
    Buffer = std::make_unique<QImage>(w, h, QImage::Format_RGB32);
  {
    QPainter painter(Buffer.get());
    Draw(field, raster, painter);
  }
  target.drawImage(0, 0, *Buffer);
}

void TFieldRenderer::Draw(const TField*, const TRaster&, QPainter&) {}

void TFieldRenderer::DrawSelection(int32_t, int32_t, QPainter&) {}
