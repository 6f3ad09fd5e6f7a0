#include "ui/Main.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include "board/Tables.h"
#include "game/Game.h"
#include "ui/About.h"
#include "ui/DialogLook.h"
#include "ui/NewGame.h"
#include "ui/Progress.h"
#include "ui/RasterSave.h"
#include "ui/Rules.h"
#include "ui/ToolImages.h"

namespace vexa {

namespace {

const char* const DesignHelpText = "Feld erstellen = linke Maustaste; Feld entfernen = rechte Maustaste";
const char* const CreditLine = "VEXA-Team";
constexpr int ToolBarHeight = 26;
constexpr int StatusHeight = 19;
constexpr int InitialClientWidth = 314;
constexpr int InitialClientHeight = 211;
// The computer strengths from here on look ahead.
constexpr int32_t LookAheadLevel = 4;

}  // namespace

// ---------------------------------------------------------------------------------------
// Board area and status bar

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (OnPaint) {
    OnPaint(painter);
  } else {
    painter.fillRect(rect(), palette().color(QPalette::Dark));
  }
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown)
    OnMouseDown(event->button(), event->buttons(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event->buttons(), event->position().toPoint().x(), event->position().toPoint().y());
}

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  setFixedHeight(StatusHeight);
}

// The last panel reaches to the right end of the bar, as status bars do.
QRect TStatusBar::PanelRect(int panel) const {
  int left = 0;
  for (int i = 0; i < panel; ++i) left += PanelWidths[i] + 2;
  int width = panel == 2 ? std::max(PanelWidths[panel], this->width() - left) : PanelWidths[panel];
  return QRect(left + 1, 2, width - 2, height() - 3);
}

QRect TStatusBar::SimpleTextRect() const { return rect().adjusted(3, 0, -3, 0); }

QRect TStatusBar::PanelTextRect(const QRect& panel) { return panel.adjusted(2, 0, 0, 0); }

int TStatusBar::NeededWidth() const {
  const QFontMetrics metrics(font());
  const int margin = 1;  // a text flush with its edge would touch the frame
  if (SimplePanel) return metrics.horizontalAdvance(SimpleText) + width() - SimpleTextRect().width() + margin;
  // The last panel's frame takes 2 pixels and its text starts 2 pixels in.
  const int left = PanelRect(2).left() - 1;
  return left + std::max(NarrowestPanels[2], metrics.horizontalAdvance(PanelText[2]) + 4 + margin);
}

QString TStatusBar::Fitted(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  CutTexts << text;
  return metrics.elidedText(text, Qt::ElideRight, width);
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  CutTexts.clear();
  painter.fillRect(rect(), palette().color(QPalette::Window));
  if (SimplePanel) {
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect r = SimpleTextRect();
    painter.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, Fitted(SimpleText, painter.fontMetrics(), r.width()));
  } else {
    for (int panel = 0; panel < 3; ++panel) {
      QRect r = PanelRect(panel);
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawRect(r.adjusted(-1, -1, 0, 0));
      painter.save();
      painter.setClipRect(r);
      if (panel < 2 && OnDrawPanel) {
        OnDrawPanel(panel, r, painter);
      } else {
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect t = PanelTextRect(r);
        painter.drawText(t, Qt::AlignVCenter | Qt::AlignLeft,
                         Fitted(PanelText[panel], painter.fontMetrics(), t.width()));
      }
      painter.restore();
    }
  }
  const QString tip = CutTexts.join('\n');
  if (toolTip() != tip) setToolTip(tip);
}

// ---------------------------------------------------------------------------------------
// Creation

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  setWindowTitle("VEXA");
  setFont(WindowFont());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  Images = MakeToolImages();
  CreateMenu();
  CreateToolBar();
  CreateBoardArea();
  Status = new TStatusBar(this);
  Status->OnDrawPanel = [this](int panel, const QRect& rect, QPainter& painter) {
    StatusDrawPanel(panel, rect, painter);
  };
  setStatusBar(Status);
  FormCreate(arguments);
}

TMainForm::~TMainForm() {
  // The progress window is the main window's child only to stay above it; its owner
  // frees it.
  if (ProgressForm != nullptr && ProgressForm->parentWidget() == this) ProgressForm->setParent(nullptr);
  // FormDestroy: the renderer, then the game.
  Renderer.reset();
  if (Game == OwnGame.get()) Game = nullptr;
  OwnGame.reset();
}

