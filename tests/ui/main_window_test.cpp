// Drives the real main window offscreen with simulated mouse and keys.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <QToolBar>
#include <QToolButton>
#include <deque>
#include <functional>
#include <set>
#include <vector>
#include <gtest/gtest.h>

#include "game/Game.h"
#include "ui/About.h"
#include "ui/Main.h"
#include "ui/NewGame.h"
#include "ui/Progress.h"
#include "ui/RasterSave.h"
#include "ui/Rules.h"

namespace vexa {

namespace {

// Answers modal windows as they appear: each handler takes the next one.
class ModalAnswers : public QObject {
public:
  std::deque<std::function<void(QWidget*)>> Handlers;
  QStringList MessageTexts;

  ModalAnswers() {
    Timer.setInterval(2);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
    Timer.start();
  }
  // A message box: its text is recorded and it is closed with OK.
  void ExpectMessage() {
    Handlers.push_back([this](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      MessageTexts << box->text();
      box->accept();
    });
  }

private:
  QTimer Timer;
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || Handlers.empty()) return;
    auto handler = Handlers.front();
    Handlers.pop_front();
    handler(modal);
  }
};

class MainWindowTest : public ::testing::Test {
protected:
  QTemporaryDir Scratch;
  QString OldDir;
  TVexaWindows Windows;
  TMainForm* Form = nullptr;
  ModalAnswers Modals;

  void SetUp() override {
    OldDir = QDir::currentPath();
    QDir::setCurrent(Scratch.path());
    CreateVexaWindows(Windows, {"vexa"});
    Form = Windows.MainForm.get();
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  }
  void TearDown() override {
    Windows.MainForm.reset();
    QDir::setCurrent(OldDir);
  }

  TNewGameForm& Dialog() { return *Windows.NewGameForm; }

  // Chooses a new game in the dialog and confirms it; a message box may follow.
  void NewGame(std::function<void(TNewGameForm&)> configure, bool messageFollows = false) {
    Modals.Handlers.push_back([this, configure](QWidget* w) {
      ASSERT_EQ(w, &Dialog());
      configure(Dialog());
      Dialog().accept();
    });
    if (messageFollows) Modals.ExpectMessage();
    Form->MNewClick();
  }
  void CustomBoard(TNewGameForm& d, int width, int height) {
    d.CCustomField->setChecked(true);
    d.CWidth->setValue(width);
    d.CHeight->setValue(height);
  }
  void Players(TNewGameForm& d, bool human1, int level1, bool human2, int level2) {
    (human1 ? d.CHuman1 : d.CAgent1)->setChecked(true);
    (human2 ? d.CHuman2 : d.CAgent2)->setChecked(true);
    d.CAILevel1->setValue(level1);
    d.CAILevel2->setValue(level2);
    d.EName1->setText("Anna");
    d.EName2->setText("Bert");
  }

  QPoint GridPixel(int gx, int gy) const {
    int c = Form->Renderer->CellSize;
    return QPoint((gx + 1) * c, (gy + 1) * c);
  }
  void Click(int gx, int gy, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Form->TheBox, button, Qt::NoModifier, GridPixel(gx, gy));
  }
  void ClickLine(int x1, int y1, int x2, int y2) {
    Click(x1, y1);
    Click(x2, y2);
  }
  int LinesOf(int x, int y) const {
    TGridPoint p{};
    Game->Field->GetPoint(x, y, p);
    return p.Lines;
  }
  QImage BoxImage() const { return Form->TheBox->grab().toImage(); }
  // A key pressed in the main window, which a closed dialog may have left inactive.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    QTest::keyClick(Form, key, modifiers);
  }
};

