// The new-game dialog and the four small windows, driven offscreen as a user would.
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <QEnterEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "board/RasterField.h"
#include "ui/About.h"
#include "ui/FieldList.h"
#include "ui/NewGame.h"
#include "ui/Progress.h"
#include "ui/RasterSave.h"
#include "ui/Rules.h"

namespace vexa {

namespace {

// Board files live in ./Fields, so every test works in a folder of its own.
class ScratchFolder : public ::testing::Test {
protected:
  // QTemporaryDir has already made the folder when the fixture was constructed, so this checks it
  // and moves into it. The old working directory must be read before the change, because TearDown
  // returns to it.
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    PreviousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));
  }
  // Runs before Folder is destroyed and removes its directory, so the process is not left in a
  // deleted folder and the next test starts from a valid path.
  void TearDown() override { QDir::setCurrent(PreviousFolder); }

  // Takes the bare name, so "Alpha" becomes Fields/Alpha.VEXA. mkpath also succeeds when the
  // folder is already there, and WriteOnly empties an existing file, so saving a name twice leaves
  // one board. A failed ASSERT here leaves this helper, not the calling test.
  static void SaveField(const QString& name) {
    QDir().mkpath(QStringLiteral("Fields"));
    QFile file(QStringLiteral("Fields/") + name + QStringLiteral(".VEXA"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("...\r\n.#.\r\n...\r\n");
  }
  // The file must exist: removing a missing one returns false and fails the test, which catches a
  // misspelt name.
  static void DeleteField(const QString& name) {
    ASSERT_TRUE(QFile::remove(QStringLiteral("Fields/") + name + QStringLiteral(".VEXA")));
  }
  // The saved boards in the order the dialogs list them.
  static QStringList Listing() { return SavedFieldNames(); }
  // Reads the items in the order they are displayed, so comparing with a list also checks the
  // sorting. An empty box gives an empty list.
  static QStringList Entries(const QComboBox* box) {
    QStringList result;
    for (int i = 0; i < box->count(); ++i) result << box->itemText(i);
    return result;
  }

  // Removes its directory and everything in it on destruction, including boards that a test left
  // behind.
  QTemporaryDir Folder;
  QString PreviousFolder;
};

// Shows a dialog modally, does `act` once its event loop runs, and returns its result.
int ExecWhile(QDialog& dialog, const std::function<void()>& act) {
  // The zero timer cannot fire before exec() runs its event loop, so `act` finds the dialog
  // already open. `act` has to close the dialog, as exec() returns only then. Because exec()
  // blocks, lambdas may capture the test's locals by reference.
  QTimer::singleShot(0, &dialog, act);
  return dialog.exec();
}

// The controls that Tab visits, in order, starting at `first`. A control that hands its
// focus on to an inner edit field (spin box, editable combo box) is visited as that field.
std::vector<QWidget*> TabChain(QWidget* first, int length) {
  // `first` is taken without a check. The focus chain is a ring, so asking for one entry more than
  // there are controls must end on `first` again. At least one widget in the ring has to qualify,
  // or the loop would not end.
  std::vector<QWidget*> chain{first};
  QWidget* current = first;
  while (static_cast<int>(chain.size()) < length) {
    current = current->nextInFocusChain();
    // A widget with a focus proxy is passed over, as its focus goes to the proxy. isVisibleTo asks
    // whether the widget would show if the window did, so the walk also works on a form that has
    // not been shown yet. Disabled controls are counted too.
    const bool visited = (current->focusPolicy() & Qt::TabFocus) && current->focusProxy() == nullptr &&
                         current->isVisibleTo(first->window());
    if (!visited) continue;
    // Where the parent hands its focus to this child, the parent is recorded, so expected lists
    // can name the form's own members instead of inner edit fields.
    QWidget* outer = current->parentWidget();
    chain.push_back(outer != nullptr && outer->focusProxy() == current ? outer : current);
  }
  return chain;
}

// The label is wide enough for its text and lies wholly inside its window.
bool ShowsWholeText(const QLabel* label) {
  // The size hint is the width the text needs in the font at hand. QRect::right() is left + width
  // - 1, so a label at 0 with width 100 ends at 99 and still fits a parent 100 wide.
  return label->width() >= label->sizeHint().width() && label->geometry().right() < label->parentWidget()->width();
}

bool HasNoFrameButtons(const QWidget& window) {
  // CustomizeWindowHint switches off the default title bar hints, so just the ones named count.
  // The title hint must be there for the caption, and a single one of the four button hints makes
  // the result false.
  const Qt::WindowFlags flags = window.windowFlags();
  return (flags & Qt::CustomizeWindowHint) && (flags & Qt::WindowTitleHint) &&
         !(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowMaximizeButtonHint));
}

// ---------------------------------------------------------------------------------------
// New-game dialog

using NewGameForm = ScratchFolder;

