#pragma once
// The new-game dialog: which board (a new one of a chosen size or a saved one) and, for
// each player, name, human or computer, computer strength and colour. The dialog only
// collects these values; the main window reads them out of the controls after OK.

#include <QColor>
#include <QDialog>
#include <QFrame>

#include "ui/FieldList.h"

class QColorDialog;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QSlider;
class QSpinBox;

namespace vexa {

struct TFieldLoad;

// A colour swatch: a lowered panel filled with one colour that reports clicks. It takes
// the keyboard focus by tab, and the space bar then counts as a click.
class TColorPanel : public QFrame {
  Q_OBJECT
public:
  explicit TColorPanel(QWidget* parent = nullptr);

  QColor Color() const;
  void SetColor(const QColor& color);

signals:
  void Clicked();

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QColor CurrentColor;
};

class TNewGameForm : public QDialog {
  Q_OBJECT
public:
  explicit TNewGameForm(QWidget* parent = nullptr);

  // The board.
  QGroupBox* GField;
  QRadioButton* CCustomField;  // on: a new board of CWidth x CHeight
  QLabel* LWidth;
  QSpinBox* CWidth;  // 1 to 50; the edit box and its up-down buttons in one
  QSpinBox* EWidth;  // the same control as CWidth
  QLabel* LHeight;
  QSpinBox* CHeight;               // 1 to 50
  QSpinBox* EHeight;               // the same control as CHeight
  QRadioButton* CLoadField;        // on: the saved board selected in CSelectField
  TElidingComboBox* CSelectField;  // names of the saved boards; nothing selected when empty

  // Player 1 (index 0).
  QGroupBox* GPlayer1;
  QLabel* LName1;
  QLineEdit* EName1;
  QRadioButton* CHuman1;
  QRadioButton* CAgent1;
  QLabel* LAILevel1;
  QSlider* CAILevel1;  // computer strength 0 to 5
  QLabel* LColor1;
  TColorPanel* PColor1;

  // Player 2 (index 1).
  QGroupBox* GPlayer2;
  QLabel* LName2;
  QLineEdit* EName2;
  QRadioButton* CHuman2;
  QRadioButton* CAgent2;
  QLabel* LAILevel2;
  QSlider* CAILevel2;
  QLabel* LColor2;
  TColorPanel* PColor2;

  // Describe the strength bar that moved last; hidden at every showing.
  QLabel* LAILevel;
  QLabel* LAILevelDescription;

  QPushButton* BOK;
  QPushButton* BCancel;
  QColorDialog* ColorPicker;

  // The words for a computer strength of 0 to 5; empty outside.
  static QString AILevelDescription(int level);

  void FormShow();
  void PlayerTypeClick();
  void FieldTypeClick();
  void CAILevelChange(int position);
  // True when the key was Escape, which cancels the dialog; other keys are left alone.
  bool FormKeyPress(QKeyEvent* event);
  void PColorClick(TColorPanel* panel);

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateFieldBox();
  QGroupBox* CreatePlayerBox(int left, const QString& caption, const QString& name, QLabel*& lName, QLineEdit*& eName,
                             QRadioButton*& cHuman, QRadioButton*& cAgent, QLabel*& lAILevel, QSlider*& cAILevel,
                             QLabel*& lColor, TColorPanel*& pColor);
  void CreateBottomRow();
  void SetTabOrder();
  void WatchKeysOfControls();
  void ReselectField();
};

// The error box text for a saved board that could not be loaded: the board's name and
// why, e.g. "Spielfeld „Turm“ kann nicht geladen werden: die Datei ist leer."
QString FieldLoadMessage(const QString& name, const TFieldLoad& load);

}  // namespace vexa