TEST_F(MainWindowTest, StartsWithoutBoardAndShowsOnlyTheNewGameButton) {
  EXPECT_EQ(Form->windowTitle(), "VEXA");
  EXPECT_EQ(Form->Mode, 0);
  EXPECT_TRUE(Form->BNew->isVisible());
  for (QAction* hidden :
       {Form->BPlay, Form->BStop, Form->BPause, Form->BContinue, Form->BUndo, Form->BRedo, Form->BRasterSave})
    EXPECT_FALSE(hidden->isVisible());
  EXPECT_FALSE(Form->MHint->isEnabled());
  EXPECT_TRUE(Form->MZoom100->isChecked());
  EXPECT_TRUE(Form->Status->SimplePanel);
  EXPECT_TRUE(Form->Status->SimpleText.startsWith("VEXA Build 2004-01-29-00-10 ("));
  EXPECT_FALSE(Form->MDebug->menuAction()->isVisible());
  EXPECT_EQ(Form->BNew->toolTip(), "Neues Spiel");
  EXPECT_EQ(Form->BUndo->toolTip(), QString::fromUtf8("Rückgängig"));
  // Zoom before the first game: the cell size changes, the window keeps its size.
  QSize before = Form->size();
  Form->MZoomIn->trigger();
  EXPECT_EQ(Form->Renderer->CellSize, 25);
  EXPECT_EQ(Form->size(), before);
}

TEST(MainWindowDebugMenu, OnlyForExactFirstArgument) {
  struct Case {
    QStringList arguments;
    bool shown;
  } cases[] = {{{"vexa", "-debug"}, true},       {{"vexa", "-DEBUG"}, false}, {{"vexa", "debug"}, false},
               {{"vexa", "x", "-debug"}, false}, {{"vexa"}, false},           {{"vexa", "-debug", "x"}, true}};
  for (const Case& c : cases) {
    TVexaWindows windows;
    CreateVexaWindows(windows, c.arguments);
    EXPECT_EQ(windows.MainForm->MDebug->menuAction()->isVisible(), c.shown) << c.arguments.join(' ').toStdString();
  }
}

TEST_F(MainWindowTest, DesignModeEditsInnerSquaresAndPlayStartsTheGame) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 6, 5);
    Players(d, true, 0, true, 0);
  });
  ASSERT_EQ(Form->Mode, 1);
  EXPECT_TRUE(Form->BPlay->isVisible());
  EXPECT_TRUE(Form->BRasterSave->isVisible());
  EXPECT_FALSE(Form->BNew->isVisible());
  EXPECT_EQ(Form->Status->SimpleText, "Feld erstellen = linke Maustaste; Feld entfernen = rechte Maustaste");
  EXPECT_EQ(Form->TheBox->size(), QSize(6 * 24, 5 * 24));

  // A right drag along row 2 removes squares 1..4 once each and never the outer ring.
  QTest::mousePress(Form->TheBox, Qt::RightButton, Qt::NoModifier, QPoint(2, 2 * 24 + 5));
  for (int x = 2; x < 6 * 24; x += 6) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 2 * 24 + 5), QPointF(x, 2 * 24 + 5), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Form->TheBox, &move);
  }
  QTest::mouseRelease(Form->TheBox, Qt::RightButton, Qt::NoModifier, QPoint(6 * 24 - 2, 2 * 24 + 5));
  for (int x = 0; x < 6; ++x) EXPECT_FALSE(Game->Raster->GetSquare(x, 2)) << x;
  // Pixel x 24 to 47 is square column 1; the left button makes a square again.
  QTest::mouseClick(Form->TheBox, Qt::LeftButton, Qt::NoModifier, QPoint(24, 2 * 24 + 1));
  EXPECT_TRUE(Game->Raster->GetSquare(1, 2));
  QTest::mouseClick(Form->TheBox, Qt::LeftButton, Qt::NoModifier, QPoint(23, 2 * 24 + 1));
  EXPECT_FALSE(Game->Raster->GetSquare(0, 2));

  Form->BPlay->trigger();
  EXPECT_EQ(Form->Mode, 2);
  EXPECT_FALSE(Form->Status->SimplePanel);
  EXPECT_TRUE(Form->BNew->isVisible());
  EXPECT_TRUE(Form->BUndo->isVisible());
  EXPECT_FALSE(Form->BPlay->isVisible());
  EXPECT_EQ(Game->Current, 0);
  EXPECT_TRUE(Form->MHint->isEnabled());
  // The field was built from the edited raster: row 2 now has only square 1.
  EXPECT_EQ(Game->Players[0]->RemainingMoves, TPlayer(0, *Game->Raster, "", true, 0).RemainingMoves);
}

