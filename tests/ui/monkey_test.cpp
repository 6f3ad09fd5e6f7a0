// A seeded monkey: thousands of random but plausible user actions on the real main
// window, offscreen. Dialogs are answered at random, searches are stopped, paused and
// continued while they run, and after every action the game must still be consistent.
//
// CI runs a fixed seed and a bounded number of actions. A longer run:
//   VEXA_MONKEY_SEED=7 VEXA_MONKEY_EVENTS=50000 build/tests/vexa_ui_tests --gtest_filter='Monkey*'
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "../core/engine_fixture.h"
#include "game/Game.h"
#include "ui/About.h"
#include "ui/Main.h"
#include "ui/NewGame.h"
#include "ui/Progress.h"
#include "ui/RasterSave.h"
#include "ui/Rules.h"

namespace vexa {

namespace {

const QString SaveError = QStringLiteral("Konnte Spielfeld nicht speichern!");
const QString WinnerSuffix = QStringLiteral(" hat gewonnen.");
const QString NoBoardChosen = QStringLiteral("Es ist kein Spielfeld gewählt.");
const QString LoadFailure = QStringLiteral(" kann nicht geladen werden: ");

uint64_t EnvironmentNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// One stream of random decisions. Each actor has its own, so that how often a timer
// happens to fire does not shift the choices of the others.
class Dice {
public:
  explicit Dice(uint64_t seed) : Engine(seed) {}
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Engine); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Engine); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(Engine); }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[size_t(Below(int(items.size())))];
  }
  uint64_t Next() { return Engine(); }

private:
  std::mt19937_64 Engine;
};

// ---------------------------------------------------------------------------------------
// The engine's state, checked between actions

void ExpectGameConsistent(const TMainForm& form, const TGame& game) {
  ASSERT_TRUE(game.Raster && game.Field && game.Players[0] && game.Players[1]);
  EXPECT_EQ(game.Field->Width, game.Raster->Width - 1);
  EXPECT_EQ(game.Field->Height, game.Raster->Height - 1);
  EXPECT_GE(game.HistoryIndex, 0);
  EXPECT_LT(game.HistoryIndex, game.HistoryCount);
  ASSERT_TRUE(game.Current == 0 || game.Current == 1) << game.Current;
  ExpectBookkeepingMatchesField(game);
  const TPlayer& toMove = *game.Players[game.Current];
  if (game.Paused) return;
  // Unless held, a computer with a line left has always moved by now, and the hint
  // is offered exactly to a human who can move.
  if (!toMove.Human) {
    EXPECT_EQ(toMove.RemainingMoves, 0) << "a computer did not move";
  }
  EXPECT_EQ(form.MHint->isEnabled(), toMove.Human && toMove.HasMoves());
}

void ExpectNoOuterRingSquares(const TRaster& raster) {
  for (int x = 0; x < raster.Width; ++x)
    EXPECT_FALSE(raster.GetSquare(x, 0) || raster.GetSquare(x, raster.Height - 1)) << "column " << x;
  for (int y = 0; y < raster.Height; ++y)
    EXPECT_FALSE(raster.GetSquare(0, y) || raster.GetSquare(raster.Width - 1, y)) << "row " << y;
}

// What the board must show: a fresh renderer with the window's settings, drawing the
// field that the window shows, and the selection marker.
QImage ExpectedBoard(const TMainForm& form, const TGame& game) {
  const TFieldRenderer& shown = *form.Renderer;
  TFieldRenderer fresh;
  fresh.SetCellSize(shown.CellSize);
  fresh.Colors = shown.Colors;
  fresh.ShowLines = shown.ShowLines;
  fresh.ShowPossibleOwner = shown.ShowPossibleOwner;
  fresh.FullLines = shown.FullLines;
  const TField* field = game.Field.get();
  if (form.DebugFieldView == 1 || form.DebugFieldView == 2)
    field = &game.Players[form.DebugFieldView - 1]->RemainingField;
  QImage image(form.TheBox->size(), QImage::Format_RGB32);
  QPainter painter(&image);
  fresh.Paint(field, *game.Raster, painter);
  if (form.Mode == 2 && form.SelectedX >= 0 && form.SelectedY >= 0)
    fresh.DrawSelection(form.SelectedX, form.SelectedY, painter);
  return image;
}

