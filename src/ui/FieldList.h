#pragma once
// The saved boards as the dialogs offer them, and the closed list box that shows a long
// board name cut with an ellipsis.

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace vexa {

// A file name as text, or nothing when its bytes are no valid UTF-8: such a name could
// only be shown with replacement characters, and that text would open no file.
std::optional<QString> FileNameText(const std::string& bytes);

// Sorts names as the user's language orders words, with the letter case ignored; names
// that differ only in case follow each other in a fixed order.
void SortForReading(QStringList& names);

// The names of the saved boards that can be shown and opened again, sorted for reading.
QStringList SavedFieldNames();

// A drop-down list whose closed box cuts a name that does not fit with an ellipsis and
// then shows it whole as its tool tip; the open list is as wide as its longest name.
class TElidingComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TElidingComboBox(QWidget* parent = nullptr);

  // The text the closed box shows.
  QString DisplayedText() const;
  void showPopup() override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  int TextWidth() const;
  void UpdateToolTip();
};

}  // namespace vexa