TEST_F(MainWindowTest, TwoHumansPlayByClicksInEveryDirectionAndOrder) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 10, 10);
    Players(d, true, 0, true, 0);
  });
  Form->BPlay->trigger();
  ASSERT_EQ(Game->Current, 0);

  ClickLine(0, 0, 2, 2);  // falling, centred on (1, 1)
  EXPECT_EQ(LinesOf(1, 1), dirFalling);
  EXPECT_EQ(Game->Current, 1);
  ClickLine(4, 2, 6, 0);  // rising, centred on (5, 1)
  EXPECT_EQ(LinesOf(5, 1), dirRising);
  ClickLine(2, 4, 0, 4);  // horizontal, second click left of the first
  EXPECT_EQ(LinesOf(1, 4), dirHorizontal);
  ClickLine(6, 4, 6, 6);  // vertical
  EXPECT_EQ(LinesOf(6, 5), dirVertical);
  ClickLine(4, 8, 2, 6);  // falling, from the lower right end
  EXPECT_EQ(LinesOf(3, 7), dirFalling);
  int moves = Game->HistoryIndex;
  EXPECT_EQ(moves, 5);

  // No line: too far, too short, a knight's step, the same point twice.
  for (QPoint second : {QPoint(4, 8), QPoint(1, 8), QPoint(2, 7), QPoint(0, 8)}) {
    ClickLine(0, 8, second.x(), second.y());
    EXPECT_EQ(Form->SelectedX, -1);
    EXPECT_EQ(Game->HistoryIndex, moves);
  }
  // A line the rule refuses (through the opponent's point) only clears the selection.
  int current = Game->Current;
  ClickLine(0, 1, 2, 1);
  EXPECT_EQ(Game->HistoryIndex, moves);
  EXPECT_EQ(Game->Current, current);
  EXPECT_EQ(Form->SelectedX, -1);

  // A right click keeps the selection; the next left click completes the line.
  Click(8, 2);
  Click(6, 2, Qt::RightButton);
  EXPECT_EQ(Form->SelectedX, 8);
  Click(8, 4);
  EXPECT_EQ(LinesOf(8, 3), dirVertical);
}

TEST_F(MainWindowTest, GameEndsWithTheWinnersMessageAndUndoRedo) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 4, 4);  // 3 x 3 points: eight lines
    Players(d, true, 0, true, 0);
  });
  Form->BPlay->trigger();
  ClickLine(1, 0, 1, 2);  // Anna takes the middle column
  ClickLine(0, 0, 0, 2);  // Bert the left one
  Modals.ExpectMessage();
  ClickLine(2, 2, 2, 0);  // Anna the right one: every line of Bert's touches hers
  EXPECT_EQ(Modals.MessageTexts, QStringList{"Anna hat gewonnen."});
  EXPECT_FALSE(Form->MHint->isEnabled());
  EXPECT_EQ(Game->Current, 1);

  // Undo one move at a time for two humans: the player who made it moves again.
  Form->BUndo->trigger();
  EXPECT_EQ(Game->HistoryIndex, 2);
  EXPECT_EQ(Game->Current, 0);
  EXPECT_TRUE(Form->MHint->isEnabled());
  Form->BUndo->trigger();
  Form->BUndo->trigger();
  Form->BUndo->trigger();
  EXPECT_EQ(Game->HistoryIndex, 0);
  Form->BRedo->trigger();
  EXPECT_EQ(Game->HistoryIndex, 1);
}

TEST_F(MainWindowTest, UndoAndRedoAlsoByTheUsualKeys) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 6, 6);
    Players(d, true, 0, true, 0);
  });
  // Not in design mode, where there is nothing to undo.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Form->Mode, 1);
  Form->BPlay->trigger();
  ClickLine(0, 0, 2, 0);
  ClickLine(0, 4, 2, 4);
  ASSERT_EQ(Game->HistoryIndex, 2);
  const std::pair<QKeyCombination, int> steps[] = {
      {Qt::ControlModifier | Qt::Key_Z, 1},
      {Qt::ControlModifier | Qt::Key_Z, 0},
      {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z, 1},
      {Qt::ControlModifier | Qt::Key_Y, 2},
  };
  for (const auto& [keys, history] : steps) {
    Key(keys.key(), keys.keyboardModifiers());
    EXPECT_EQ(Game->HistoryIndex, history) << QKeySequence(keys).toString().toStdString();
  }
}