void ExpectBoardShowsTheGame(TMainForm& form, const TGame& game) {
  const QSize board(game.Raster->Width * form.Renderer->CellSize, game.Raster->Height * form.Renderer->CellSize);
  ASSERT_EQ(form.TheBox->size(), board);
  if (form.HintShown) return;  // drawn straight onto the board until the next repaint
  const QImage shown = form.TheBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(shown == ExpectedBoard(form, game)) << "the board does not show the game";
}

// Between actions no search runs and nothing of one is left behind.
void ExpectWindowIdle(const TMainForm& form) {
  EXPECT_FALSE(form.Thinking);
  EXPECT_FALSE(form.BStop->isVisible());
  EXPECT_FALSE(form.ProgressForm->isVisible());
  EXPECT_TRUE(form.MGame->menuAction()->isEnabled());
  EXPECT_TRUE(form.MView->menuAction()->isEnabled());
  EXPECT_TRUE(form.MNew->isEnabled());
  // A hidden action counts as disabled, so only shown ones tell.
  for (QAction* action : {form.BUndo, form.BRedo})
    EXPECT_TRUE(!action->isVisible() || action->isEnabled()) << action->toolTip().toStdString();
}

void ExpectModeShown(const TMainForm& form) {
  if (form.Mode == 1) {
    EXPECT_TRUE(form.Status->SimplePanel);
    EXPECT_TRUE(form.BPlay->isVisible() && form.BRasterSave->isVisible());
    EXPECT_FALSE(form.BNew->isVisible() || form.BUndo->isVisible());
  } else if (form.Mode == 2) {
    EXPECT_FALSE(form.Status->SimplePanel);
    EXPECT_TRUE(form.BNew->isVisible() && form.BUndo->isVisible() && form.BRedo->isVisible());
    EXPECT_FALSE(form.BPlay->isVisible() || form.BRasterSave->isVisible());
  }
}

void ExpectConsistent(TMainForm& form) {
  ExpectWindowIdle(form);
  ExpectModeShown(form);
  if (form.Mode == 0) return;
  ASSERT_TRUE(Game && Game->Raster);
  ExpectBoardShowsTheGame(form, *Game);
  if (form.Mode == 1) ExpectNoOuterRingSquares(*Game->Raster);
  if (form.Mode == 2) ExpectGameConsistent(form, *Game);
  if (form.Mode == 2 && form.HintShown && Game->Players[Game->Current]->HasMoves()) {
    TField probe = *Game->Field;
    TMove hint = form.HintMove;
    hint.Player = Game->Current;
    EXPECT_TRUE(probe.PlaceLine(hint, 0)) << "the hint is no legal line";
  }
}

// ---------------------------------------------------------------------------------------
// Answering modal windows

struct SaveAnswer {
  QString Name;
  QByteArray Expected;  // the board's text when the save was confirmed
};

// Answers every modal window as it appears, at random but the way a user could.
class RandomModalAnswerer {
public:
  TMainForm* Form = nullptr;
  std::vector<SaveAnswer> ConfirmedSaves;
  QStringList SaveErrors;
  int Answered = 0;
  int Winners = 0;
  int Saves = 0;

  explicit RandomModalAnswerer(uint64_t seed) : Roll(seed) {
    Timer.setInterval(1);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
    Timer.start();
  }

private:
  Dice Roll;
  QTimer Timer;
  bool NewGameConfigured = false;
  bool PickerPending = false;

