// Every text of every window shows whole at the program's font, at every size and in
// every state in which the window occurs: labels, buttons, group captions, the window
// captions, the menu bar, the tool bar and the status bar.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <gtest/gtest.h>

#include "game/Game.h"
#include "ui/About.h"
#include "ui/DialogLook.h"
#include "ui/Main.h"
#include "ui/NewGame.h"
#include "ui/Progress.h"
#include "ui/RasterSave.h"
#include "ui/Rules.h"

namespace vexa {

namespace {

// The ampersand marks the shortcut letter and takes no width of its own, so "&Neu" is measured as
// "Neu". The text comes by value because remove() changes it in place.
QString Shown(QString text) { return text.remove(QLatin1Char('&')); }

// A push button centres its text between the style's margins.
bool PushButtonFits(const QPushButton* button) {
  const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  // The margin is added once, for both sides together; a text that fills the button exactly still
  // fits.
  return button->fontMetrics().horizontalAdvance(Shown(button->text())) + margin <= button->width();
}

// The texts of one control that do not show whole, or an empty text.
QString CutText(QWidget* control) {
  // geometry() is in the parent's coordinates, so it compares directly with the parent's own rect.
  // The control must have a parent; CutTexts passes only descendants of a window.
  const QRect inParent = control->geometry();
  const bool outsideParent = !control->parentWidget()->rect().contains(inParent);
  if (auto* label = qobject_cast<QLabel*>(control)) {
    if (label->text().isEmpty()) return {};
    // A wrapping label can always break its line, so what counts is the height it needs at its
    // present width. One that doesn't wrap is judged by width alone.
    const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                        : label->sizeHint().width() <= label->width();
    return fits && !outsideParent ? QString() : label->text();
  }
  // Must stay ahead of the QAbstractButton branch, which would match push buttons as well and
  // return without measuring them.
  if (auto* button = qobject_cast<QPushButton*>(control))
    return PushButtonFits(button) && !outsideParent ? QString() : button->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    // Other kinds of button, such as those in a tool bar, are not measured here; the tool bar
    // branch judges them together.
    if (!qobject_cast<QRadioButton*>(button) && !qobject_cast<QCheckBox*>(button)) return {};
    return button->sizeHint().width() <= button->width() && !outsideParent ? QString() : button->text();
  }
  if (auto* box = qobject_cast<QGroupBox*>(control)) {
    // The caption needs its text width plus 16 pixels: a title 100 wide fits a box of 116 but not
    // one of 115.
    const int needed = box->fontMetrics().horizontalAdvance(Shown(box->title())) + 2 * 8;
    return needed <= box->width() && !outsideParent ? QString() : box->title();
  }
  if (auto* bar = qobject_cast<QToolBar*>(control)) {
    // Buttons that do not fit go behind an extension button.
    const QWidget* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
    // The extension button can exist while hidden, so finding it is not enough; only a visible one
    // means that actions were pushed out.
    return more && more->isVisible() ? QStringLiteral("tool bar overflows") : QString();
  }
  if (auto* bar = qobject_cast<QMenuBar*>(control)) {
    for (QAction* menu : bar->actions())
      if (menu->isVisible() && bar->actionGeometry(menu).right() >= bar->width()) return menu->text();
    return {};
  }
  if (auto* status = qobject_cast<TStatusBar*>(control)) {
    status->grab();  // paints: a cut text becomes the tool tip
    return status->toolTip();
  }
  return {};
}

// Every cut text of a window, each with the class of its control, and its caption.
QStringList CutTexts(QWidget* window) {
  QStringList cut;
  if (window->width() < CaptionWidth(window->windowTitle())) cut << "caption: " + window->windowTitle();
  for (QWidget* control : window->findChildren<QWidget*>()) {
    // Child windows have their own caption and size and are checked on their own. isVisibleTo asks
    // whether the control would show if the window did, so the result doesn't depend on the window
    // itself being on screen.
    if (control->isWindow() || !control->isVisibleTo(window)) continue;
    const QString text = CutText(control);
    // className() includes the namespace, and the test with the overlong name compares against
    // that exact prefix.
    if (!text.isEmpty()) cut << QString(control->metaObject()->className()) + ": " + text;
  }
  return cut;
}

std::string Describe(const QStringList& texts) { return texts.join(" | ").toStdString(); }

// Builds the program's windows anew for each test. Windows holds the main form and Form merely
// points to it, so Form must not be used once Windows is gone.
class TextFit : public ::testing::Test {
protected:
  TVexaWindows Windows;
  TMainForm* Form = nullptr;