// The form is built but not shown, and the scratch folder has no boards, so this is the state the
// constructor leaves behind.
TEST_F(NewGameForm, StartsWithTheGivenControls) {
  TNewGameForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Neues Spiel"));
  EXPECT_EQ(form.size(), QSize(377, 165));
  // Equal minimum and maximum sizes mean that the user cannot resize the window.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());

  EXPECT_EQ(form.GField->title(), QStringLiteral("Spielfeld"));
  EXPECT_EQ(form.CCustomField->text(), QStringLiteral("Benutzerdefiniert"));
  EXPECT_TRUE(form.CCustomField->isChecked());
  EXPECT_EQ(form.CLoadField->text(), QStringLiteral("Spielfeld laden"));
  EXPECT_FALSE(form.CLoadField->isChecked());
  EXPECT_EQ(form.LWidth->text(), QStringLiteral("Breite:"));
  EXPECT_EQ(form.LHeight->text(), QStringLiteral("Höhe:"));
  for (QSpinBox* size : {form.CWidth, form.CHeight}) {
    EXPECT_EQ(size->value(), 10);
    EXPECT_EQ(size->minimum(), 1);
    EXPECT_EQ(size->maximum(), 50);
    EXPECT_FALSE(size->wrapping());
  }
  // These compare pointers: both names refer to the same spin box, so a value set through one is
  // read through the other.
  EXPECT_EQ(form.EWidth, form.CWidth);
  EXPECT_EQ(form.EHeight, form.CHeight);
  EXPECT_FALSE(form.CSelectField->isEditable());
  EXPECT_EQ(form.CSelectField->count(), 0);
  EXPECT_EQ(form.CSelectField->currentIndex(), -1);

  EXPECT_EQ(form.GPlayer1->title(), QStringLiteral("Spieler 1"));
  EXPECT_EQ(form.GPlayer2->title(), QStringLiteral("Spieler 2"));
  EXPECT_EQ(form.EName1->text(), QStringLiteral("Spieler"));
  EXPECT_EQ(form.EName2->text(), QStringLiteral("VEXA"));
  EXPECT_TRUE(form.CHuman1->isChecked());
  EXPECT_FALSE(form.CAgent1->isChecked());
  EXPECT_FALSE(form.CHuman2->isChecked());
  EXPECT_TRUE(form.CAgent2->isChecked());
  EXPECT_EQ(form.PColor1->Color(), QColor(0xFF, 0x00, 0x00));
  EXPECT_EQ(form.PColor2->Color(), QColor(0x00, 0xFF, 0x00));
  // Six positions, 0 to 5, match the six descriptions checked further down. The page step of 1
  // keeps a click beside the handle from skipping a level.
  for (QSlider* bar : {form.CAILevel1, form.CAILevel2}) {
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 5);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(bar->pageStep(), 1);
    EXPECT_EQ(bar->tickPosition(), QSlider::TicksBelow);
  }
  for (QLabel* label : {form.LName1, form.LName2}) EXPECT_EQ(label->text(), QStringLiteral("Name:"));
  for (QLabel* label : {form.LAILevel1, form.LAILevel2}) EXPECT_EQ(label->text(), QStringLiteral("Stärke:"));
  for (QLabel* label : {form.LColor1, form.LColor2}) EXPECT_EQ(label->text(), QStringLiteral("Farbe:"));
  EXPECT_EQ(form.CHuman2->text(), QStringLiteral("Mensch"));
  EXPECT_EQ(form.CAgent2->text(), QStringLiteral("KI"));

  // isHidden() is needed here: in a form not yet shown isVisible() is false for every child, so it
  // could not tell a label hidden on purpose from the others.
  EXPECT_TRUE(form.LAILevel->isHidden());
  EXPECT_TRUE(form.LAILevelDescription->isHidden());
  EXPECT_EQ(form.BOK->text(), QStringLiteral("OK"));
  EXPECT_TRUE(form.BOK->isDefault());
  EXPECT_EQ(form.BCancel->text(), QStringLiteral("Abbrechen"));
}

TEST_F(NewGameForm, TabVisitsTheControlsBoxByBox) {
  TNewGameForm form;
  // Seventeen controls, with the first repeated as the eighteenth entry to show that Tab returns
  // to the start. A control added to the form needs its place in this list.
  const std::vector<QWidget*> expected = {
      form.CCustomField, form.CWidth,    form.CHeight,   form.CLoadField, form.CSelectField, form.EName1,
      form.CHuman1,      form.CAgent1,   form.CAILevel1, form.PColor1,    form.EName2,       form.CHuman2,
      form.CAgent2,      form.CAILevel2, form.PColor2,   form.BOK,        form.BCancel,      form.CCustomField};
  EXPECT_EQ(TabChain(form.CCustomField, static_cast<int>(expected.size())), expected);
}

TEST_F(NewGameForm, FirstShowingSelectsTheFirstOfThreeSavedFields) {
  for (const QString name : {"Alpha", "Beta", "Gamma"}) SaveField(name);
  TNewGameForm form;
  form.show();

  // The expected order comes from the function that lists the boards, so this test does not depend
  // on the sorting rule, which has a test of its own.
  EXPECT_EQ(Entries(form.CSelectField), Listing());
  EXPECT_EQ(form.CSelectField->currentIndex(), 0);
  EXPECT_TRUE(form.CWidth->isEnabled());
  EXPECT_TRUE(form.LWidth->isEnabled());
  EXPECT_TRUE(form.CHeight->isEnabled());
  EXPECT_FALSE(form.CSelectField->isEnabled());
  // The strength controls follow the player types set at the start: player 1 is human, so his are
  // off, and player 2 is the computer, so its are on.
  EXPECT_FALSE(form.CAILevel1->isEnabled());
  EXPECT_FALSE(form.LAILevel1->isEnabled());
  EXPECT_TRUE(form.CAILevel2->isEnabled());
  EXPECT_TRUE(form.LAILevel2->isEnabled());
  EXPECT_FALSE(form.LAILevel->isVisible());
  EXPECT_FALSE(form.LAILevelDescription->isVisible());
}

TEST_F(NewGameForm, WithoutSavedFieldsNothingIsSelected) {
  TNewGameForm form;
  form.show();
  EXPECT_EQ(form.CSelectField->count(), 0);
  EXPECT_EQ(form.CSelectField->currentIndex(), -1);
}

// Goes through three showings of one form: choose a board, reopen after another was saved, reopen
// after the chosen one was deleted. The list is refilled at each showing, and the choice is looked
// up by name in the new list.
TEST_F(NewGameForm, ChosenFieldStaysChosenWhileItsFileExists) {
  for (const QString name : {"Alpha", "Beta", "Gamma"}) SaveField(name);
  TNewGameForm form;
  form.show();
  QTest::mouseClick(form.CLoadField, Qt::LeftButton);
  form.CSelectField->setCurrentIndex(1);
  const QString chosen = form.CSelectField->currentText();
  // The form was opened with show(), so there is no exec() to return a value. The click still
  // stores the result and hides the form, which the next show() relies on.
  QTest::mouseClick(form.BOK, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);

  SaveField(QStringLiteral("Delta"));  // saved in the meantime: shows up
  form.show();
  EXPECT_EQ(Entries(form.CSelectField), Listing());
  EXPECT_TRUE(Entries(form.CSelectField).contains(QStringLiteral("Delta")));
  EXPECT_EQ(form.CSelectField->currentText(), chosen);
  EXPECT_TRUE(form.CLoadField->isChecked());
  EXPECT_FALSE(form.CWidth->isEnabled());
  EXPECT_TRUE(form.CSelectField->isEnabled());
  // show() does nothing on a visible window, so without this the list would not be refilled after
  // the deletion.
  form.hide();

  DeleteField(chosen);
  form.show();
  EXPECT_FALSE(Entries(form.CSelectField).contains(chosen));
  // With its board gone the choice falls back to the first entry, not to a neighbour of the old
  // position.
  EXPECT_EQ(form.CSelectField->currentIndex(), 0);
}