void TMainForm::SetForms(TNewGameForm* newGame, TRasterSaveForm* rasterSave, TProgressForm* progress, TRuleForm* rules,
                         TAboutForm* about) {
  NewGameForm = newGame;
  RasterSaveForm = rasterSave;
  ProgressForm = progress;
  RuleForm = rules;
  AboutForm = about;
  if (ProgressForm) ProgressForm->SetMainWindow(this);
}

void TMainForm::FormCreate(const QStringList& arguments) {
  // The client area starts at its fixed size; the difference to the board area stays
  // the same whatever the board, so FitToField can size the window from the board.
  setFixedSize(InitialClientWidth, InitialClientHeight + menuBar()->sizeHint().height());
  // Lay the children out now: the window is not shown yet.
  layout()->invalidate();
  layout()->activate();
  // The panel's inside: its view is laid out only once the window shows.
  TheBox->resize(ThePanel->contentsRect().size());
  ExtraWidth = width() - TheBox->width();
  ExtraHeight = height() - TheBox->height();
  StartWidth = width();
  OwnGame = std::make_unique<TGame>();
  OwnGame->Generator.SeedFromClock();
  OwnGame->SetView(this);
  Game = OwnGame.get();
  Renderer = std::make_unique<TFieldRenderer>();
  Thinking = false;
  Mode = 0;
  Status->SimplePanel = true;
  Status->SimpleText = QStringLiteral("VEXA Build ") + BuildId + " (" + CreditLine + ")";
  bool debug = arguments.size() > 1 && arguments.at(1) == QLatin1String("-debug");
  MDebug->menuAction()->setVisible(debug);
}

QAction* TMainForm::AddToolButton(const QString& hint, int image, void (TMainForm::*handler)()) {
  QAction* action = ToolBar->addAction(Images[image], hint);
  action->setToolTip(hint);
  connect(action, &QAction::triggered, this, handler);
  return action;
}

