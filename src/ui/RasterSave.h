#pragma once
// The dialog that asks for the name under which the designed board is saved. It checks
// nothing: the main window saves under whatever text CSaveName holds after OK.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QShowEvent;

namespace vexa {

class TRasterSaveForm : public QDialog {
  Q_OBJECT
public:
  explicit TRasterSaveForm(QWidget* parent = nullptr);

  QLabel* TheLabel;
  QComboBox* CSaveName;  // the name: typed, or picked from the saved boards
  QPushButton* BOK;
  QPushButton* BCancel;

  void FormShow();

protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace vexa