  void Poll() {
    if (!Form || !Form->NewGameForm->isVisible()) NewGameConfigured = false;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || PickerPending) return;
    ++Answered;
    if (auto* dialog = qobject_cast<TNewGameForm*>(modal)) return AnswerNewGame(*dialog);
    if (auto* picker = qobject_cast<QColorDialog*>(modal)) return AnswerColor(*picker);
    if (auto* dialog = qobject_cast<TRasterSaveForm*>(modal)) return AnswerSave(*dialog);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) return AnswerMessage(*box);
    if (auto* rules = qobject_cast<TRuleForm*>(modal)) return CloseWindow(*rules, rules->Button1);
    if (auto* about = qobject_cast<TAboutForm*>(modal)) return CloseWindow(*about, about->Button1);
    ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className();
    modal->close();
  }

  void CloseWindow(QDialog& dialog, QPushButton* button) {
    if (Roll.Chance(0.5)) button->click();
    else QTest::keyClick(&dialog, Qt::Key_Escape);
  }

  // First showing: fill in the form; later polls confirm or cancel it.
  void AnswerNewGame(TNewGameForm& d) {
    if (!NewGameConfigured) {
      NewGameConfigured = true;
      ConfigureNewGame(d);
      if (Roll.Chance(0.15)) OpenColorPicker(Roll.Chance(0.5) ? d.PColor1 : d.PColor2);
      return;
    }
    if (Roll.Chance(0.85)) d.BOK->click();
    else if (Roll.Chance(0.5)) d.BCancel->click();
    else QTest::keyClick(&d, Qt::Key_Escape);
  }

  // The picker opens from inside the dialog's own event loop, as a click would.
  void OpenColorPicker(TColorPanel* panel) {
    PickerPending = true;
    QTimer::singleShot(0, panel, [this, panel] {
      PickerPending = false;
      QTest::mouseClick(panel, Qt::LeftButton);
    });
  }

  void AnswerColor(QColorDialog& picker) {
    picker.setCurrentColor(QColor(Roll.Below(256), Roll.Below(256), Roll.Below(256)));
    if (Roll.Chance(0.7)) picker.accept();
    else picker.reject();
  }

  void ConfigureNewGame(TNewGameForm& d) {
    const bool load = d.CSelectField->count() > 0 && Roll.Chance(0.3);
    (load ? d.CLoadField : d.CCustomField)->setChecked(true);
    // Mostly boards with room for a game but small enough for the look-ahead.
    const int smallest = Roll.Chance(0.7) ? 4 : 1, largest = Roll.Chance(0.6) ? 8 : 12;
    d.CWidth->setValue(Roll.Between(smallest, largest));
    d.CHeight->setValue(Roll.Between(smallest, largest));
    if (load) d.CSelectField->setCurrentIndex(Roll.Between(-1, d.CSelectField->count() - 1));
    const int side = BoardSide(d, load);
    ConfigurePlayer(*d.CHuman1, *d.CAgent1, *d.CAILevel1, *d.EName1, side);
    ConfigurePlayer(*d.CHuman2, *d.CAgent2, *d.CAILevel2, *d.EName2, side);
  }

  // The longer side of the board the dialog would give.
  static int BoardSide(const TNewGameForm& d, bool load) {
    if (!load) return std::max(d.CWidth->value(), d.CHeight->value());
    int index = d.CSelectField->currentIndex();
    TRaster raster = TRaster::CreateFromFile(index >= 0 ? d.CSelectField->itemText(index).toStdString() : "");
    return std::max(raster.Width, raster.Height);
  }

  // The look-ahead strengths only on small boards, so that a run stays short.
  void ConfigurePlayer(QRadioButton& human, QRadioButton& agent, QSlider& level, QLineEdit& name, int side) {
    (Roll.Chance(0.5) ? human : agent).setChecked(true);
    const bool lookAhead = side <= 8 && Roll.Chance(0.6);
    level.setValue(lookAhead ? Roll.Between(4, 5) : Roll.Between(0, 3));
    static const std::vector<QString> names = {
        "Anna", "Bert", "", QString::fromUtf8("Jörg"), "X Y Z", QString(60, QChar('w'))};
    if (Roll.Chance(0.3)) name.setText(Roll.Pick(names));
  }

  void AnswerSave(TRasterSaveForm& d) {
    static const std::vector<QString> names = {
        "Brett",           "Kreuz",     "", "a/b", "..", ".", "../Flucht", "a\\b", QString::fromUtf8("Übung"),
        "mit Leerzeichen", ".versteckt"};
    QString name = d.CSaveName->count() > 0 && Roll.Chance(0.3)
                       ? d.CSaveName->itemText(Roll.Below(d.CSaveName->count()))
                       : Roll.Pick(names);
    d.CSaveName->setEditText(name);
    if (Roll.Chance(0.2)) {
      d.BCancel->click();
      return;
    }
    ConfirmedSaves.push_back({name, QByteArray::fromStdString(Game->Raster->FieldText())});
    ++Saves;
    d.BOK->click();
  }

  void AnswerMessage(QMessageBox& box) {
    const QString text = box.text();
    if (text == SaveError) {
      SaveErrors << text;
    } else if (text == NoBoardChosen || text.contains(LoadFailure)) {
      // A board that cannot be loaded ("Leer"), or none selected: reported, nothing starts.
    } else if (text.endsWith(WinnerSuffix)) {
      ++Winners;
      ExpectWinnerAnnounced(text);
    } else {
      ADD_FAILURE() << "unexpected message: " << text.toStdString();
    }
    box.accept();
  }

  // The box comes while the game stands at its end: the player to move has no line.
  static void ExpectWinnerAnnounced(const QString& text) {
    ASSERT_TRUE(Game && Game->Players[0] && Game->Players[1]);
    const int loser = Game->Current;
    EXPECT_EQ(Game->Players[loser]->RemainingMoves, 0);
    EXPECT_EQ(text, QString::fromStdString(Game->Players[loser ^ 1]->Name) + WinnerSuffix);
  }
};