  void SetUp() override {
    CreateVexaWindows(Windows, {"vexa", "-debug"});
    Form = Windows.MainForm.get();
    Form->show();
  }

  void Board(int width, int height, const std::string& name1, const std::string& name2, int mode) {
    // The raster is replaced first because both players and the field are built from it. The
    // window is fitted last, when board, names and mode are all in place.
    Game->Raster = std::make_unique<TRaster>(width, height);
    Game->Players[0] = std::make_unique<TPlayer>(0, *Game->Raster, name1, true, 0);
    Game->Players[1] = std::make_unique<TPlayer>(1, *Game->Raster, name2, true, 0);
    Game->Field = std::make_unique<TField>(*Game->Raster);  // no game: no winner's box
    Form->SetMode(uint8_t(mode));
    Form->FitToField();
  }
};

// Checks the window as it starts, then 4 boards in 2 modes at 4 cell sizes with each of 2 players
// to move, which makes 64 combinations. The 1x1 board gives the texts the least room.
TEST_F(TextFit, MainWindowAtEveryBoardSizeZoomAndMode) {
  EXPECT_TRUE(CutTexts(Form).isEmpty()) << Describe(CutTexts(Form));
  struct Case {
    int width, height;
  } boards[] = {{1, 1}, {3, 3}, {10, 10}, {50, 50}};
  for (const Case& board : boards) {
    for (int mode : {1, 2}) {
      Board(board.width, board.height, "Maximilian Mustermann", "VEXA", mode);
      for (int cellSize : {8, 12, 24, 48}) {
        Form->Renderer->SetCellSize(cellSize);
        // A new cell size changes the room the board needs, so the window is fitted again before
        // anything is measured.
        Form->FitToField();
        for (int player : {0, 1}) {
          // Setting the player is enough: CutText grabs the status bar, which paints it afresh for
          // the player now to move.
          Game->Current = player;
          const QStringList cut = CutTexts(Form);
          EXPECT_TRUE(cut.isEmpty()) << board.width << "x" << board.height << " mode " << mode << " cell " << cellSize
                                     << ": " << Describe(cut);
        }
      }
    }
  }
  // The debug view's text in the last panel.
  Form->MShowRF1->trigger();
  EXPECT_TRUE(CutTexts(Form).isEmpty()) << Describe(CutTexts(Form));
}

// A name of 400 letters cannot fit, so here a cut text is the expected result: the window stays
// within the screen and the tool tip carries the full name.
TEST_F(TextFit, NameWiderThanTheScreenIsCutWithTheWholeNameAsToolTip) {
  const std::string name(400, 'M');
  Board(10, 10, name, "VEXA", 2);
  Game->Current = 0;
  EXPECT_LE(Form->width(), Form->screen()->availableGeometry().width());
  EXPECT_EQ(CutTexts(Form), QStringList{"vexa::TStatusBar: " + QString::fromStdString(name)});
  // With the short name to move, the tool tip must be empty again; one left over from the long
  // name would be reported as a cut text.
  Game->Current = 1;
  EXPECT_TRUE(CutTexts(Form).isEmpty());
}

// Moves each slider through its whole range under both field choices. While the second slider
// moves, the first stays at its maximum, where its own loop left it.
TEST(TextFitDialogs, NewGameDialogAtEveryStrengthAndChoice) {
  TNewGameForm form;
  form.show();
  for (QRadioButton* field : {form.CCustomField, form.CLoadField}) {
    field->setChecked(true);
    for (QSlider* bar : {form.CAILevel1, form.CAILevel2}) {
      form.CAgent1->setChecked(true);
      form.CAgent2->setChecked(true);
      for (int level = bar->minimum(); level <= bar->maximum(); ++level) {
        bar->setValue(level);
        const QStringList cut = CutTexts(&form);
        EXPECT_TRUE(cut.isEmpty()) << "strength " << level << ": " << Describe(cut);
      }
    }
  }
}

TEST(TextFitDialogs, SecondaryWindows) {
  TRasterSaveForm save;
  TProgressForm progress;
  TRuleForm rules;
  TAboutForm about;
  // The list type is spelled out because the four pointers have different types, from which no
  // common element type could be deduced.
  for (QWidget* window : std::initializer_list<QWidget*>{&save, &progress, &rules, &about}) {
    window->show();
    const QStringList cut = CutTexts(window);
    EXPECT_TRUE(cut.isEmpty()) << window->objectName().toStdString() << ": " << Describe(cut);
    window->hide();
  }
}

}  // namespace

}  // namespace vexa