TEST_F(MainWindowTest, HumanAgainstStrengthFiveUndoesTwoMoves) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 7, 7);
    Players(d, true, 0, false, 5);
  });
  Form->BPlay->trigger();
  ClickLine(0, 0, 2, 0);
  // The computer answered at once.
  ASSERT_EQ(Game->HistoryIndex, 2);
  EXPECT_EQ(Game->Current, 0);
  EXPECT_FALSE(Form->Thinking);
  EXPECT_FALSE(Windows.ProgressForm->isVisible());
  EXPECT_TRUE(Form->BNew->isVisible());
  EXPECT_FALSE(Form->BStop->isVisible());
  EXPECT_TRUE(Form->MNew->isEnabled());
  Form->BUndo->trigger();
  EXPECT_EQ(Game->HistoryIndex, 0);
  EXPECT_EQ(Game->Current, 0);
  EXPECT_EQ(LinesOf(1, 0), 0);
  Form->BRedo->trigger();
  EXPECT_EQ(Game->HistoryIndex, 2);
}

TEST_F(MainWindowTest, ThinkingLocksTheWindowAndTheStopButtonEndsTheSearch) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 30, 30);
    Players(d, true, 0, false, 4);
  });
  Windows.ProgressForm->ShowDelay = std::chrono::milliseconds(0);
  Form->BPlay->trigger();
  bool sawLock = false;
  int steps = 0;
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (!Form->Thinking) return;
    sawLock = Form->BStop->isVisible() && !Form->BNew->isVisible() && !Form->BUndo->isEnabled() &&
              !Form->MNew->isEnabled() && !Form->MZoomIn->isEnabled() && Windows.ProgressForm->isVisible();
    if (++steps == 3) Form->BStop->trigger();
  });
  probe.start();
  ClickLine(0, 0, 2, 0);
  probe.stop();
  EXPECT_TRUE(sawLock);
  EXPECT_TRUE(StopSearch);
  // The stopped search still played a line and handed the turn back.
  EXPECT_EQ(Game->HistoryIndex, 2);
  EXPECT_EQ(Game->Current, 0);
  EXPECT_FALSE(Form->Thinking);
  EXPECT_TRUE(Form->MNew->isEnabled());
  EXPECT_TRUE(Form->MHint->isEnabled());
  EXPECT_TRUE(Form->BUndo->isEnabled());
}

TEST_F(MainWindowTest, TwoComputersArePausedAndContinued) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 8, 8);
    Players(d, false, 4, false, 5);
  });
  // Pause during the first search: that move is made, then the game is held.
  QTimer pauser;
  pauser.setInterval(0);
  QObject::connect(&pauser, &QTimer::timeout, [&] {
    if (!Form->Thinking) return;  // events are handled before the search too
    Form->BPause->trigger();
    pauser.stop();
  });
  pauser.start();
  Modals.ExpectMessage();
  Form->BPlay->trigger();
  EXPECT_TRUE(Form->BContinue->isVisible());
  EXPECT_FALSE(Form->BPause->isVisible());
  EXPECT_TRUE(Game->Paused);
  EXPECT_EQ(Game->HistoryIndex, 1);
  EXPECT_EQ(Game->Current, 0);  // the player who moved last
  EXPECT_TRUE(Modals.MessageTexts.isEmpty());

  Form->BContinue->trigger();  // plays the game to its end
  EXPECT_FALSE(Game->Paused);
  EXPECT_EQ(Modals.MessageTexts.size(), 1);
  EXPECT_TRUE(Modals.MessageTexts.value(0).endsWith(" hat gewonnen."));
  EXPECT_GT(Game->HistoryIndex, 1);
}

TEST_F(MainWindowTest, HintDrawsADottedLineUntilTheNextRepaint) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 10, 10);
    Players(d, true, 0, true, 0);
  });
  Form->BPlay->trigger();
  QImage before = BoxImage();
  Key(Qt::Key_H);
  ASSERT_TRUE(Form->HintShown);
  // The first strength's choice on an empty board cuts off a corner.
  const TMove& m = Form->HintMove;
  EXPECT_TRUE((m.Direction == dirRising && ((m.X == 1 && m.Y == 1) || (m.X == 7 && m.Y == 7))) ||
              (m.Direction == dirFalling && ((m.X == 7 && m.Y == 1) || (m.X == 1 && m.Y == 7))));
  QImage after = BoxImage();
  EXPECT_NE(before, after);
  int c = 24, cx = c * (m.X + 1), cy = c * (m.Y + 1);
  QPoint start = m.Direction == dirRising ? QPoint(cx - c + 4, cy + c - 4) : QPoint(cx - c + 4, cy - c + 4);
  bool redOnLine = false;
  for (int i = 0; i < 3; ++i) {
    QPoint p = start + (m.Direction == dirRising ? QPoint(i, -i) : QPoint(i, i));
    redOnLine = redOnLine || after.pixelColor(p) == QColor(0xFF, 0, 0);
  }
  EXPECT_TRUE(redOnLine);
  EXPECT_EQ(Game->HistoryIndex, 0);  // nothing was played
  Form->RefreshView();
  EXPECT_FALSE(Form->HintShown);
  EXPECT_EQ(BoxImage(), before);
}