// ---------------------------------------------------------------------------------------
// Acting while the computer searches

// Fires at every pass of the event loop; while a search runs it checks that the window
// is locked and now and then presses what a user could: stop, pause, continue, the
// board, keys, or closing the window.
class SearchDisturber {
public:
  TMainForm* Form = nullptr;
  int Searches = 0;
  int Actions = 0;
  int Stops = 0;

  explicit SearchDisturber(uint64_t seed) : Roll(seed) {
    Timer.setInterval(0);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Tick(); });
    Timer.start();
  }

private:
  Dice Roll;
  QTimer Timer;
  bool WasThinking = false;

  void Tick() {
    const bool thinking = Form && Form->Thinking;
    Searches += thinking && !WasThinking;
    WasThinking = thinking;
    if (!thinking || !Roll.Chance(1.0 / 60)) return;
    ExpectLocked();
    ++Actions;
    const int choice = Roll.Below(100);
    if (choice < 45) PressStop();
    else if (choice < 75) Press(Form->BPause->isVisible() ? Form->BPause : Form->BContinue);
    else if (choice < 88) ClickBoard();
    else if (choice < 98) PressKey();
    else Form->close();
  }

  void ExpectLocked() {
    EXPECT_TRUE(Form->BStop->isVisible());
    EXPECT_FALSE(Form->BNew->isVisible());
    EXPECT_FALSE(Form->BUndo->isEnabled() || Form->BRedo->isEnabled());
    EXPECT_FALSE(Form->MNew->isEnabled() || Form->MHint->isEnabled() || Form->MZoomIn->isEnabled());
  }

  void PressStop() {
    ++Stops;
    Press(Form->BStop);
  }

  void Press(QAction* action) {
    QWidget* button = Form->ToolBar->widgetForAction(action);
    if (action->isVisible() && action->isEnabled() && button) QTest::mouseClick(button, Qt::LeftButton);
  }

  void ClickBoard() {
    QSize size = Form->TheBox->size();
    if (size.isEmpty()) return;
    QPoint at(Roll.Below(size.width()), Roll.Below(size.height()));
    QTest::mouseClick(Form->TheBox, Roll.Chance(0.8) ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier, at);
  }

  void PressKey() {
    static const std::vector<Qt::Key> keys = {Qt::Key_N, Qt::Key_H, Qt::Key_0, Qt::Key_9, Qt::Key_Q};
    QTest::keyClick(Form, Roll.Pick(keys));
  }
};