void TMainForm::CreateToolBar() {
  ToolBar = new QToolBar(this);
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setIconSize(QSize(16, 16));
  ToolBar->setFixedHeight(ToolBarHeight);
  ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ToolBar->toggleViewAction()->setEnabled(false);
  addToolBar(Qt::TopToolBarArea, ToolBar);
  setContextMenuPolicy(Qt::NoContextMenu);
  BNew = AddToolButton(QStringLiteral("Neues Spiel"), imgNewGame, &TMainForm::BNewClick);
  BPlay = AddToolButton(QStringLiteral("Spiel starten"), imgPlay, &TMainForm::BPlayClick);
  BStop = AddToolButton(QStringLiteral("Zug abbrechen"), imgStop, &TMainForm::BStopClick);
  BPause = AddToolButton(QStringLiteral("Spiel anhalten"), imgPause, &TMainForm::BPauseClick);
  BContinue = AddToolButton(QStringLiteral("Spiel fortsetzen"), imgContinue, &TMainForm::BContinueClick);
  Separator1 = ToolBar->addSeparator();
  BUndo = AddToolButton(QString::fromUtf8("Rückgängig"), imgUndo, &TMainForm::BUndoClick);
  BRedo = AddToolButton(QStringLiteral("Wiederholen"), imgRedo, &TMainForm::BRedoClick);
  BRasterSave = AddToolButton(QStringLiteral("Spielfeld speichern"), imgSaveBoard, &TMainForm::MRasterSaveClick);
  for (QAction* hidden : {BPlay, BStop, BPause, BContinue, BUndo, BRedo, BRasterSave}) hidden->setVisible(false);
  // The keys every program takes for undo and redo; like the buttons, they work only in
  // play mode and not while the computer plays.
  BUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
  BRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

void TMainForm::CreateMenu() {
  auto item = [this](QMenu* menu, const QString& caption, void (TMainForm::*handler)(), int key = 0) {
    QAction* action = menu->addAction(caption);
    if (key) action->setShortcut(QKeySequence(key));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  MGame = menuBar()->addMenu(QStringLiteral("&Spiel"));
  connect(MGame, &QMenu::aboutToShow, this, &TMainForm::MGameClick);
  MNew = item(MGame, QString::fromUtf8("&Neues Spiel …"), &TMainForm::MNewClick, Qt::Key_N);
  MRasterSave = item(MGame, QString::fromUtf8("Spielfeld &speichern …"), &TMainForm::MRasterSaveClick);
  MGame->addSeparator();  // N5
  MHint = item(MGame, QStringLiteral("&Tip geben"), &TMainForm::MHintClick, Qt::Key_H);
  MHint->setEnabled(false);
  MGame->addSeparator();  // N1
  MQuit = item(MGame, QStringLiteral("Beenden"), &TMainForm::MQuitClick, Qt::Key_Q);

  MView = menuBar()->addMenu(QStringLiteral("&Ansicht"));
  ZoomGroup = new QActionGroup(this);
  ZoomGroup->setExclusive(true);
  auto zoomItem = [this](const QString& caption, int value) {
    QAction* action = MView->addAction(caption);
    action->setCheckable(true);
    action->setData(value);
    ZoomGroup->addAction(action);
    connect(action, &QAction::triggered, this, [this, action] { MZoomClick(action); });
    return action;
  };
  MZoom50 = zoomItem(QStringLiteral("&50%"), 12);
  MZoom100 = zoomItem(QStringLiteral("&100%"), 24);
  MZoom200 = zoomItem(QStringLiteral("&200%"), 48);
  MZoom100->setChecked(true);
  MView->addSeparator();  // N4
  auto relItem = [this](const QString& caption, int value, int key) {
    QAction* action = MView->addAction(caption);
    action->setData(value);
    action->setShortcut(QKeySequence(key));
    connect(action, &QAction::triggered, this, [this, action] { MZoomRel(action); });
    return action;
  };
  MZoomIn = relItem(QString::fromUtf8("Ver&größern"), 1, Qt::Key_0);
  MZoomOut = relItem(QStringLiteral("Ver&kleinern"), -1, Qt::Key_9);

  MDebug = menuBar()->addMenu(QStringLiteral("&Debug-Ansicht"));
  connect(MDebug, &QMenu::aboutToShow, this, &TMainForm::MDebugClick);
  MShowField = item(MDebug, QStringLiteral("Spielfeld"), &TMainForm::MShowFieldClick);
  MShowRF1 = item(MDebug, QStringLiteral("RemainingField Spieler 1"), &TMainForm::MShowRF1Click);
  MShowRF2 = item(MDebug, QStringLiteral("RemainingField Spieler 2"), &TMainForm::MShowRF2Click);
  MDebug->addSeparator();  // N2
  MShowPossibleOwner = item(MDebug, QStringLiteral("PossibleOwner anzeigen"), &TMainForm::MShowPossibleOwnerClick);
  MShowPossibleOwner->setCheckable(true);

  Hilfe1 = menuBar()->addMenu(QStringLiteral("Hilfe"));
  Spielanleitung1 = item(Hilfe1, QStringLiteral("Spielanleitung"), &TMainForm::Spielanleitung1Click);
  Hilfe1->addSeparator();  // N3
  About1 = item(Hilfe1, QString::fromUtf8("Über"), &TMainForm::About1Click);
  MNew->setIcon(Images[imgNewGame]);
  MRasterSave->setIcon(Images[imgSaveBoard]);
}

void TMainForm::CreateBoardArea() {
  ThePanel = new QScrollArea(this);
  ThePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
  ThePanel->setLineWidth(1);
  QPalette palette = ThePanel->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
  ThePanel->setPalette(palette);
  ThePanel->viewport()->setAutoFillBackground(true);
  // A board smaller than the window sits in the middle of the spare room.
  ThePanel->setAlignment(Qt::AlignCenter);
  ThePanel->setWidgetResizable(false);
  TheBox = new TPaintBox(ThePanel);
  TheBox->setObjectName("TheBox");
  ThePanel->setWidget(TheBox);
  setCentralWidget(ThePanel);
}

// ---------------------------------------------------------------------------------------
// Modes

void TMainForm::SetMode(uint8_t mode) {
  if (mode == 1) {
    TheBox->OnMouseDown = [this](Qt::MouseButton b, Qt::MouseButtons held, int x, int y) {
      FieldDesignMouseDown(b, held, x, y);
    };
    TheBox->OnMouseMove = [this](Qt::MouseButtons held, int x, int y) { FieldDesignMouseMove(held, x, y); };
    Status->SimplePanel = true;
    Status->SimpleText = DesignHelpText;
    Renderer->ShowLines = false;
    for (QAction* hidden : {BNew, BStop, BPause, BContinue, BUndo, BRedo}) hidden->setVisible(false);
    BPlay->setVisible(true);
    BRasterSave->setVisible(true);
    // The real field still belongs to the previous board: no hint until play starts.
    SetHintEnabled(false);
  } else if (mode == 2) {
    TheBox->OnMouseDown = [this](Qt::MouseButton b, Qt::MouseButtons held, int x, int y) {
      GameMouseDown(b, held, x, y);
    };
    TheBox->OnMouseMove = nullptr;
    Status->SimplePanel = false;
    Renderer->ShowLines = true;
    for (QAction* shown : {BNew, BUndo, BRedo}) shown->setVisible(true);
    BPlay->setVisible(false);
    BRasterSave->setVisible(false);
  }
  TheBox->OnPaint = [this](QPainter& painter) { TheBoxPaint(painter); };
  SelectedX = -1;
  SelectedY = -1;
  Mode = mode;
  Status->update();
}

void TMainForm::TheBoxPaint(QPainter& painter) {
  const TField* field = Game->Field.get();
  if (DebugFieldView == 1 || DebugFieldView == 2) field = &Game->Players[DebugFieldView - 1]->RemainingField;
  Renderer->Paint(field, *Game->Raster, painter);
  if (Mode == 2 && SelectedX >= 0 && SelectedY >= 0) Renderer->DrawSelection(SelectedX, SelectedY, painter);
  if (HintShown) DrawHint(painter);
}

// A repaint the program asks for: it removes what was drawn straight onto the board.
void TMainForm::RepaintBox() {
  HintShown = false;
  DebugFieldView = 0;
  TheBox->repaint();
}

void TMainForm::RefreshView() {
  Status->repaint();
  RepaintBox();
  // Two computers of the quick strengths would otherwise hold the window for a whole game:
  // between their moves it takes its pending events, under the look-ahead's locks, so that
  // it can be moved, paused and closed. Only inside the window's own engine calls, whose
  // end carries out a close asked for meanwhile.
  if (EngineDepth > 0 && ComputersPlaying() && !Game->Paused) {
    ComputerGameRunning = true;
    UpdateCommandLock();
    ProcessEvents();
  }
}

bool TMainForm::ComputersPlaying() const {
  return Mode == 2 && Game->Players[0] && Game->Players[1] && !Game->Players[0]->Human && !Game->Players[1]->Human;
}

void TMainForm::StatusDrawPanel(int panel, const QRect& rect, QPainter& painter) {
  if (!Game || !Game->Players[Game->Current]) return;
  if (panel == 0) {
    painter.fillRect(rect, Renderer->Colors[Game->Current]);
  } else if (panel == 1) {
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    QFontMetrics metrics(bold);
    const QString name = QString::fromStdString(Game->Players[Game->Current]->Name);
    painter.drawText(rect.left() + 2, rect.top() + 1 + metrics.ascent(),
                     Status->Fitted(name, metrics, rect.width() - 2));
  }
}

// ---------------------------------------------------------------------------------------
// Commands

void TMainForm::RunEngine(const std::function<void()>& call) {
  ++EngineDepth;
  struct Leave {
    TMainForm& form;
    ~Leave() {
      if (--form.EngineDepth > 0) return;
      form.ComputerGameRunning = false;
      form.UpdateCommandLock();
      if (form.CloseRequested) QTimer::singleShot(0, &form, &QWidget::close);
    }
  } leave{*this};
  call();
}

void TMainForm::MNewClick() {
  if (Thinking || EngineDepth > 0) return;
  NewGameForm->PColor1->SetColor(Renderer->Colors[0]);
  NewGameForm->PColor2->SetColor(Renderer->Colors[1]);
  if (NewGameForm->exec() != QDialog::Accepted) return;
  const bool custom = NewGameForm->CCustomField->isChecked();
  std::unique_ptr<TRaster> raster;
  if (custom) {
    raster = std::make_unique<TRaster>(NewGameForm->CWidth->value(), NewGameForm->CHeight->value());
  } else {
    // A board that cannot be loaded is reported, and the running game stays as it was.
    int index = NewGameForm->CSelectField->currentIndex();
    QString name = index >= 0 ? NewGameForm->CSelectField->itemText(index) : QString();
    TFieldLoad load;
    raster = std::make_unique<TRaster>(TRaster::CreateFromFile(name.toStdString(), load));
    if (!load.Ok()) {
      QMessageBox::critical(this, QStringLiteral("VEXA"), FieldLoadMessage(name, load));
      return;
    }
  }
  Game->Raster.reset();
  Game->Players[0].reset();
  Game->Players[1].reset();
  Game->Raster = std::move(raster);
  if (custom) {
    SetMode(1);
  } else {
    Game->Field = std::make_unique<TField>(*Game->Raster);
    SetMode(2);
  }
  Renderer->Colors[0] = NewGameForm->PColor1->Color();
  Renderer->Colors[1] = NewGameForm->PColor2->Color();
  Game->Players[0] = std::make_unique<TPlayer>(0, *Game->Raster, NewGameForm->EName1->text().toStdString(),
                                               NewGameForm->CHuman1->isChecked(), NewGameForm->CAILevel1->value());
  Game->Players[1] = std::make_unique<TPlayer>(1, *Game->Raster, NewGameForm->EName2->text().toStdString(),
                                               NewGameForm->CHuman2->isChecked(), NewGameForm->CAILevel2->value());
  FitToField();
  if (Mode == 2) RunEngine([] { Game->StartGame(); });
}

void TMainForm::BNewClick() {
  if (Mode == 0) {
    MNewClick();
    return;
  }
  if (Thinking || EngineDepth > 0) return;
  RunEngine([] { Game->StartGame(); });
}

void TMainForm::BPlayClick() {
  if (Mode != 1 || EngineDepth > 0) return;
  SetMode(2);
  FitToField();  // the status bar now shows the names, not the help text
  RunEngine([] { Game->StartGame(); });
}

void TMainForm::MRasterSaveClick() {
  if (Mode == 0 || !Game->Raster || Thinking) return;
  if (RasterSaveForm->exec() != QDialog::Accepted) return;
  if (!Game->Raster->SaveToFile(RasterSaveForm->CSaveName->currentText().toStdString()))
    QMessageBox::critical(this, QStringLiteral("VEXA"), QStringLiteral("Konnte Spielfeld nicht speichern!"));
}

void TMainForm::BUndoClick() {
  if (Mode != 2 || Thinking || EngineDepth > 0) return;
  RunEngine([] { Game->StepHistory(-1); });
}

void TMainForm::BRedoClick() {
  if (Mode != 2 || Thinking || EngineDepth > 0) return;
  RunEngine([] { Game->StepHistory(+1); });
}

// Between two computers' moves the click is meant for the look-ahead about to begin,
// which would clear the flag: it is kept for that search.
void TMainForm::BStopClick() {
  StopSearch = true;
  if (!Thinking) StopWanted = true;
}

void TMainForm::BPauseClick() {
  BPause->setVisible(false);
  BContinue->setVisible(true);
  Game->Paused = true;
}

void TMainForm::BContinueClick() {
  BPause->setVisible(true);
  BContinue->setVisible(false);
  Game->Paused = false;
  // During a search the move in progress is made, and its own turn change carries on.
  if (!Thinking && EngineDepth == 0) RunEngine([] { Game->NextTurn(); });
}

void TMainForm::MQuitClick() { close(); }

void TMainForm::MGameClick() { MRasterSave->setEnabled(Mode != 0); }

void TMainForm::MZoomClick(QAction* item) { ZoomTo(item->data().toInt()); }

void TMainForm::MZoomRel(QAction* item) { ZoomTo(Renderer->CellSize + item->data().toInt()); }

// On a scrolled board the point in the middle of the view stays there.
void TMainForm::ZoomTo(int cellSize) {
  QScrollBar* bars[2] = {ThePanel->horizontalScrollBar(), ThePanel->verticalScrollBar()};
  const QSize view = ThePanel->viewport()->size();
  const int halfView[2] = {view.width() / 2, view.height() / 2};
  double middle[2];
  for (int i = 0; i < 2; ++i) middle[i] = double(bars[i]->value() + halfView[i]) / Renderer->CellSize;
  Renderer->SetCellSize(cellSize);
  FitToField();
  for (int i = 0; i < 2; ++i) {
    const int halfNow = (i == 0 ? ThePanel->viewport()->width() : ThePanel->viewport()->height()) / 2;
    bars[i]->setValue(int(middle[i] * Renderer->CellSize) - halfNow);
  }
}

void TMainForm::FitToField() {
  if (!Game->Raster) return;
  const QSize board(Game->Raster->Width * Renderer->CellSize, Game->Raster->Height * Renderer->CellSize);
  FitNamePanel();
  TheBox->setFixedSize(board);
  setFixedSize(WindowSizeFor(board));
  layout()->activate();
  KeepOnScreen();
  RepaintBox();
}

QSize TMainForm::MostClientSize() const {
  const QSize frame = frameGeometry().size() - size();
  return screen()->availableGeometry().size() - frame;
}

QSize TMainForm::WindowSizeFor(const QSize& board) const {
  const QSize most = MostClientSize();
  const int bar = ThePanel->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ThePanel);
  // A scroll bar along one side takes room from the other, which may then need one too.
  bool wide = false, high = false;
  for (int round = 0; round < 2; ++round) {
    wide = board.width() + ExtraWidth + (high ? bar : 0) > most.width();
    high = board.height() + ExtraHeight + (wide ? bar : 0) > most.height();
  }
  const int outerWidth = board.width() + ExtraWidth + (high ? bar : 0);
  const int outerHeight = board.height() + ExtraHeight + (wide ? bar : 0);
  const int narrowest = std::max(StartWidth, Status->NeededWidth());
  return QSize(std::clamp(outerWidth, std::min(narrowest, most.width()), most.width()),
               std::min(outerHeight, most.height()));
}

// A long name widens its panel as far as the screen allows; beyond that it is cut.
void TMainForm::FitNamePanel() {
  QFont bold = Status->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  int widest = 0;
  for (const auto& player : Game->Players)
    if (player) widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(player->Name)));
  // The name starts 2 pixels into the panel, whose frame takes 2 more, and keeps 2 free.
  const int others = TStatusBar::NarrowestPanels[0] + TStatusBar::NarrowestPanels[2] + 3 * 2;
  const int narrowest = TStatusBar::NarrowestPanels[1];
  Status->PanelWidths[1] = std::clamp(widest + 6, narrowest, std::max(narrowest, MostClientSize().width() - others));
}