TEST_F(MainWindowTest, ZoomStepsFitTheWindowToTheBoard) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 10, 10);
    Players(d, true, 0, true, 0);
  });
  EXPECT_EQ(Form->TheBox->size(), QSize(240, 240));
  const int extraHeight = Form->height() - Form->TheBox->height();
  Form->MZoom200->trigger();
  EXPECT_EQ(Form->TheBox->size(), QSize(480, 480));
  EXPECT_EQ(Form->size() - Form->TheBox->size(), QSize(Form->ExtraWidth, Form->ExtraHeight));
  EXPECT_TRUE(Form->MZoom200->isChecked());
  Form->MZoom50->trigger();
  EXPECT_EQ(Form->TheBox->size(), QSize(120, 120));
  Form->MZoom100->trigger();
  Key(Qt::Key_0);
  EXPECT_EQ(Form->Renderer->CellSize, 25);
  EXPECT_EQ(Form->TheBox->size(), QSize(250, 250));
  for (int i = 0; i < 20; ++i) Key(Qt::Key_9);
  EXPECT_EQ(Form->Renderer->CellSize, 8);
  EXPECT_EQ(Form->TheBox->size(), QSize(80, 80));
  EXPECT_TRUE(Form->MZoom100->isChecked());
  // The window stays as wide as the status text needs, and as high as the board.
  EXPECT_EQ(Form->height() - Form->TheBox->height(), extraHeight);
  EXPECT_EQ(Form->width(), std::max(Form->StartWidth, Form->Status->NeededWidth()));
}

TEST_F(MainWindowTest, SavesAndLoadsABoardThroughTheDialogs) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 5, 4);
    Players(d, true, 0, true, 0);
  });
  QTest::mouseClick(Form->TheBox, Qt::RightButton, Qt::NoModifier, QPoint(2 * 24 + 3, 24 + 3));
  Modals.Handlers.push_back([this](QWidget* w) {
    ASSERT_EQ(w, Windows.RasterSaveForm.get());
    Windows.RasterSaveForm->CSaveName->setEditText("Kreuz");
    Windows.RasterSaveForm->accept();
  });
  Form->BRasterSave->trigger();
  QFile file("Fields/Kreuz.VEXA");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray(".....\r\n.#.#.\r\n.###.\r\n.....\r\n"));

  // Load it: play starts at once on the saved board.
  NewGame([this](TNewGameForm& d) {
    d.CLoadField->setChecked(true);
    d.CSelectField->setCurrentIndex(d.CSelectField->findText("Kreuz"));
    Players(d, true, 0, true, 0);
  });
  EXPECT_EQ(Form->Mode, 2);
  EXPECT_EQ(Game->Raster->Width, 5);
  EXPECT_FALSE(Game->Raster->GetSquare(2, 1));
  EXPECT_EQ(Form->TheBox->size(), QSize(120, 96));

  // Saving where no file can be made is reported.
  QDir().mkpath("Fields/Block.VEXA/inside");
  Modals.Handlers.push_back([this](QWidget*) {
    Windows.RasterSaveForm->CSaveName->setEditText("Block");
    Windows.RasterSaveForm->accept();
  });
  Modals.ExpectMessage();
  Form->MRasterSaveClick();
  EXPECT_EQ(Modals.MessageTexts, QStringList{"Konnte Spielfeld nicht speichern!"});
}

TEST_F(MainWindowTest, LoadingWithNothingSelectedIsReportedAndStartsNothing) {
  NewGame(
      [this](TNewGameForm& d) {
        d.CLoadField->setChecked(true);
        Players(d, true, 0, true, 0);
      },
      true);
  EXPECT_EQ(Form->Mode, 0);
  EXPECT_EQ(Game->Raster, nullptr);
  EXPECT_EQ(Modals.MessageTexts, QStringList{"Es ist kein Spielfeld gewählt."});
}