// ---------------------------------------------------------------------------------------
// The monkey's own actions

class Monkey {
public:
  Monkey(uint64_t seed, TVexaWindows& windows)
      : Roll(seed), Answerer(seed ^ 0xA5A5A5A5ull), Disturber(seed ^ 0x5A5A5A5Aull), Windows(windows) {}

  void Open() {
    Windows.MainForm.reset();  // the old window frees the game before the new one makes its own
    CreateVexaWindows(Windows, Roll.Chance(0.7) ? QStringList{"vexa", "-debug"} : QStringList{"vexa"});
    Form = Windows.MainForm.get();
    Answerer.Form = Form;
    Disturber.Form = Form;
    RandSeed(Roll.Next());  // the computer strengths draw from the clock-seeded generator
    Form->show();
    Form->activateWindow();
    ++Openings;
  }

  // One random action; returns its name for the failure trace.
  std::string Act() {
    const int choice = Roll.Below(200);
    if (choice < 100) return ClickBoard();
    if (choice < 130) return PressToolButton();
    if (choice < 170) return ChooseMenuItem();
    if (choice < 193) return PressKey();
    if (choice < 199) return DragOnBoard();
    Form->close();
    return "close the window";
  }

  // After the action: the window is consistent, and every confirmed save either wrote
  // the board or was refused with the error box.
  void Check() {
    if (!Form->isVisible()) return;  // closed: the next action opens a new one
    PlayChecks += Form->Mode == 2;
    ExpectConsistent(*Form);
    ExpectSavesDone();
  }

  bool Closed() const { return !Form->isVisible(); }

  // What the run went through, to see that it reached the interesting places.
  std::string Summary() const {
    char text[400];
    std::snprintf(text, sizeof text,
                  "%d windows, %d checks in play, %d lines drawn by clicks, %d modal answers, %d games won, "
                  "%d saves, %d searches, %d actions during searches (%d stops)",
                  Openings, PlayChecks, LinesDrawn, Answerer.Answered, Answerer.Winners, Answerer.Saves,
                  Disturber.Searches, Disturber.Actions, Disturber.Stops);
    return text;
  }

private:
  Dice Roll;
  RandomModalAnswerer Answerer;
  SearchDisturber Disturber;
  TVexaWindows& Windows;
  TMainForm* Form = nullptr;
  int Openings = 0;
  int LinesDrawn = 0;
  int PlayChecks = 0;