// A window grown at its place may reach past the screen's edge: it moves back in.
void TMainForm::KeepOnScreen() {
  if (!isVisible()) return;
  const QRect area = screen()->availableGeometry();
  const QSize outer = size() + (frameGeometry().size() - geometry().size());
  const QPoint at = frameGeometry().topLeft();
  const QPoint inside(std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width())),
                      std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height())));
  if (inside != at) move(inside);
}

void TMainForm::Spielanleitung1Click() { RuleForm->exec(); }

void TMainForm::About1Click() { AboutForm->exec(); }

// ---------------------------------------------------------------------------------------
// Hint and debug views

void TMainForm::MHintClick() {
  if (Mode != 2 || Thinking || !Game->Players[Game->Current]) return;
  TPlayer& player = *Game->Players[Game->Current];
  if (!player.Human) return;
  TMove move{0, 0, 0, 0};
  player.DefensiveMove(move);
  HintMove = move;
  HintShown = true;
  // On a scrolled board the view moves to the line, both of its ends included.
  const int c = Renderer->CellSize;
  ThePanel->ensureVisible(c * (move.X + 1), c * (move.Y + 1), c + c / 2, c + c / 2);
  TheBox->update();
}

void TMainForm::DrawHint(QPainter& painter) {
  const int c = Renderer->CellSize;
  if (!IsDirection(HintMove.Direction)) return;
  const std::array<TGridXY, 2> ends = LineEnds(HintMove);
  const QPoint from(c * (ends[0].X + 1), c * (ends[0].Y + 1)), to(c * (ends[1].X + 1), c * (ends[1].Y + 1));
  QPen pen(Renderer->Colors[Game->Current], 1, Qt::DotLine, Qt::FlatCap);
  painter.setPen(pen);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.drawLine(from, to);
}

