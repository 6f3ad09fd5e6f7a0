#pragma once
// The main window: the board, the tool bar, the menu and the status bar; design mode
// and play mode; and the program's start-up.

#include <QApplication>
#include <QMainWindow>
#include <QMap>
#include <QStatusBar>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

#include "game/Globals.h"
#include "render/Render.h"

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QScrollArea;

namespace vexa {

class TNewGameForm;
class TRasterSaveForm;
class TProgressForm;
class TRuleForm;
class TAboutForm;
class TGame;

// The board area. It reports paint and mouse events to whatever the current mode has
// installed, and is opaque: the renderer covers every pixel of it.
class TPaintBox : public QWidget {
  Q_OBJECT
public:
  explicit TPaintBox(QWidget* parent);
  std::function<void(QPainter&)> OnPaint;
  std::function<void(Qt::MouseButton, Qt::MouseButtons, int, int)> OnMouseDown;
  std::function<void(Qt::MouseButtons, int, int)> OnMouseMove;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

// The status bar: one text across the bar in simple mode, otherwise three panels of
// which the first two are drawn by the main window. A text that does not fit even so is
// cut with an ellipsis and shown whole as the bar's tool tip.
class TStatusBar : public QStatusBar {
  Q_OBJECT
public:
  explicit TStatusBar(QWidget* parent);
  static constexpr int NarrowestPanels[3] = {17, 80, 50};
  int PanelWidths[3] = {17, 80, 50};  // the name panel widens for long names
  bool SimplePanel = true;
  QString SimpleText;
  QString PanelText[3];
  std::function<void(int, const QRect&, QPainter&)> OnDrawPanel;
  QRect PanelRect(int panel) const;
  // Where the text of the simple mode or of a panel goes.
  QRect SimpleTextRect() const;
  static QRect PanelTextRect(const QRect& panel);
  // The bar width at which every text shows whole.
  int NeededWidth() const;
  // The text as it fits into width pixels; the tool tip then carries the whole text.
  // For the texts drawn during one paint.
  QString Fitted(const QString& text, const QFontMetrics& metrics, int width);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QStringList CutTexts;  // those the last paint had to cut
};

class TMainForm : public QMainWindow, public TGameView {
  Q_OBJECT
public:
  explicit TMainForm(const QStringList& arguments, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The secondary windows, created after the main window and handed over here.
  void SetForms(TNewGameForm* newGame, TRasterSaveForm* rasterSave, TProgressForm* progress, TRuleForm* rules,
                TAboutForm* about);

  // Components.
  QToolBar* ToolBar;
  QAction* BNew;
  QAction* BPlay;
  QAction* BStop;
  QAction* BPause;
  QAction* BContinue;
  QAction* Separator1;
  QAction* BUndo;
  QAction* BRedo;
  QAction* BRasterSave;
  QScrollArea* ThePanel;  // scrolls the board where the screen cannot hold it
  TPaintBox* TheBox;
  TStatusBar* Status;
  QMenu* MGame;
  QAction* MNew;
  QAction* MRasterSave;
  QAction* MHint;
  QAction* MQuit;
  QMenu* MView;
  QActionGroup* ZoomGroup;
  QAction* MZoom50;
  QAction* MZoom100;
  QAction* MZoom200;
  QAction* MZoomIn;
  QAction* MZoomOut;
  QMenu* MDebug;
  QAction* MShowField;
  QAction* MShowRF1;
  QAction* MShowRF2;
  QAction* MShowPossibleOwner;
  QMenu* Hilfe1;
  QAction* Spielanleitung1;
  QAction* About1;
  QVector<QIcon> Images;

  // State.
  bool Thinking = false;
  uint8_t Mode = 0;  // 0 no board yet, 1 design mode, 2 play mode
  std::unique_ptr<TFieldRenderer> Renderer;
  std::unique_ptr<TGame> OwnGame;  // the window's game; Game points at it
  int32_t SelectedX = -1;
  int32_t SelectedY = -1;
  int32_t ExtraWidth = 0;
  int32_t ExtraHeight = 0;
  int32_t StartWidth = 0;  // shows the whole menu bar and tool bar

  // Commands.
  void MNewClick();
  void BNewClick();
  void BPlayClick();
  void MRasterSaveClick();
  void MHintClick();
  void MQuitClick();
  void BUndoClick();
  void BRedoClick();
  void BStopClick();
  void BPauseClick();
  void BContinueClick();
  void MZoomClick(QAction* item);
  void MZoomRel(QAction* item);
  void MShowFieldClick();
  void MShowRF1Click();
  void MShowRF2Click();
  void MShowPossibleOwnerClick();
  void Spielanleitung1Click();
  void About1Click();
  void MGameClick();
  void MDebugClick();
  void FitToField();
  // The outer size for a board picture of the given size: never narrower than the
  // start-up width or the status texts, never beyond the screen's free area.
  QSize WindowSizeFor(const QSize& board) const;
  // The largest client area whose window frame stays within the screen's free area.
  QSize MostClientSize() const;
  void SetMode(uint8_t mode);

  // Board mouse handlers (pixel coordinates in TheBox).
  void FieldDesignMouseDown(Qt::MouseButton button, Qt::MouseButtons held, int x, int y);
  void FieldDesignMouseMove(Qt::MouseButtons held, int x, int y);
  void GameMouseDown(Qt::MouseButton button, Qt::MouseButtons held, int x, int y);
  void TheBoxPaint(QPainter& painter);
  void StatusDrawPanel(int panel, const QRect& rect, QPainter& painter);

  // What the engine asks of the window.
  void RefreshView() override;
  void SetPauseVisible(bool visible) override;
  void SetContinueVisible(bool visible) override;
  void SetHintEnabled(bool enabled) override;
  void ShowWinner(const std::string& text) override;
  void BeginThinking() override;
  void EndThinking() override;
  void ShowProgress(int32_t max) override;
  void StepProgress(int32_t n) override;
  void HideProgress() override;
  void ProcessEvents() override;

  // Transient drawings of the board ("straight onto the board"), shown by the next
  // paint and cleared by the next repaint that the program itself asks for.
  bool HintShown = false;
  TMove HintMove{0, 0, 0, 0};
  int DebugFieldView = 0;  // 0 none, 1 or 2: the RemainingField of player 0 or 1

  TNewGameForm* NewGameForm = nullptr;
  TRasterSaveForm* RasterSaveForm = nullptr;
  TProgressForm* ProgressForm = nullptr;
  TRuleForm* RuleForm = nullptr;
  TAboutForm* AboutForm = nullptr;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void FormCreate(const QStringList& arguments);
  void CreateToolBar();
  void CreateMenu();
  void CreateBoardArea();
  QAction* AddToolButton(const QString& hint, int image, void (TMainForm::*handler)());
  void RepaintBox();
  void ZoomTo(int cellSize);
  void FitNamePanel();
  void KeepOnScreen();
  void DrawHint(QPainter& painter);
  void ShowRemainingField(int player);
  void SetMenusEnabled(bool enabled);
  // The commands that could disturb a running game are locked while the computer looks
  // ahead and while two computers play each other; the lock follows both.
  void UpdateCommandLock();
  bool ComputersPlaying() const;
  // Two computers play, and at least one of them looks ahead.
  bool LookAheadPlays() const;
  // Runs an engine call from a command; a close asked for meanwhile happens afterwards.
  void RunEngine(const std::function<void()>& call);

  int EngineDepth = 0;
  bool CloseRequested = false;
  bool ComputerGameRunning = false;  // two computers play, inside an engine call
  bool CommandsLocked = false;
  bool StopWanted = false;  // the stop button was clicked between two computers' moves
  bool HintWanted = false;  // the engine's wish for MHint, kept while the menus are locked
  QMap<QAction*, bool> LockedActions;
};

// The application object: reports an error that escapes an event handler in an error
// box and goes on.
class TApplication : public QApplication {
public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The program's windows, created once in this order.
struct TVexaWindows {
  std::unique_ptr<TMainForm> MainForm;
  std::unique_ptr<TNewGameForm> NewGameForm;
  std::unique_ptr<TRasterSaveForm> RasterSaveForm;
  std::unique_ptr<TProgressForm> ProgressForm;
  std::unique_ptr<TRuleForm> RuleForm;
  std::unique_ptr<TAboutForm> AboutForm;
  TVexaWindows();
  ~TVexaWindows();
};
void CreateVexaWindows(TVexaWindows& windows, const QStringList& arguments);

// Start-up: application title, the six windows, the message loop.
int RunVexa(int argc, char** argv);

}  // namespace vexa