  void ExpectSavesDone() {
    int refused = 0;
    for (const SaveAnswer& save : Answerer.ConfirmedSaves) {
      if (!IsValidFieldName(save.Name.toStdString())) {
        ++refused;
        continue;
      }
      QFile file("Fields/" + save.Name + ".VEXA");
      EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == save.Expected)
          << "saved board " << save.Name.toStdString();
    }
    EXPECT_EQ(Answerer.SaveErrors.size(), refused);
    Answerer.ConfirmedSaves.clear();
    Answerer.SaveErrors.clear();
  }

  QPoint RandomPixel() {
    QSize size = Form->TheBox->size();
    return QPoint(Roll.Below(std::max(1, size.width())), Roll.Below(std::max(1, size.height())));
  }

  // Near grid point (j, i), where a click picks that point.
  QPoint GridPointPixel(int j, int i) {
    const int c = Form->Renderer->CellSize;
    const int jitter = c / 2 - 1;
    return QPoint((j + 1) * c + Roll.Between(-jitter, jitter), (i + 1) * c + Roll.Between(-jitter, jitter));
  }

  std::string ClickBoard() {
    if (Form->Mode == 2 && Game->Players[Game->Current] && Roll.Chance(0.6)) return ClickLegalLine();
    const Qt::MouseButton button = Roll.Chance(0.75) ? Qt::LeftButton : Qt::RightButton;
    QTest::mouseClick(Form->TheBox, button, Qt::NoModifier, RandomPixel());
    return button == Qt::LeftButton ? "left click on the board" : "right click on the board";
  }

  // Both end points of a line the player to move may draw, in either order.
  std::string ClickLegalLine() {
    const std::vector<TMove> lines = LegalLines(*Game->Field, Game->Current);
    if (lines.empty()) return "no line to click";
    const TMove line = Roll.Pick(lines);
    static const int ends[16][2] = {{}, {1, 0}, {0, 1}, {}, {1, -1}, {}, {}, {}, {1, 1}};
    const int dx = ends[line.Direction][0], dy = ends[line.Direction][1];
    QPoint first = GridPointPixel(line.X - dx, line.Y - dy), second = GridPointPixel(line.X + dx, line.Y + dy);
    if (Roll.Chance(0.5)) std::swap(first, second);
    const bool mustPlay = Form->SelectedX < 0 && Game->Players[Game->Current]->Human && !Game->Paused;
    QTest::mouseClick(Form->TheBox, Qt::LeftButton, Qt::NoModifier, first);
    if (Form->isVisible()) QTest::mouseClick(Form->TheBox, Qt::LeftButton, Qt::NoModifier, second);
    if (mustPlay && Form->isVisible()) ExpectDrawn(line);
    return "clicks on a legal line";
  }

  // A human's two clicks on the ends of a legal line draw it, whatever answers it.
  void ExpectDrawn(const TMove& line) {
    const TGridPoint* centre = Game->Field->PointAt(line.X, line.Y);
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE((centre->Lines & line.Direction) && centre->Owner == line.Player)
        << "clicked line " << line.X << "," << line.Y << " dir " << line.Direction << " was not drawn";
    ++LinesDrawn;
  }

  // Press, a few moves with the button held, release.
  std::string DragOnBoard() {
    const Qt::MouseButton button = Roll.Chance(0.6) ? Qt::LeftButton : Qt::RightButton;
    QTest::mousePress(Form->TheBox, button, Qt::NoModifier, RandomPixel());
    for (int steps = Roll.Between(1, 12); steps > 0; --steps) {
      const QPointF at = RandomPixel();
      QMouseEvent move(QEvent::MouseMove, at, Form->TheBox->mapToGlobal(at), Qt::NoButton, button, Qt::NoModifier);
      QApplication::sendEvent(Form->TheBox, &move);
    }
    QTest::mouseRelease(Form->TheBox, button, Qt::NoModifier, RandomPixel());
    return "drag on the board";
  }

  std::string PressToolButton() {
    std::vector<QAction*> usable;
    for (QAction* action : Form->ToolBar->actions())
      if (!action->isSeparator() && action->isVisible() && action->isEnabled()) usable.push_back(action);
    if (usable.empty()) return "no tool button";
    QAction* action = Roll.Pick(usable);
    QTest::mouseClick(Form->ToolBar->widgetForAction(action), Qt::LeftButton);
    return "tool button " + action->toolTip().toStdString();
  }

  // Opens a menu of the bar and clicks one of its items that is shown and enabled.
  std::string ChooseMenuItem() {
    std::vector<QMenu*> menus;
    for (QMenu* menu : {Form->MGame, Form->MView, Form->MDebug, Form->Hilfe1})
      if (menu->menuAction()->isVisible() && menu->menuAction()->isEnabled()) menus.push_back(menu);
    QMenu* menu = Roll.Pick(menus);
    emit menu->aboutToShow();
    std::vector<QAction*> items;
    for (QAction* item : menu->actions())
      if (!item->isSeparator() && item->isVisible() && item->isEnabled()) items.push_back(item);
    if (items.empty()) return "empty menu";
    QAction* item = Roll.Pick(items);
    if (item == Form->MQuit && Roll.Chance(0.8)) return "quit left alone";  // a rare end
    item->trigger();
    return "menu item " + item->text().toStdString();
  }

  std::string PressKey() {
    static const std::vector<Qt::Key> keys = {Qt::Key_N, Qt::Key_H,      Qt::Key_H,     Qt::Key_0, Qt::Key_9,
                                              Qt::Key_9, Qt::Key_Escape, Qt::Key_Space, Qt::Key_Q};
    Qt::Key key = Roll.Pick(keys);
    if (key == Qt::Key_Q && Roll.Chance(0.8)) key = Qt::Key_H;  // a rare end
    // Short-cut keys reach only the active window; a closed dialog hands activation
    // back through the event queue.
    if (!Form->isActiveWindow()) {
      Form->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(Form));
    }
    QTest::keyClick(Form, key);
    return "key " + QKeySequence(key).toString().toStdString();
  }
};