void TMainForm::ShowRemainingField(int player) {
  if (Mode == 0 || !Game->Players[player]) return;
  Renderer->FullLines = false;
  DebugFieldView = player + 1;
  HintShown = false;
  TheBox->update();
  Status->PanelText[2] = QString::number(Game->Players[player]->RemainingMoves) + " remaining moves.";
  Status->update();
}

void TMainForm::MShowFieldClick() {
  if (Mode == 0) return;
  Renderer->FullLines = true;
  DebugFieldView = 0;
  HintShown = false;
  TheBox->update();
  Status->PanelText[2].clear();
  Status->update();
}

void TMainForm::MShowRF1Click() { ShowRemainingField(0); }

void TMainForm::MShowRF2Click() { ShowRemainingField(1); }

void TMainForm::MDebugClick() { MShowPossibleOwner->setChecked(Renderer->ShowPossibleOwner); }

void TMainForm::MShowPossibleOwnerClick() {
  Renderer->ShowPossibleOwner = !Renderer->ShowPossibleOwner;
  MShowPossibleOwner->setChecked(Renderer->ShowPossibleOwner);
  RepaintBox();
}

// ---------------------------------------------------------------------------------------
// Board mouse

void TMainForm::FieldDesignMouseDown(Qt::MouseButton button, Qt::MouseButtons held, int x, int y) {
  SelectedX = -1;
  SelectedY = -1;
  if (button == Qt::LeftButton) FieldDesignMouseMove(held | Qt::LeftButton, x, y);
  else if (button == Qt::RightButton) FieldDesignMouseMove(held | Qt::RightButton, x, y);
}

