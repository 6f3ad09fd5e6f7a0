/*
 * Paints the tool pictures in code instead of loading them. MakeToolImages hands one drawing
 * function after the other to Picture, which gives each a fresh transparent pixmap and painter, so
 * pens, brushes and transformations left behind by one picture cannot reach the next. The order of
 * the resulting list has to match TToolImage.
 */
#include "ui/ToolImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vexa {

namespace {

using DrawFn = void (*)(QPainter&);

QIcon Picture(DrawFn draw) {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined content; without this, stray pixels could show around the drawing.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  draw(painter);
  return QIcon(pixmap);
}

// A small board with a red and a green line: a new game.
void DrawNewGame(QPainter& p) {
  p.fillRect(QRect(1, 1, 14, 14), QColor(0x78, 0x80, 0x88));
  p.setPen(QColor(0x40, 0x40, 0x40));
  // Runs for 1, 8 and 15, giving three lines each way. The added 0.5 centres a line on its pixels;
  // on whole coordinates antialiasing would smear it over two.
  for (int i = 1; i <= 15; i += 7) {
    p.drawLine(QPointF(i + 0.5, 1), QPointF(i + 0.5, 15));
    p.drawLine(QPointF(1, i + 0.5), QPointF(15, i + 0.5));
  }
  p.setPen(QPen(QColor(0xFF, 0x00, 0x00), 2));
  p.drawLine(QPointF(2, 14), QPointF(14, 2));
  p.setPen(QPen(QColor(0x00, 0xC0, 0x00), 2));
  p.drawLine(QPointF(2, 4.5), QPointF(8, 4.5));
}

void Triangle(QPainter& p, const QColor& fill) {
  QPainterPath path;
  path.moveTo(4, 2);
  path.lineTo(14, 8);
  path.lineTo(4, 14);
  path.closeSubpath();
  p.setPen(QPen(fill.darker(160), 1));
  p.setBrush(fill);
  p.drawPath(path);
}

void DrawPlay(QPainter& p) { Triangle(p, QColor(0x20, 0xB0, 0x40)); }

void DrawContinue(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x70, 0xD0));
  // Ends at 4.5, just past the triangle's left edge at 4, so the two shapes join without a gap.
  p.drawRect(QRectF(2, 2, 2.5, 12));
  Triangle(p, QColor(0x20, 0x70, 0xD0));
}

// A curved arrow; mirrored for redo.
void Arrow(QPainter& p, bool toRight) {
  // Together these map x to 16 - x, so the tip at 1 lands on 15. In the opposite order x would
  // become -16 - x, outside the picture.
  if (toRight) {
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  QColor colour(0x20, 0x50, 0xA0);
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
  // The curve is open, and a brush would fill the area between it and its chord.
  p.setBrush(Qt::NoBrush);
  QPainterPath arc;
  arc.moveTo(5, 6);
  arc.cubicTo(11, 6, 14, 8, 13, 13);
  p.drawPath(arc);
  QPainterPath head;
  head.moveTo(1, 6);
  head.lineTo(6, 2);
  head.lineTo(6, 10);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(head);
}

void DrawUndo(QPainter& p) { Arrow(p, false); }
void DrawRedo(QPainter& p) { Arrow(p, true); }

// A floppy disk.
void DrawSaveBoard(QPainter& p) {
  p.setPen(QPen(QColor(0x20, 0x20, 0x40), 1));
  p.setBrush(QColor(0x40, 0x50, 0x90));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
  p.setBrush(QColor(0xF0, 0xF0, 0xF0));
  // Shares the top edge of the case at 1.5, as the lower rectangle shares its bottom edge at 14.5.
  p.drawRect(QRectF(4.5, 1.5, 7, 5));
  p.setBrush(QColor(0xC0, 0xC0, 0xC0));
  p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

// A red octagon with a white bar.
void DrawStop(QPainter& p) {
  QPolygonF octagon;
  for (QPointF point : {QPointF(5, 1), QPointF(11, 1), QPointF(15, 5), QPointF(15, 11), QPointF(11, 15), QPointF(5, 15),
                        QPointF(1, 11), QPointF(1, 5)})
    octagon << point;
  p.setPen(QPen(QColor(0x80, 0x00, 0x00), 1));
  p.setBrush(QColor(0xD0, 0x20, 0x20));
  p.drawPolygon(octagon);
  p.fillRect(QRectF(4, 7, 8, 2), Qt::white);
}

void DrawPause(QPainter& p) {
  p.setPen(QPen(QColor(0x60, 0x40, 0x00), 1));
  p.setBrush(QColor(0xE0, 0xA0, 0x20));
  // With its outline this bar covers 3 to 7 and the other 9 to 13, leaving 3 pixels free on either
  // side.
  p.drawRect(QRectF(3.5, 2.5, 3, 11));
  p.drawRect(QRectF(9.5, 2.5, 3, 11));
}

}  // namespace

// The position here is the picture's index: DrawContinue stands last because imgContinue is 7.
QVector<QIcon> MakeToolImages() {
  return {Picture(DrawNewGame),   Picture(DrawPlay), Picture(DrawUndo),  Picture(DrawRedo),
          Picture(DrawSaveBoard), Picture(DrawStop), Picture(DrawPause), Picture(DrawContinue)};
}

}  // namespace vexa