TEST_F(MainWindowTest, DebugViewsShowRemainingFieldsAndTheirCounts) {
  Windows.MainForm.reset();
  CreateVexaWindows(Windows, {"vexa", "-debug"});
  Form = Windows.MainForm.get();
  Form->show();
  Form->MShowRF1Click();  // no board yet: nothing happens
  EXPECT_EQ(Form->DebugFieldView, 0);
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 10, 10);
    Players(d, true, 0, true, 0);
  });
  Form->BPlay->trigger();
  ClickLine(3, 4, 5, 4);
  Form->MShowRF2->trigger();
  EXPECT_EQ(Form->DebugFieldView, 2);
  EXPECT_FALSE(Form->Renderer->FullLines);
  EXPECT_EQ(Form->Status->PanelText[2], "192 remaining moves.");
  QImage view = BoxImage();
  Form->MShowRF1->trigger();
  EXPECT_EQ(Form->Status->PanelText[2], "221 remaining moves.");
  EXPECT_NE(BoxImage(), view);
  Form->MShowPossibleOwner->trigger();
  EXPECT_TRUE(Form->Renderer->ShowPossibleOwner);
  EXPECT_EQ(Form->DebugFieldView, 0);  // the repaint shows the real field again
  Form->MShowField->trigger();
  EXPECT_TRUE(Form->Renderer->FullLines);
  EXPECT_TRUE(Form->Status->PanelText[2].isEmpty());
}

TEST_F(MainWindowTest, ClosingDuringASearchWaitsForTheSearchToReturn) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 30, 30);
    Players(d, true, 0, false, 4);
  });
  Form->BPlay->trigger();
  bool closedEarly = false;
  QTimer closer;
  closer.setSingleShot(true);
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (!Form->Thinking) return;
    Form->close();
    closedEarly = !Form->isVisible();
  });
  closer.start();
  ClickLine(0, 0, 2, 0);
  EXPECT_FALSE(closedEarly);
  EXPECT_EQ(Game->HistoryIndex, 2);  // the stopped search still answered
  QTest::qWait(20);
  EXPECT_FALSE(Form->isVisible());  // and then the window closed
}

// ---------------------------------------------------------------------------------------
// Games between computers of the quick strengths

// Watches every round of event handling inside a running game and can act in one.
class GameRounds {
public:
  std::set<int> Positions;  // the history entries at which the window handled events
  std::function<void(int round)> Act;

  GameRounds() {
    Timer.setInterval(0);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      if (!Game || !Game->Field) return;
      Positions.insert(Game->HistoryIndex);
      if (Act) Act(++Rounds);
    });
    Timer.start();
  }

private:
  QTimer Timer;
  int Rounds = 0;
};

std::vector<uint8_t> PlayedHistory() {
  return std::vector<uint8_t>(Game->History.begin(), Game->History.begin() + Game->HistoryCount * Game->EntrySize);
}

TEST_F(MainWindowTest, TwoQuickComputersKeepTheWindowAliveAndPlayTheSameMoves) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 12, 12);
    Players(d, false, 3, false, 2);
  });
  GameRounds rounds;
  bool lockedInPlayMode = true;
  rounds.Act = [&](int) {
    if (QApplication::activeModalWidget()) return;  // the winner's box
    lockedInPlayMode = lockedInPlayMode && !Form->BPlay->isVisible() && !Form->BRasterSave->isVisible() &&
                       Form->BPause->isVisible() && !Form->BStop->isVisible() && !Form->BNew->isVisible() &&
                       !Form->BUndo->isEnabled() && !Form->MNew->isEnabled() && !Form->MZoomIn->isEnabled() &&
                       !Form->MHint->isEnabled();
  };
  Modals.ExpectMessage();
  RandSeed(7);
  Form->BPlay->trigger();
  const std::vector<uint8_t> windowed = PlayedHistory();
  EXPECT_GT(rounds.Positions.size(), 20u);  // events were handled between the moves
  EXPECT_TRUE(lockedInPlayMode);
  EXPECT_EQ(Modals.MessageTexts.size(), 1);
  // The lock ends with the game.
  EXPECT_TRUE(Form->BNew->isVisible());
  EXPECT_FALSE(Form->BStop->isVisible());
  EXPECT_TRUE(Form->BUndo->isEnabled());
  EXPECT_TRUE(Form->MNew->isEnabled());

  // The same game without a window, from the same seed, makes the same moves.
  SetView(nullptr);
  RandSeed(7);
  Game->StartGame();
  SetView(Form);
  EXPECT_EQ(PlayedHistory(), windowed);
}