void TMainForm::FieldDesignMouseMove(Qt::MouseButtons held, int x, int y) {
  bool left = held & Qt::LeftButton, right = held & Qt::RightButton;
  if (!left && !right) return;
  const int c = Renderer->CellSize;
  int column = x / c, row = y / c;  // cut towards zero, as the board expects
  if (column == SelectedX && row == SelectedY) return;
  if (column < 1 || column > Game->Raster->Width - 2 || row < 1 || row > Game->Raster->Height - 2) return;
  Game->Raster->SetSquare(column, row, left);
  SelectedX = column;
  SelectedY = row;
  RepaintBox();
}

void TMainForm::GameMouseDown(Qt::MouseButton button, Qt::MouseButtons, int x, int y) {
  if (EngineDepth > 0 || !Game->Players[Game->Current] || !Game->Players[Game->Current]->Human) return;
  const int c = Renderer->CellSize;
  // Cuts towards zero, so the half cell at the left and top edges also gives 0.
  int gx = (x - c / 2) / c, gy = (y - c / 2) / c;
  if (gx < 0 || gx >= Game->Field->Width || gy < 0 || gy >= Game->Field->Height) return;
  if (button != Qt::LeftButton) return;
  TGridPoint point{};
  Game->Field->GetPoint(gx, gy, point);
  if (SelectedX < 0 || SelectedY < 0) {
    if (point.Owner == -2) return;
    SelectedX = gx;
    SelectedY = gy;
    TheBox->update();
    return;
  }
  const TGridXY selected{SelectedX, SelectedY};
  SelectedX = -1;
  SelectedY = -1;
  bool played = false;
  if (const std::optional<TMove> move = Game->Field->LineBetween(selected, TGridXY{gx, gy}, Game->Current))
    RunEngine([&] { played = Game->MakeMove(*move); });
  if (!played) RepaintBox();
}