TEST_F(NewGameForm, ChosenFieldIsFoundAgainWhateverItsLetterCase) {
  for (const QString name : {"Alpha", "Beta", "Gamma"}) SaveField(name);
  TNewGameForm form;
  form.show();
  // On a box that is not editable this selects the entry with that text and changes nothing if
  // there is none.
  form.CSelectField->setCurrentText(QStringLiteral("Beta"));
  form.hide();

  // Deleting comes first because on a file system that ignores letter case both names mean one
  // file: saving "BETA" first would reuse "Beta", and the deletion would then remove it.
  DeleteField(QStringLiteral("Beta"));
  SaveField(QStringLiteral("BETA"));
  form.show();
  EXPECT_EQ(form.CSelectField->currentText(), QStringLiteral("BETA"));
}

TEST_F(NewGameForm, PlayerTypeEnablesTheStrengthOfComputersOnly) {
  TNewGameForm form;
  form.show();
  // Real clicks are used, so the test covers the radio buttons' mutual exclusion and the signals
  // behind it as well as the resulting state.
  QTest::mouseClick(form.CAgent1, Qt::LeftButton);
  EXPECT_TRUE(form.CAILevel1->isEnabled());
  EXPECT_TRUE(form.LAILevel1->isEnabled());
  QTest::mouseClick(form.CHuman2, Qt::LeftButton);
  EXPECT_FALSE(form.CAILevel2->isEnabled());
  EXPECT_FALSE(form.LAILevel2->isEnabled());
  EXPECT_TRUE(form.CAILevel1->isEnabled());  // the other box keeps its state
  EXPECT_FALSE(form.CHuman1->isChecked());   // each box's pair excludes each other
  EXPECT_TRUE(form.CHuman2->isChecked());
  EXPECT_FALSE(form.CAgent2->isChecked());
}

TEST_F(NewGameForm, FieldTypeSwitchesBetweenSizeAndList) {
  TNewGameForm form;
  form.show();
  QTest::mouseClick(form.CLoadField, Qt::LeftButton);
  EXPECT_FALSE(form.CCustomField->isChecked());
  // The casts give the braced list a single element type, which a mix of label and spin box
  // pointers would not have.
  for (QWidget* size : {static_cast<QWidget*>(form.LWidth), static_cast<QWidget*>(form.CWidth),
                        static_cast<QWidget*>(form.LHeight), static_cast<QWidget*>(form.CHeight)})
    EXPECT_FALSE(size->isEnabled());
  EXPECT_TRUE(form.CSelectField->isEnabled());
  // Both radio buttons must stay usable whichever is chosen, or there would be no way back to the
  // other kind of field.
  EXPECT_TRUE(form.CCustomField->isEnabled());
  EXPECT_TRUE(form.CLoadField->isEnabled());

  QTest::mouseClick(form.CCustomField, Qt::LeftButton);
  EXPECT_TRUE(form.CWidth->isEnabled());
  EXPECT_TRUE(form.LHeight->isEnabled());
  EXPECT_FALSE(form.CSelectField->isEnabled());
}

TEST_F(NewGameForm, StrengthLabelsDescribeEveryPosition) {
  const std::vector<QString> descriptions = {
      QStringLiteral("zufällige Züge"),         QStringLiteral("optimale Züge defensiv"),
      QStringLiteral("optimale Züge offensiv"), QStringLiteral("optimale Züge im Mittel"),
      QStringLiteral("MiniMax-Strategie"),      QStringLiteral("MiniMax-Strategie mit Alpha-Beta-Pruning")};
  TNewGameForm form;
  form.show();
  // The bar starts at 1, so setting 5 is already a change and so is each step down. This matters
  // because a slider sends no signal when it is set to the value it has. At position 3, for
  // example, the labels read "KI-Level 3:" and "optimale Züge im Mittel".
  for (int position = 5; position >= 0; --position) {
    form.CAILevel2->setValue(position);
    EXPECT_EQ(form.LAILevel->text(), QStringLiteral("KI-Level %1:").arg(position));
    EXPECT_EQ(form.LAILevelDescription->text(), descriptions[position]) << position;
  }
  EXPECT_TRUE(form.LAILevel->isVisible());
  EXPECT_TRUE(form.LAILevelDescription->isVisible());
}

// Both bars share one pair of labels. Bar 2 fills them with level 5, then bar 1 goes from 1 to 0
// and takes them over.
TEST_F(NewGameForm, StrengthLabelsFollowTheBarThatMovedLastAndHideOnReopening) {
  TNewGameForm form;
  form.show();
  QTest::keyClick(form.CAILevel2, Qt::Key_End);
  EXPECT_EQ(form.LAILevel->text(), QStringLiteral("KI-Level 5:"));
  EXPECT_EQ(form.LAILevelDescription->text(), QStringLiteral("MiniMax-Strategie mit Alpha-Beta-Pruning"));

  // Player 1 starts as human with his bar disabled, and a disabled widget does not act on keys.
  // Making him a computer player first lets the Left key count.
  QTest::mouseClick(form.CAgent1, Qt::LeftButton);
  QTest::keyClick(form.CAILevel1, Qt::Key_Left);
  EXPECT_EQ(form.CAILevel1->value(), 0);
  EXPECT_EQ(form.LAILevel->text(), QStringLiteral("KI-Level 0:"));
  EXPECT_EQ(form.LAILevelDescription->text(), QStringLiteral("zufällige Züge"));

  // Reopening hides the labels without resetting the bars: bar 2 is still at 5 afterwards.
  form.hide();
  form.show();
  EXPECT_FALSE(form.LAILevel->isVisible());
  EXPECT_FALSE(form.LAILevelDescription->isVisible());
  EXPECT_EQ(form.CAILevel2->value(), 5);
}