TEST_F(MainWindowTest, PauseAndCloseReachAGameOfTwoQuickComputers) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 30, 30);
    Players(d, false, 3, false, 3);
  });
  // Recorded, not expected: a game that ran to its end would show its winner.
  Modals.ExpectMessage();
  Modals.ExpectMessage();
  {
    GameRounds rounds;
    rounds.Act = [&](int round) {
      if (round == 5) QTest::mouseClick(Form->ToolBar->widgetForAction(Form->BPause), Qt::LeftButton);
    };
    Form->BPlay->trigger();
  }
  // The move under way when the click came is made, then the game is held.
  EXPECT_TRUE(Game->Paused);
  EXPECT_TRUE(Form->BContinue->isVisible());
  EXPECT_LT(Game->HistoryIndex, 8);
  EXPECT_TRUE(Form->MNew->isEnabled());
  EXPECT_TRUE(Modals.MessageTexts.isEmpty());

  const int held = Game->HistoryIndex;
  GameRounds rounds;
  rounds.Act = [&](int round) {
    if (round == 3) Form->close();
  };
  Form->BContinue->trigger();
  EXPECT_GT(Game->HistoryIndex, held);
  EXPECT_LT(Game->HistoryIndex, held + 6);  // the game stopped at once, far from its end
  EXPECT_TRUE(Modals.MessageTexts.isEmpty());
  QTest::qWait(20);
  EXPECT_FALSE(Form->isVisible());
}

// The stop button shows where a look-ahead can be stopped: during the search, and all
// through a game of two computers of which one looks ahead, so that it does not flash
// between their moves. Never for the quick strengths, where it would stop nothing.
TEST_F(MainWindowTest, StopButtonOnlyWhereALookAheadRuns) {
  struct Case {
    bool human1;
    int level1, level2;
    bool duringSearches, betweenMoves;
  };
  const Case cases[] = {
      {false, 0, 3, false, false}, {false, 2, 1, false, false}, {true, 0, 3, false, false},
      {false, 0, 4, true, true},   {false, 5, 4, true, true},   {true, 0, 5, true, false},
  };
  for (const Case& c : cases) {
    NewGame([&](TNewGameForm& d) {
      CustomBoard(d, 6, 6);
      Players(d, c.human1, c.level1, false, c.level2);
    });
    std::set<bool> inSearch, between;
    GameRounds rounds;
    rounds.Act = [&](int) {
      if (QApplication::activeModalWidget()) return;
      (Form->Thinking ? inSearch : between).insert(Form->BStop->isVisible());
    };
    if (!c.human1) Modals.ExpectMessage();
    Form->BPlay->trigger();
    if (c.human1) ClickLine(0, 0, 2, 0);
    const std::string what = std::to_string(c.level1) + " against " + std::to_string(c.level2);
    EXPECT_EQ(inSearch, c.duringSearches ? std::set<bool>{true} : std::set<bool>{}) << what;
    if (!c.human1) {
      EXPECT_EQ(between, std::set<bool>{c.betweenMoves}) << what;
    }
    EXPECT_FALSE(Form->BStop->isVisible()) << what;  // the game is over or the human's turn
  }
}

TEST_F(MainWindowTest, StopBetweenComputerMovesStopsTheNextSearch) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 30, 30);
    Players(d, false, 0, false, 5);
  });
  GameRounds rounds;
  // Before the look-ahead of the second player begins; the game holds after its move.
  rounds.Act = [&](int) {
    if (Game->HistoryIndex != 1 || Form->Thinking || Game->Paused) return;
    QTest::mouseClick(Form->ToolBar->widgetForAction(Form->BStop), Qt::LeftButton);
    Form->BPauseClick();
  };
  Form->BPlay->trigger();
  EXPECT_TRUE(StopSearch);  // set again after the search had cleared it
  EXPECT_EQ(Game->HistoryIndex, 2);
  EXPECT_TRUE(Game->Paused);
}