// ---------------------------------------------------------------------------------------
// What the engine asks of the window

void TMainForm::SetPauseVisible(bool visible) { BPause->setVisible(visible); }

void TMainForm::SetContinueVisible(bool visible) { BContinue->setVisible(visible); }

void TMainForm::SetHintEnabled(bool enabled) {
  HintWanted = enabled;
  if (CommandsLocked) LockedActions[MHint] = enabled;
  else MHint->setEnabled(enabled);
}

void TMainForm::ShowWinner(const std::string& text) {
  if (CloseRequested) return;  // the user is leaving: no box to click away first
  QMessageBox::information(this, QStringLiteral("VEXA"), QString::fromStdString(text));
}

// Disabling a menu in Qt leaves its items' short-cut keys alive, so the items are
// disabled one by one and get their own state back afterwards.
void TMainForm::SetMenusEnabled(bool enabled) {
  for (QMenu* menu : {MGame, MView, MDebug}) {
    menu->menuAction()->setEnabled(enabled);
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      if (!enabled) {
        LockedActions[action] = action->isEnabled();
        action->setEnabled(false);
      } else if (LockedActions.contains(action)) {
        action->setEnabled(LockedActions.value(action));
      }
    }
  }
  if (enabled) LockedActions.clear();
}

bool TMainForm::LookAheadPlays() const {
  if (!ComputersPlaying()) return false;
  for (const auto& player : Game->Players)
    if (player->Level >= LookAheadLevel) return true;
  return false;
}

