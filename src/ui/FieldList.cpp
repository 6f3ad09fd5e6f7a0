/*
 * Turns the file names of saved boards into sorted texts and draws a combo box that cuts its
 * current one. SavedFieldNames drops the names FileNameText rejects before sorting. In the box,
 * painting and the tool tip both go through DisplayedText, so they agree on whether a name is cut.
 */
#include "ui/FieldList.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QScreen>
#include <QStringDecoder>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <vector>

#include "board/RasterField.h"

namespace vexa {

std::optional<QString> FileNameText(const std::string& bytes) {
  // Stateless makes a sequence broken off at the end of the bytes an error too, instead of being
  // held for a further call.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  if (decoder.hasError()) return std::nullopt;
  return text;
}

void SortForReading(QStringList& names) {
  QCollator collator;  // the user's language
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
    const int order = collator.compare(a, b);
    // Names the collator finds equal, such as "Abc" and "abc", fall back to code unit order, "Abc"
    // first; std::sort alone would leave their order open.
    return order != 0 ? order < 0 : a < b;
  });
}

QStringList SavedFieldNames() {
  std::vector<std::string> files;
  ListFieldFiles(files);
  QStringList names;
  for (const std::string& file : files)
    if (const std::optional<QString> name = FileNameText(file)) names << *name;
  SortForReading(names);
  return names;
}

TElidingComboBox::TElidingComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, &TElidingComboBox::UpdateToolTip);
}

int TElidingComboBox::TextWidth() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
}

QString TElidingComboBox::DisplayedText() const {
  return fontMetrics().elidedText(currentText(), Qt::ElideRight, TextWidth());
}

void TElidingComboBox::UpdateToolTip() { setToolTip(DisplayedText() == currentText() ? QString() : currentText()); }

void TElidingComboBox::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  UpdateToolTip();
}

// As QComboBox paints itself, with the text cut to its room.
void TElidingComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Only the painted option gets the cut text; currentText() keeps the whole name.
  option.currentText = DisplayedText();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// The open list shows every name whole, as far as the screen allows.
void TElidingComboBox::showPopup() {
  const int frame = 2 * view()->frameWidth() + view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int widest = view()->sizeHintForColumn(0) + frame;
  // The screen's limit is applied last and wins: a box of 150 with names needing 400 gives 400, on
  // a 360 wide screen 360.
  view()->setMinimumWidth(std::min(std::max(width(), widest), screen()->availableGeometry().width()));
  QComboBox::showPopup();
}

}  // namespace vexa
