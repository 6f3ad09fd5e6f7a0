#pragma once
// The look shared by the small windows: their fonts, the frame of a tool window without
// frame buttons, and the placing of controls whose text may outgrow their place.
//
// Every window is laid out in pixels for an 11-pixel Tahoma, so the fonts are given in
// pixels, not points: a screen with another resolution must not push the texts out of
// their places. Where Tahoma is missing, DejaVu Sans Condensed comes closest to its
// widths; Verdana's stand-in is DejaVu Sans, which was drawn after the same model.

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <Qt>
#include <algorithm>

namespace vexa {

inline QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(11);
  return font;
}

inline QFont BoldVerdanaFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}

// A small caption bar and neither system menu nor close, minimise or maximise button:
// such a window is closed only by its own buttons.
inline constexpr Qt::WindowFlags ToolWindowWithoutButtons = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Places a control at its spot, widened (never narrowed) where its text needs more room
// in the font at hand than the layout gave it. The control's font must be set already.
inline void PlaceWidening(QWidget* control, int left, int top, int width, int height) {
  const int needed = control->sizeHint().width();
  control->setGeometry(left, top, std::max(width, needed), height);
}

// How wide a window must be for the window manager to write its whole caption: desktops
// write it in a bold sans font, often larger than the window font (Openbox's 8 points
// come out as wide as 15 pixels here), between the window's icon and up to three frame
// buttons, which many window managers show on every window.
inline int CaptionWidth(const QString& caption) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
  font.setPixelSize(15);
  font.setBold(true);
  constexpr int IconAndButtons = 4 * 24;
  return QFontMetrics(font).horizontalAdvance(caption) + IconAndButtons;
}

// Centres a window on the screen it is on. Its frame counts once the window system has
// told its size, that is from the second showing on.
inline void CentreOnScreen(QWidget* window) {
  const QRect area = window->screen()->availableGeometry();
  const QSize outer = window->frameGeometry().size();
  window->move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

// Fixes a window's client size, widened where a control placed so far reaches closer than
// `margin` pixels to the right edge: a stand-in font wider than Tahoma must not cut texts
// off. Returns how many pixels wider than planned the window became.
inline int FixSizeWidening(QWidget* window, int width, int height, int margin) {
  int needed = width;
  for (const QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!control->isWindow()) needed = std::max(needed, control->geometry().right() + 1 + margin);
  window->setFixedSize(needed, height);
  return needed - width;
}

}  // namespace vexa