// The stop button is offered only where it can stop something: during a look-ahead, and
// through a game of two computers one of which looks ahead, so that it does not flash
// between their moves.
void TMainForm::UpdateCommandLock() {
  BStop->setVisible(Thinking || (ComputerGameRunning && LookAheadPlays()));
  if (!ComputerGameRunning && !Thinking) StopWanted = false;
  const bool locked = Thinking || ComputerGameRunning;
  if (locked == CommandsLocked) return;
  CommandsLocked = locked;
  BNew->setVisible(!locked);
  BUndo->setEnabled(!locked);
  BRedo->setEnabled(!locked);
  SetMenusEnabled(!locked);
}

void TMainForm::BeginThinking() {
  Thinking = true;
  UpdateCommandLock();
  // The search has just cleared the stop flag; a close asked for before it began (between
  // two computer moves) must still end it at once.
  if (CloseRequested || StopWanted) StopSearch = true;
  StopWanted = false;
  ProcessEvents();
}

void TMainForm::EndThinking() {
  Thinking = false;
  UpdateCommandLock();
  update();
  TheBox->update();
  Status->update();
}

void TMainForm::ShowProgress(int32_t max) { ProgressForm->ShowProgress(max); }

void TMainForm::StepProgress(int32_t n) { ProgressForm->StepProgress(n); }

void TMainForm::HideProgress() { ProgressForm->HideProgress(); }

void TMainForm::ProcessEvents() { QApplication::processEvents(); }

// Closing while the engine runs (a search, or the winner's box of a running game)
// would free the game under it: stop the search, hold the game, and close once the
// engine has returned.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (EngineDepth > 0) {
    StopSearch = true;
    Game->Paused = true;
    CloseRequested = true;
    event->ignore();
    return;
  }
  event->accept();
}

// ---------------------------------------------------------------------------------------
// Start-up

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    QMessageBox::critical(activeWindow(), QStringLiteral("VEXA"), QString::fromLocal8Bit(error.what()));
  } catch (...) {
    QMessageBox::critical(activeWindow(), QStringLiteral("VEXA"), QStringLiteral("Unbekannter Fehler"));
  }
  return false;
}

TVexaWindows::TVexaWindows() = default;
TVexaWindows::~TVexaWindows() {
  // The main window goes first, and with it the game; the others only hold texts.
  MainForm.reset();
}

void CreateVexaWindows(TVexaWindows& windows, const QStringList& arguments) {
  // An old main window would free the new game when it goes: let it go first.
  windows.MainForm.reset();
  windows.MainForm = std::make_unique<TMainForm>(arguments);
  windows.NewGameForm = std::make_unique<TNewGameForm>();
  windows.RasterSaveForm = std::make_unique<TRasterSaveForm>();
  windows.ProgressForm = std::make_unique<TProgressForm>();
  windows.RuleForm = std::make_unique<TRuleForm>();
  windows.AboutForm = std::make_unique<TAboutForm>();
  windows.MainForm->SetForms(windows.NewGameForm.get(), windows.RasterSaveForm.get(), windows.ProgressForm.get(),
                             windows.RuleForm.get(), windows.AboutForm.get());
}

int RunVexa(int argc, char** argv) {
  TApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VEXA"));
  QApplication::setFont(WindowFont());
  // Qt's own dialogs (the colour picker, the buttons of message boxes) speak German too.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  TVexaWindows windows;
  CreateVexaWindows(windows, QApplication::arguments());
  windows.MainForm->show();
  return application.exec();
}

}  // namespace vexa
