#pragma once
// Draws a raster and a grid-point field: cells, grid, the players' lines and a dot on
// every grid point, at a chosen cell size, through an off-screen picture.

#include <QColor>
#include <QImage>
#include <cstdint>
#include <memory>

#include "board/Fields.h"
#include "board/RasterField.h"

class QPainter;

namespace vexa {

// The colour table, indexed -1 to 4: free point, player 0, player 1, nobody,
// selection fill, selection outline.
struct TColorTable {
  QColor Entries[6];
  QColor& operator[](int index) { return Entries[index + 1]; }
  const QColor& operator[](int index) const { return Entries[index + 1]; }
};

class TFieldRenderer {
public:
  std::unique_ptr<QImage> Buffer;  // made by the first Paint, remade when the size or ratio changes
  int32_t CellSize = 24;
  int32_t LineWidth = 3;
  QColor NoSquareColor{0xC0, 0xB0, 0x70};
  QColor EmptyGridColor{0xD4, 0xCC, 0xA0};
  QColor SquareColor{0x78, 0x80, 0x88};
  QColor GridColor{0x40, 0x40, 0x40};
  int32_t DotRadius = 5;
  QColor DotOutlineColor{0x00, 0x00, 0x00};
  TColorTable Colors{{QColor(0xC0, 0xC0, 0xC0), QColor(0xFF, 0x00, 0x00), QColor(0x00, 0xFF, 0x00),
                      QColor(0x00, 0x00, 0x00), QColor(0x80, 0xC0, 0xFF), QColor(0x28, 0x38, 0x68)}};
  bool ShowLines = true;
  bool ShowPossibleOwner = false;
  bool FullLines = true;

  TFieldRenderer();

  void SetCellSize(int32_t size);
  // Draws the whole board into Buffer, at the target's device pixel ratio, and copies it
  // onto target at (0, 0). The field
  // is read only while ShowLines is on and may be null otherwise.
  void Paint(const TField* field, const TRaster& raster, QPainter& target);
  void Draw(const TField* field, const TRaster& raster, QPainter& target);
  void DrawSelection(int32_t x, int32_t y, QPainter& target);

private:
  // The steps of Draw, in the order in which they paint over each other.
  void DrawCells(const TRaster& raster, QPainter& painter) const;
  void DrawFrame(const TRaster& raster, QPainter& painter) const;
  void DrawGrid(const TRaster& raster, QPainter& painter) const;
  void DrawLines(const TField& field, QPainter& painter) const;
  void DrawDots(const TField& field, QPainter& painter) const;

  // Pixel position of grid point (j, i): the corner shared by its four cells.
  int32_t GridPixel(int32_t index) const { return (index + 1) * CellSize; }
};

}  // namespace vexa