TEST_F(NewGameForm, EscapeCancelsWhicheverControlHasTheFocus) {
  TNewGameForm form;
  // One form serves all rounds, so this also shows that it can be run again after a cancel. The
  // key goes to the control first, and one that has no use for Escape passes it up to the dialog,
  // which rejects.
  for (QWidget* focused :
       std::vector<QWidget*>{form.EName1, form.CWidth, form.CSelectField, form.CAILevel2, form.PColor1, form.BOK}) {
    const int result = ExecWhile(form, [&] { QTest::keyClick(focused, Qt::Key_Escape); });
    EXPECT_EQ(result, QDialog::Rejected) << focused->metaObject()->className();
  }
}

TEST_F(NewGameForm, EnterConfirmsUnlessAnotherButtonHasTheFocus) {
  TNewGameForm form;
  for (QWidget* focused : std::vector<QWidget*>{form.EName2, form.CWidth, form.CCustomField}) {
    const int result = ExecWhile(form, [&] {
      // Focus matters for Return: it presses the default button, and in a QDialog a push button is
      // auto-default unless told otherwise, taking that role while focused. These three controls
      // are no push buttons, so OK stays the default. Cancel, focused below, answers for itself.
      focused->setFocus();
      QTest::keyClick(focused, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted) << focused->metaObject()->className();
  }
  const int result = ExecWhile(form, [&] {
    form.BCancel->setFocus();
    QTest::keyClick(form.BCancel, Qt::Key_Return);
  });
  EXPECT_EQ(result, QDialog::Rejected);
}

// The form object is kept between games, so its controls hold their values and showing it must not
// reset them. The trailing blank in the name checks that the text is not trimmed.
TEST_F(NewGameForm, ValuesSurviveCancelExceptTheColoursTheCallerSets) {
  TNewGameForm form;
  const int result = ExecWhile(form, [&] {
    form.EName1->setText(QStringLiteral("Jürgen "));
    form.CWidth->setValue(23);
    form.CAILevel2->setValue(4);
    form.PColor1->SetColor(Qt::blue);
    QTest::mouseClick(form.BCancel, Qt::LeftButton);
  });
  EXPECT_EQ(result, QDialog::Rejected);

  // Replaces the blue left by the cancelled round. It is set before show(), so the last check also
  // proves that showing the form leaves the swatches alone.
  form.PColor1->SetColor(QColor(0xFF, 0x00, 0x00));  // as the main window does
  form.show();
  EXPECT_EQ(form.EName1->text(), QStringLiteral("Jürgen "));
  EXPECT_EQ(form.CWidth->value(), 23);
  EXPECT_EQ(form.CAILevel2->value(), 4);
  EXPECT_EQ(form.PColor1->Color(), QColor(0xFF, 0x00, 0x00));
}

TEST_F(NewGameForm, SizeStaysWithinOneToFifty) {
  TNewGameForm form;
  form.show();
  // At the limits a step must have no effect. With wrapping on, Up at 50 would jump to 1 and Down
  // at 1 to 50.
  form.CWidth->setValue(50);
  QTest::keyClick(form.CWidth, Qt::Key_Up);
  EXPECT_EQ(form.CWidth->value(), 50);
  form.CHeight->setValue(1);
  QTest::keyClick(form.CHeight, Qt::Key_Down);
  EXPECT_EQ(form.CHeight->value(), 1);

  // Typed text: a number beyond the range is refused, and so is one below it.
  form.CWidth->setValue(10);
  // Selecting all makes the typing replace the old number. The first 9 is accepted, the second
  // would give 99 and exceeds 50, so it is refused and the value stays in range.
  form.CWidth->selectAll();
  QTest::keyClicks(form.CWidth, QStringLiteral("99"));
  EXPECT_GE(form.CWidth->value(), 1);
  EXPECT_LE(form.CWidth->value(), 50);
  // A 0 lies below the minimum but counts as unfinished input, so it may be typed. Tab ends the
  // editing, and only then is the value settled at 1.
  form.CHeight->selectAll();
  QTest::keyClicks(form.CHeight, QStringLiteral("0"));
  QTest::keyClick(form.CHeight, Qt::Key_Tab);
  EXPECT_EQ(form.CHeight->value(), 1);
}

TEST_F(NewGameForm, ColourPickerStartsAtTheSwatchAndCancelKeepsIt) {
  TNewGameForm form;
  form.show();
  form.PColor2->SetColor(QColor(0x12, 0x34, 0x56));

  QColor offered;
  // The click on the swatch runs the picker and comes back once it is closed, so what the user
  // does inside must be queued beforehand. `offered` is filled while the picker is open. The
  // picker is given another colour before it is rejected, so a swatch that took over the colour
  // despite the cancel would be noticed.
  QTimer::singleShot(0, form.ColorPicker, [&] {
    offered = form.ColorPicker->currentColor();
    form.ColorPicker->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
    form.ColorPicker->reject();
  });
  QTest::mouseClick(form.PColor2, Qt::LeftButton);
  EXPECT_EQ(offered, QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(form.PColor2->Color(), QColor(0x12, 0x34, 0x56));

  QTimer::singleShot(0, form.ColorPicker, [&] {
    form.ColorPicker->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
    form.ColorPicker->accept();
  });
  QTest::mouseClick(form.PColor2, Qt::LeftButton);
  EXPECT_EQ(form.PColor2->Color(), QColor(0xAB, 0xCD, 0xEF));
  EXPECT_EQ(form.PColor1->Color(), QColor(0xFF, 0x00, 0x00));
  EXPECT_TRUE(form.isVisible());  // the picker leaves the dialog open
}

// ---------------------------------------------------------------------------------------
// The list of saved boards

using SavedFields = ScratchFolder;

TEST_F(SavedFields, SortedForReadingAndWithoutNamesThatCannotBeShown) {
  const QLocale previous;
  // The order depends on the default locale, so it is fixed to German here and put back at the
  // end. Plain character codes would give A, Zebra, ab, b, c, Äpfel; the German order ignores case
  // at first and puts Ä beside A.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  for (const QString name : {"b", "Zebra", "A", "Äpfel", "c", "ab"}) SaveField(name);
  // A name that is no UTF-8 could be shown only with a replacement character, under
  // which the file would not open.
  std::ofstream(std::string("Fields/Bad\xff\xfe.VEXA")) << "...\r\n.#.\r\n...\r\n";
  // Makes sure the file really exists. If the file system had refused the name, the lists below
  // would lack it anyway and the filter would go untested.
  ASSERT_TRUE(std::ifstream(std::string("Fields/Bad\xff\xfe.VEXA")).good());

  const QStringList expected = {"A", "ab", "Äpfel", "b", "c", "Zebra"};
  EXPECT_EQ(SavedFieldNames(), expected);
  TNewGameForm newGame;
  newGame.show();
  // Both dialogs must offer the same list as the function, so a change to its filter or order
  // reaches all three.
  EXPECT_EQ(Entries(newGame.CSelectField), expected);
  TRasterSaveForm save;
  save.show();
  EXPECT_EQ(Entries(save.CSaveName), expected);
  QLocale::setDefault(previous);
}

TEST(SavedFieldNames, DecodeOnlyValidUtf8) {
  EXPECT_EQ(FileNameText("Spielfeld"), QStringLiteral("Spielfeld"));
  // The literal is split because a hex escape takes in every hex digit that follows: "\x9fe" would
  // be read as one escape, not as a byte and the letter e.
  EXPECT_EQ(FileNameText("Gr\xc3\xbc\xc3\x9f"
                         "e"),
            QStringLiteral("Grüße"));
  // The result is empty when any part of the name is invalid; there is no partial text. "\xc3"
  // announces a second byte that is missing, and in "a\xc3(" the byte that follows is not a
  // continuation.
  for (const std::string bad : {"Bad\xff", "\xc3", "a\xc3(", "\xed\xa0\x80"})  // cut, stray, surrogate
    EXPECT_FALSE(FileNameText(bad).has_value()) << bad;
}

TEST_F(SavedFields, LongNameIsCutWithAnEllipsisAndShownWholeAsToolTip) {
  const QString longName = QStringLiteral("Ein sehr langer Name für ein Turnierfeld");
  SaveField(longName);
  SaveField(QStringLiteral("Kurz"));
  TNewGameForm form;
  form.show();
  // A name that fits is shown unchanged and needs no tool tip. Starting with it also shows that
  // the tool tip comes with the long name and not with the form.
  form.CSelectField->setCurrentText(QStringLiteral("Kurz"));
  EXPECT_EQ(form.CSelectField->DisplayedText(), QStringLiteral("Kurz"));
  EXPECT_TRUE(form.CSelectField->toolTip().isEmpty());

  form.CSelectField->setCurrentText(longName);
  const QString shown = form.CSelectField->DisplayedText();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  // The ellipsis is a single character, so dropping one character leaves the part that was kept,
  // which must be the beginning of the name.
  EXPECT_TRUE(longName.startsWith(shown.chopped(1)));
  EXPECT_EQ(form.CSelectField->toolTip(), longName);
}

// ---------------------------------------------------------------------------------------
// Save-field dialog

using RasterSaveForm = ScratchFolder;

TEST_F(RasterSaveForm, StartsWithTheGivenControls) {
  TRasterSaveForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Spielfeld speichern"));
  // Widened for its caption; the name field spans the window, the buttons its ends.
  EXPECT_EQ(form.height(), 69);
  // Only a lower bound, as the width needed for the caption depends on the font and window style
  // of the machine.
  EXPECT_GE(form.width(), 157);
  // The rows add up to the fixed height: the name field covers 16 to 37, the buttons start at 44
  // and are 25 high, which gives 69.
  EXPECT_EQ(form.CSaveName->geometry(), QRect(0, 16, form.width(), 21));
  EXPECT_EQ(form.BOK->geometry(), QRect(0, 44, 75, 25));
  EXPECT_EQ(form.BCancel->geometry().right(), form.width() - 1);
  EXPECT_EQ(form.TheLabel->text(), QStringLiteral("Spielfeldname:"));
  EXPECT_TRUE(form.CSaveName->isEditable());
  EXPECT_EQ(form.BOK->text(), QStringLiteral("OK"));
  EXPECT_TRUE(form.BOK->isDefault());
  EXPECT_EQ(form.BCancel->text(), QStringLiteral("Abbrechen"));
  // Three controls and the first again. The order starts at Cancel, although the name field has
  // the focus when the dialog opens.
  const std::vector<QWidget*> expected = {form.BCancel, form.BOK, form.CSaveName, form.BCancel};
  EXPECT_EQ(TabChain(form.BCancel, 4), expected);
}

TEST_F(RasterSaveForm, KeepsTheTypedNameAndOffersNewlySavedFields) {
  SaveField(QStringLiteral("Alt"));
  TRasterSaveForm form;
  const int result = ExecWhile(form, [&] {
    // Typing must work without a click first, so the name field has to hold the focus as soon as
    // the dialog is open.
    EXPECT_EQ(form.focusWidget(), form.CSaveName);
    EXPECT_EQ(Entries(form.CSaveName), QStringList{QStringLiteral("Alt")});
    QTest::keyClicks(form.CSaveName, QStringLiteral("Neu"));
    QTest::keyClick(form.CSaveName, Qt::Key_Return);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(form.CSaveName->currentText(), QStringLiteral("Neu"));
  SaveField(form.CSaveName->currentText());  // what the main window does next

  form.show();
  EXPECT_EQ(form.CSaveName->currentText(), QStringLiteral("Neu"));
  EXPECT_EQ(Entries(form.CSaveName), Listing());  // refilled, not added to
  // By default an editable combo box adds text confirmed with Return to its own list. Refilling
  // from the folder has to drop such an entry, so that "Alt" and "Neu" appear once each.
  EXPECT_EQ(form.CSaveName->count(), 2);
  EXPECT_EQ(form.focusWidget(), form.CSaveName);
}

TEST_F(RasterSaveForm, CancelKeepsTheTextToo) {
  TRasterSaveForm form;
  const int result = ExecWhile(form, [&] {
    QTest::keyClicks(form.CSaveName, QStringLiteral("Entwurf"));
    QTest::mouseClick(form.BCancel, Qt::LeftButton);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  form.show();
  // The draft lives in the edit field alone. No board was saved, so the refilled list stays empty
  // and must not clear the text.
  EXPECT_EQ(form.CSaveName->currentText(), QStringLiteral("Entwurf"));
  EXPECT_EQ(form.CSaveName->count(), 0);
}

// ---------------------------------------------------------------------------------------
// Progress window

TEST(ProgressForm, CentresByHalvingTheDifferenceTowardsZero) {
  struct Case {
    int mainStart, mainExtent, ownExtent, expected;
  };
  // The formula is mainStart + (mainExtent - ownExtent) / 2 with C++ integer division, which drops
  // the fraction. For 100, 400, 403 the difference is -3, half of it -1, the result 99; rounding
  // down or shifting right would give 98.
  const Case cases[] = {
      {100, 400, 209, 195},  // 191 / 2 = 95
      {100, 400, 403, 99},   // -3 / 2 = -1, not -2
      {100, 400, 400, 100}, {-50, 300, 100, 50}, {0, 16, 19, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TProgressForm::CentredStart(c.mainStart, c.mainExtent, c.ownExtent), c.expected)
        << c.mainStart << " " << c.mainExtent << " " << c.ownExtent;
}

// It belongs to the main window and stays above that one only, not above every program.
TEST(ProgressForm, IsAButtonlessToolWindowOfTheMainWindow) {
  // Declared before the form and so destroyed after it. The form becomes its child, and in the
  // other order the parent would delete an object that lives on the stack.
  QWidget mainWindow;
  mainWindow.show();
  TProgressForm form;
  // Comes before the flag checks because giving a widget a new parent can reset its window flags.
  // The window must still be a tool window without buttons afterwards.
  form.SetMainWindow(&mainWindow);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Berechne Züge..."));
  EXPECT_EQ(form.windowType(), Qt::Tool);
  EXPECT_TRUE(HasNoFrameButtons(form));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form.parentWidget(), &mainWindow);
  EXPECT_EQ(form.height(), 16);
  EXPECT_GE(form.width(), 201);  // widened for its caption
  EXPECT_EQ(form.ProgressBar->geometry(), form.rect());
  EXPECT_FALSE(form.ProgressBar->isTextVisible());
  EXPECT_EQ(form.ProgressBar->minimum(), 0);
  EXPECT_EQ(form.ProgressBar->maximum(), 100);
  EXPECT_EQ(form.ProgressBar->value(), 0);
  // Without a delay ShowProgress shows the window itself, with no step needed.
  form.ShowDelay = std::chrono::milliseconds(0);
  form.ShowProgress(10);
  ASSERT_TRUE(form.isVisible());
  // Can be checked only now: the native window handles exist once the windows have been shown. The
  // ASSERT above keeps a null handle from being used.
  EXPECT_EQ(form.windowHandle()->transientParent(), mainWindow.windowHandle());
}

TEST(ProgressForm, ShowsStepsAndHides) {
  QWidget mainWindow;
  mainWindow.setGeometry(100, 50, 400, 300);
  mainWindow.show();
  TProgressForm form;
  form.SetMainWindow(&mainWindow);
  form.ShowDelay = std::chrono::milliseconds(0);

  form.ShowProgress(3125);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isModal());
  EXPECT_EQ(form.ProgressBar->maximum(), 3125);
  EXPECT_EQ(form.ProgressBar->value(), 0);
  // The frame geometry includes the title bar and borders, so the windows are centred by their
  // outer edges, with the same halving as in CentredStart.
  const QRect main = mainWindow.frameGeometry();
  const QRect own = form.frameGeometry();
  EXPECT_EQ(own.left(), main.left() + (main.width() - own.width()) / 2);
  EXPECT_EQ(own.top(), main.top() + (main.height() - own.height()) / 2);

  form.StepProgress(1);
  form.StepProgress(1);
  form.StepProgress(625);
  EXPECT_EQ(form.ProgressBar->value(), 627);
  // The sum would be 627 + 5000 = 5627. QProgressBar ignores a value above its maximum, so the
  // form has to limit it to 3125 itself, or the bar would stay at 627.
  form.StepProgress(5000);  // a stopped search may overshoot: the bar stops full
  EXPECT_EQ(form.ProgressBar->value(), 3125);

  form.HideProgress();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.ProgressBar->value(), 3125);  // kept until the next search

  // The next showing starts afresh over the main window, wherever it went.
  mainWindow.move(300, 200);
  // The position is worked out anew at each showing. The size does not change between showings, so
  // the extent measured earlier still serves for the expected place.
  form.ShowProgress(50);
  EXPECT_EQ(form.ProgressBar->value(), 0);
  EXPECT_EQ(form.ProgressBar->maximum(), 50);
  const QRect movedMain = mainWindow.frameGeometry();
  EXPECT_EQ(form.frameGeometry().left(), movedMain.left() + (movedMain.width() - own.width()) / 2);
  EXPECT_EQ(form.frameGeometry().top(), movedMain.top() + (movedMain.height() - own.height()) / 2);
}

// A search shorter than the delay never shows the window; a longer one shows it from
// the first step past the delay, unless the main window is minimised.
TEST(ProgressForm, AppearsOnlyOnceASearchHasRunForItsDelay) {
  QWidget mainWindow;
  mainWindow.show();
  TProgressForm form;
  form.SetMainWindow(&mainWindow);
  // Long enough for the immediate step below to fall within it, and shorter than the 50 ms sleeps
  // that are meant to pass it.
  form.ShowDelay = std::chrono::milliseconds(40);

  form.ShowProgress(3125);
  form.StepProgress(1);
  EXPECT_FALSE(form.isVisible());
  // Must also work when the window never appeared, as a short search ends this way.
  form.HideProgress();
  EXPECT_FALSE(form.isVisible());

  form.ShowProgress(3125);
  QThread::msleep(50);
  EXPECT_FALSE(form.isVisible());  // nothing happens without a step
  // The elapsed time is looked at during a step. The step that brings the window up is counted as
  // well, so the bar shows 1 and not 0.
  form.StepProgress(1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.ProgressBar->value(), 1);
  form.HideProgress();
  EXPECT_FALSE(form.isVisible());

  form.ShowProgress(3125);
  QThread::msleep(50);
  // Minimised after the delay has passed but before a step, so the main window's state is the only
  // thing that holds the progress window back. The decision is made again at each step, and the
  // first one after showNormal() brings it up.
  mainWindow.showMinimized();
  form.StepProgress(1);
  EXPECT_FALSE(form.isVisible());
  mainWindow.showNormal();
  form.StepProgress(1);
  EXPECT_TRUE(form.isVisible());
  mainWindow.showMinimized();  // minimised during the search: the window goes too
  form.StepProgress(1);
  EXPECT_FALSE(form.isVisible());
  form.HideProgress();
}

// ---------------------------------------------------------------------------------------
// Rules window

TEST(RuleForm, ShowsTheRulesAndClosesByItsButton) {
  TRuleForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Spielanleitung"));
  EXPECT_EQ(form.windowType(), Qt::Tool);
  EXPECT_TRUE(HasNoFrameButtons(form));
  EXPECT_EQ(form.height(), 335);
  EXPECT_GE(form.width(), 406);  // wider only where the font at hand needs it

  // One row for each label of the window, so a changed text or a moved line has to be changed here
  // too.
  struct Line {
    QLabel* label;
    int left, top;
    const char* text;
    bool heading;
  };
  // Headings are bold at 8, text lines start at 16. Lines follow each other by 16 pixels and a new
  // heading by 24, as from 40 to 64 and from 128 to 152.
  const Line lines[] = {
      {form.Label1, 8, 8, "Ziel:", true},
      {form.Label2, 16, 24, "Ziel des Spiels ist, die Zugmöglichkeit des Gegners zu verhindern. D.h. man ist", false},
      {form.Label3, 16, 40, "Sieger, wenn der Gegner keinen Zug mehr ausführen kann.", false},
      {form.Label4, 8, 64, "Ablauf:", true},
      {form.Label5, 16, 80, "Es wird abwechselnd ein Zug von jedem Spieler ausgeführt. Dabei gibt es keine", false},
      {form.Label6, 16, 96, "Zeitbeschränkung.", false},
      {form.Label7, 16, 112, "Ein Zug ist im Wesentlich das Setzen einer Linie. Dabei werden genau 3", false},
      {form.Label8, 16, 128, "Gitternetzpunkte miteinander verbunden: horizontal, vertikal, als auch diagonal.", false},
      {form.Label9, 8, 152, "Regeln:", true},
      {form.Label10, 16, 168, "Eigene Linien dürfen sich kreuzen bzw. berühren.", false},
      {form.Label11, 16, 184, "Gegnerische Linien dürfen durch die eigenen nicht gekreuzt oder berührt werden.", false},
      {form.Label12, 16, 200, "Linien müssen sich vollständig innerhalb des Spielfelds befinden.", false},
      {form.Label13, 16, 216, "Linien dürfen nur insofern verlängert werden, dass am Ende einer Linie neu", false},
      {form.Label14, 16, 232, "angesetzt wird und 3 Gitternetzpunkte neu verbunden werden, d.h. teilweises", false},
      {form.Label15, 16, 248, "oder vollständiges Überdecken einer Linie durch eine andere ist ausgeschlossen.", false},
      {form.Label16, 16, 264, "Ausnahme sind natürlich Gitternetzpunkte, die mehrfach verwendet werden", false},
      {form.Label17, 16, 280, "aufgrund von Kreuzungen und Berührungen.", false},
  };
  for (const Line& line : lines) {
    EXPECT_EQ(line.label->text(), QString::fromUtf8(line.text));
    EXPECT_EQ(line.label->pos(), QPoint(line.left, line.top)) << line.text;
    EXPECT_EQ(line.label->font().bold(), line.heading) << line.text;
    // Checked with the font in use, which may be wider than the layout assumed; the window must
    // then have grown enough for the line.
    EXPECT_TRUE(ShowsWholeText(line.label)) << line.text;
  }

  EXPECT_EQ(form.Button1->text(), QStringLiteral("Danke, jetzt weiß ich Bescheid"));
  const int result = ExecWhile(form, [&] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
}

// ---------------------------------------------------------------------------------------
// About window

TEST(AboutForm, ShowsTitleVersionBuildAndCredits) {
  TAboutForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Über"));
  EXPECT_EQ(form.windowType(), Qt::Tool);
  EXPECT_TRUE(HasNoFrameButtons(form));
  EXPECT_EQ(form.height(), 279);
  EXPECT_GE(form.width(), 293);
  EXPECT_EQ(form.StaticText1->text(), QStringLiteral("VEXA"));
  EXPECT_TRUE(form.StaticText1->font().bold());
  // The size is set in pixels, so it does not depend on the screen's resolution as a point size
  // would.
  EXPECT_EQ(form.StaticText1->font().pixelSize(), 21);
  EXPECT_EQ(form.StaticText1->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(form.StaticText1->alignment(), Qt::AlignCenter);
  // The number is the one FileVersionText() gives, so a new version has to be entered here and in
  // the test of that function.
  EXPECT_EQ(form.LVersion->text(), QStringLiteral("Version 1.2.0.0"));
  EXPECT_EQ(form.LBuildID->text(), QStringLiteral("Build 2004-01-29-00-10"));
  EXPECT_EQ(form.Label10->text(), QStringLiteral("Kritik und Vorschläge zur Verbesserung sind willkommen."));
  for (QLabel* label : {form.LVersion, form.LBuildID, form.Label10})
    EXPECT_TRUE(ShowsWholeText(label)) << label->text().toStdString();
  // The wording of the credits is left open; they just have to be present and fit the window.
  for (QLabel* credit : {form.Label1, form.Label2, form.Label3, form.Label6, form.Label4, form.Label5}) {
    EXPECT_FALSE(credit->text().isEmpty());
    EXPECT_TRUE(ShowsWholeText(credit)) << credit->text().toStdString();
  }
  for (TLinkLabel* link : {form.Label7, form.Label8, form.Label9}) {
    EXPECT_FALSE(link->text().isEmpty());
    EXPECT_TRUE(ShowsWholeText(link));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  }
  EXPECT_EQ(form.Button1->text(), QStringLiteral("Nerv mich nicht!"));
}

TEST(AboutForm, VersionTextIsFourNumbersWithoutLeadingZeros) {
  EXPECT_EQ(TAboutForm::FileVersionText(), QStringLiteral("1.2.0.0"));
  const std::pair<const char*, const char*> cases[] = {
      {"1.2.0.0", "1.2.0.0"},
      {"1.2", "1.2.0.0"},
      {"01.002.0.010", "1.2.0.10"},
      {"65535.0.0.1", "65535.0.0.1"},
      {"", ""},
      {"1.2.0.0.0", ""},
      {"1.2-beta", ""},
      {"65536.0.0.0", ""},
      {"x", ""},
  };
  for (const auto& [version, expected] : cases)
    EXPECT_EQ(TAboutForm::FormatFileVersion(QString::fromUtf8(version)), QString::fromUtf8(expected)) << version;
}

TEST(AboutForm, BuildTextEndsBeforeTheFirstBlank) {
  // Without a blank the whole text is used. In the last case the blank is the first character, so
  // nothing but the prefix and its own blank is left.
  EXPECT_EQ(TAboutForm::BuildText(QStringLiteral("2004-01-29-00-10")), QStringLiteral("Build 2004-01-29-00-10"));
  EXPECT_EQ(TAboutForm::BuildText(QStringLiteral("2004-01-29-00-10 beta 2")), QStringLiteral("Build 2004-01-29-00-10"));
  EXPECT_EQ(TAboutForm::BuildText(QStringLiteral(" beta")), QStringLiteral("Build "));
}

TEST(AboutForm, FirstExistingPathIsTheTarget) {
  QTemporaryDir folder;
  const QString present = folder.filePath(QStringLiteral("README.md"));
  QFile file(present);
  // Opening for writing creates the file. It stays empty, as existence is all that is asked for.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QString missing = folder.filePath(QStringLiteral("fehlt.md"));
  // The order of the candidates decides: the empty and the missing path are passed over and the
  // third is taken. A folder counts as existing too, and with no match the URL is invalid.
  EXPECT_EQ(TAboutForm::FirstExisting({QString(), missing, present}), QUrl::fromLocalFile(present));
  EXPECT_EQ(TAboutForm::FirstExisting({folder.path()}), QUrl::fromLocalFile(folder.path()));
  EXPECT_FALSE(TAboutForm::FirstExisting({missing, QString()}).isValid());
}

// Takes the links the about window asks the desktop to open.
class LinkCatcher : public QObject {
  Q_OBJECT
public:
  // Kept in the order of the clicks, which the checks by index rely on.
  QList<QUrl> Opened;
public slots:
  // QDesktopServices calls this by its name through the meta-object, so it must be a slot and keep
  // the name given to setUrlHandler. That is also why the class has Q_OBJECT and the moc output is
  // included at the end.
  void Open(const QUrl& url) { Opened << url; }
};

// Run from the build tree, every entry finds its file or folder there.
TEST(AboutForm, EntriesLightUpAndOpenExistingFilesWhileTheWindowStaysOpen) {
  TAboutForm form;
  form.show();
  const QColor normal = form.palette().color(QPalette::WindowText);
  // If the normal text colour were already this blue, the highlight could not be told from it and
  // the checks below would prove nothing.
  ASSERT_NE(normal, QColor(0x00, 0x00, 0xFF));

  // Enter and leave are sent straight to the label, so the result does not depend on where the
  // mouse pointer is. The neighbouring label must keep its colour.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(form.Label8, &enter);
  EXPECT_EQ(form.Label8->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
  EXPECT_EQ(form.Label7->palette().color(QPalette::WindowText), normal);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(form.Label8, &leave);
  EXPECT_EQ(form.Label8->palette().color(QPalette::WindowText), normal);

  LinkCatcher catcher;
  // From here on file links go to the catcher, so no desktop program is started by the clicks.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
  for (TLinkLabel* link : {form.Label7, form.Label8, form.Label9}) QTest::mouseClick(link, Qt::LeftButton);
  // Removed before the ASSERT below, which could leave the test early and keep the handler in
  // place for later tests.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  // Must be fatal, since the entries are then read by index: the first is Label7, the last Label9.
  ASSERT_EQ(catcher.Opened.size(), 3);
  for (const QUrl& url : catcher.Opened) {
    EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(url.toLocalFile())) << url.toString().toStdString();
  }
  EXPECT_TRUE(catcher.Opened[0].toLocalFile().endsWith(QStringLiteral("README.md")));
  EXPECT_TRUE(QFileInfo(catcher.Opened[2].toLocalFile()).isDir());
  EXPECT_TRUE(form.isVisible());
}

TEST(AboutForm, ButtonCloses) {
  TAboutForm form;
  // The dialog runs modally here, so the test also proves that the button ends exec() and does not
  // merely hide the window.
  const int result = ExecWhile(form, [&] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace

}  // namespace vexa

#include "dialogs_test.moc"