TEST_F(MainWindowTest, CloseBetweenComputerMovesAlsoStopsTheNextSearch) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 30, 30);
    Players(d, false, 0, false, 5);
  });
  GameRounds rounds;
  // Before the look-ahead of the second player begins.
  rounds.Act = [&](int) {
    if (Game->HistoryIndex == 1 && !Form->Thinking && Form->isVisible()) Form->close();
  };
  Form->BPlay->trigger();
  EXPECT_TRUE(StopSearch);  // set again after the search had cleared it
  EXPECT_EQ(Game->HistoryIndex, 2);
  QTest::qWait(20);
  EXPECT_FALSE(Form->isVisible());
}

// ---------------------------------------------------------------------------------------
// Window sizes at the extremes

TEST_F(MainWindowTest, SmallBoardsKeepTheStartWidthWithTheBoardCentred) {
  const int startWidth = Form->width();
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 3, 3);
    Players(d, true, 0, true, 0);
  });
  for (int i = 0; i < 20; ++i) Key(Qt::Key_9);
  ASSERT_EQ(Form->Renderer->CellSize, 8);
  EXPECT_GE(Form->width(), startWidth);
  const QRect view = Form->ThePanel->viewport()->rect();
  const QRect box = Form->TheBox->geometry();
  EXPECT_LE(std::abs(box.center().x() - view.center().x()), 1);
  EXPECT_LE(std::abs(box.center().y() - view.center().y()), 1);
  // A click at the window's point over the middle square reaches that square.
  const QPoint inWindow = Form->TheBox->mapTo(Form, QPoint(8 + 4, 8 + 4));
  QWidget* under = Form->childAt(inWindow);
  ASSERT_EQ(under, Form->TheBox);
  QTest::mouseClick(under, Qt::RightButton, Qt::NoModifier, under->mapFrom(Form, inWindow));
  EXPECT_FALSE(Game->Raster->GetSquare(1, 1));
  EXPECT_FALSE(Form->ToolBar->findChild<QWidget*>("qt_toolbar_ext_button")->isVisible());
}

TEST_F(MainWindowTest, LargeBoardsScrollWithinTheScreenAndZoomAndHintStillWork) {
  NewGame([this](TNewGameForm& d) {
    CustomBoard(d, 50, 50);
    Players(d, true, 0, true, 0);
  });
  Form->BPlay->trigger();
  const QSize screen = Form->screen()->availableGeometry().size();
  for (QAction* zoom : {Form->MZoom100, Form->MZoom200}) {
    zoom->trigger();
    EXPECT_LE(Form->width(), screen.width());
    EXPECT_LE(Form->height(), screen.height());
    EXPECT_EQ(Form->TheBox->size(), QSize(50, 50) * Form->Renderer->CellSize);
    EXPECT_TRUE(Form->ThePanel->verticalScrollBar()->isVisible());
    EXPECT_TRUE(Form->ThePanel->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(Form->Status->isVisible());
  }
  Key(Qt::Key_9);
  EXPECT_EQ(Form->Renderer->CellSize, 47);
  Key(Qt::Key_H);
  ASSERT_TRUE(Form->HintShown);
  const int c = Form->Renderer->CellSize;
  const QPoint middle =
      Form->TheBox->mapTo(Form->ThePanel->viewport(), QPoint(c * (Form->HintMove.X + 1), c * (Form->HintMove.Y + 1)));
  EXPECT_TRUE(Form->ThePanel->viewport()->rect().contains(middle));
}

}  // namespace

namespace {

// An object whose event handler fails the way an input/output error would.
class FailingReceiver : public QObject {
public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("Schreibfehler");
    return QObject::event(e);
  }
};

TEST(ApplicationTest, ReportsAnErrorThatEscapesAHandlerAndGoesOn) {
  ModalAnswers modals;
  modals.ExpectMessage();
  FailingReceiver receiver;
  QEvent failing(QEvent::User);
  EXPECT_FALSE(QApplication::sendEvent(&receiver, &failing));
  EXPECT_EQ(modals.MessageTexts, QStringList{"Schreibfehler"});
  QEvent harmless(QEvent::None);
  EXPECT_FALSE(QApplication::sendEvent(&receiver, &harmless));
}

}  // namespace

}  // namespace vexa