// A few boards of the user's own: odd line ends, squares on the outer ring, holes.
void WriteStartingBoards() {
  const std::pair<const char*, QByteArray> boards[] = {
      {"Ring", "####\r\n#..#\r\n#..#\r\n####\r\n"},
      {"Loch", "........\r\n.######.\r\n.#....#.\r\n.#.##.#.\r\n.######.\r\n........\r\n"},
      {"Quer", "......\r.####.\r.####.\r......\r"},
      {"Leer", ""},
      {"Eins", "#"},
      {"Gross",
       QByteArray("............\r\n") + QByteArray(".##########.\r\n").repeated(10) + QByteArray("............\r\n")},
  };
  QDir().mkpath("Fields");
  for (const auto& [name, bytes] : boards) {
    QFile file(QString("Fields/") + name + ".VEXA");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
}

class MonkeyTest : public ::testing::Test {
protected:
  QTemporaryDir Scratch;
  QString OldDir;
  bool QuitOnLastWindowClosed = true;

  void SetUp() override {
    OldDir = QDir::currentPath();
    QDir::setCurrent(Scratch.path());
    // The monkey closes the main window now and then and opens a new one.
    QuitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override {
    QApplication::setQuitOnLastWindowClosed(QuitOnLastWindowClosed);
    QDir::setCurrent(OldDir);
  }
};

TEST_F(MonkeyTest, RandomUserActionsKeepWindowAndGameConsistent) {
  const uint64_t seed = EnvironmentNumber("VEXA_MONKEY_SEED", 20040129);
  const int events = int(EnvironmentNumber("VEXA_MONKEY_EVENTS", 6000));
  RecordProperty("seed", std::to_string(seed));
  WriteStartingBoards();

  TVexaWindows windows;
  Monkey monkey(seed, windows);
  monkey.Open();
  std::deque<std::string> recent;
  int done = 0;
  for (; done < events && !HasFailure(); ++done) {
    if (monkey.Closed()) monkey.Open();
    recent.push_back(std::to_string(done) + ": " + monkey.Act());
    if (recent.size() > 12) recent.pop_front();
    QApplication::processEvents();
    monkey.Check();
  }
  if (HasFailure()) {
    std::string trail;
    for (const std::string& line : recent) trail += "\n  " + line;
    ADD_FAILURE() << "monkey seed " << seed << ", the last actions before the failure:" << trail;
  }
  std::printf("monkey: seed %llu, %d actions: %s\n", static_cast<unsigned long long>(seed), done,
              monkey.Summary().c_str());
}

}  // namespace

}  // namespace vexa
