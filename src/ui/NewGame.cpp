/*
 * Builds the dialog that asks for a new game's board, players, strengths and colours, and words
 * the message for a saved board that fails to load. The constructor creates the controls group by
 * group, then sets the tab order and key filter, which both need the finished controls. Signals
 * from the radio buttons, strength bars and colour swatches lead to small handlers that read the
 * control states afresh. Choices live only in the controls, so they survive closing and reopening;
 * each opening merely refreshes the list of saved boards, hides the strength texts and updates
 * what is enabled.
 */
#include "ui/NewGame.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "board/RasterField.h"
#include "ui/DialogLook.h"

namespace vexa {

// ---------------------------------------------------------------------------------------
// TColorPanel

TColorPanel::TColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setCursor(Qt::PointingHandCursor);
  // Focus comes by the Tab key only; clicking the swatch opens the picker without moving the focus
  // to it.
  setFocusPolicy(Qt::TabFocus);
}

QColor TColorPanel::Color() const { return CurrentColor; }

void TColorPanel::SetColor(const QColor& color) {
  CurrentColor = color;
  update();
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  // Like a button: the click counts only if the mouse is still over the swatch.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

// Space acts as a click. Other keys go to the base class, which ignores them, so they travel on to
// the dialog; Return on a swatch thus still reaches the default button.
void TColorPanel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) emit Clicked();
  else QFrame::keyPressEvent(event);
}

// The inner block ends the first painter before QFrame opens its own, as a widget may have only
// one active painter at a time. The fill stays inside the frame: a 49 by 21 swatch with a frame of
// 1 has 47 by 19 pixels of colour, and the focus rectangle, set in by 2 on each side, measures 43
// by 15.
void TColorPanel::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.fillRect(contentsRect(), CurrentColor);
  }
  QFrame::paintEvent(event);
  if (hasFocus()) {
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect().adjusted(2, 2, -2, -2);
    // Tells the style which colour lies beneath, so that it can pick a focus line that stands out
    // against it.
    option.backgroundColor = CurrentColor;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
  }
}

// ---------------------------------------------------------------------------------------
// TNewGameForm

namespace {

QLabel* NewLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
  auto* label = new QLabel(text, parent);
  PlaceWidening(label, left, top, width, height);
  return label;
}

QRadioButton* NewRadioButton(QWidget* parent, const QString& text, bool checked, int left, int top, int width,
                             int height) {
  auto* button = new QRadioButton(text, parent);
  // Set before the caller connects any signal, so the starting state runs no handler. Radio
  // buttons with the same parent exclude each other, which makes the pair in each group box a
  // choice of one.
  button->setChecked(checked);
  PlaceWidening(button, left, top, width, height);
  return button;
}

QSpinBox* NewSizeBox(QWidget* parent, int left, int top) {
  auto* box = new QSpinBox(parent);
  box->setRange(1, 50);
  box->setSingleStep(1);
  // Stepping up from 50 stays at 50 instead of jumping to 1.
  box->setWrapping(false);
  box->setValue(10);
  // The place of the edit box (25 wide) and of its up-down buttons (15 wide) together.
  box->setGeometry(left, top, 40, 21);
  return box;
}

QSlider* NewStrengthBar(QWidget* parent) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  // The positions 0 to 5 are the levels that AILevelDescription has a text for; the two must
  // change together.
  bar->setRange(0, 5);
  bar->setValue(1);
  bar->setSingleStep(1);
  // Qt's default page step of 10 would run from one end of this short range to the other.
  bar->setPageStep(1);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setTickInterval(1);
  bar->setGeometry(44, 72, 73, 23);
  return bar;
}

QPushButton* NewButton(QWidget* parent, const QString& text, int left) {
  auto* button = new QPushButton(text, parent);
  // Coordinates fit the fixed dialog size of 377 by 165: the buttons end at 140 + 25 = 165, and
  // the right one at 302 + 75 = 377.
  button->setGeometry(left, 140, 75, 25);
  return button;
}

}  // namespace

TNewGameForm::TNewGameForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("NewGameForm"));
  setWindowTitle(QStringLiteral("Neues Spiel"));
  setFont(WindowFont());
  setFixedSize(377, 165);

  CreateFieldBox();
  GPlayer1 = CreatePlayerBox(128, QStringLiteral("Spieler 1"), QStringLiteral("Spieler"), LName1, EName1, CHuman1,
                             CAgent1, LAILevel1, CAILevel1, LColor1, PColor1);
  GPlayer2 = CreatePlayerBox(256, QStringLiteral("Spieler 2"), QStringLiteral("VEXA"), LName2, EName2, CHuman2, CAgent2,
                             LAILevel2, CAILevel2, LColor2, PColor2);
  // Must follow both CreatePlayerBox calls: the signal is already connected, and PlayerTypeClick
  // reads the controls of both players. Ticking this button unticks CHuman2.
  CAgent2->setChecked(true);
  PColor1->SetColor(QColor(0xFF, 0x00, 0x00));
  PColor2->SetColor(QColor(0x00, 0xFF, 0x00));
  CreateBottomRow();

  ColorPicker = new QColorDialog(this);
  ColorPicker->setWindowTitle(QStringLiteral("Farbe"));
  // The same picker on every desktop, one that offers any RGB colour and no transparency.
  ColorPicker->setOption(QColorDialog::DontUseNativeDialog);
  ColorPicker->setOption(QColorDialog::ShowAlphaChannel, false);

  SetTabOrder();
  WatchKeysOfControls();
  // The starting ticks were partly set before the signals were connected, so the enabled states
  // are brought into line by hand here.
  PlayerTypeClick();
  FieldTypeClick();
}

void TNewGameForm::CreateFieldBox() {
  GField = new QGroupBox(QStringLiteral("Spielfeld"), this);
  GField->setGeometry(0, 0, 121, 135);
  CCustomField = NewRadioButton(GField, QStringLiteral("Benutzerdefiniert"), true, 8, 16, 105, 17);
  LWidth = NewLabel(GField, QStringLiteral("Breite:"), 34, 37, 32, 13);
  CWidth = NewSizeBox(GField, 72, 34);
  // Two names for one spin box, which is edit field and up-down buttons in one; the height does
  // the same.
  EWidth = CWidth;
  LHeight = NewLabel(GField, QStringLiteral("Höhe:"), 34, 61, 29, 13);
  CHeight = NewSizeBox(GField, 72, 58);
  EHeight = CHeight;
  CLoadField = NewRadioButton(GField, QStringLiteral("Spielfeld laden"), false, 8, 86, 105, 17);
  CSelectField = new TElidingComboBox(GField);
  CSelectField->setEditable(false);
  CSelectField->setInsertPolicy(QComboBox::NoInsert);
  CSelectField->setGeometry(8, 104, 105, 21);

  connect(CCustomField, &QRadioButton::toggled, this, &TNewGameForm::FieldTypeClick);
  connect(CLoadField, &QRadioButton::toggled, this, &TNewGameForm::FieldTypeClick);
}

// Hands the new controls back through the reference parameters, so one routine fills the fields of
// either player. The group box owns the controls.
QGroupBox* TNewGameForm::CreatePlayerBox(int left, const QString& caption, const QString& name, QLabel*& lName,
                                         QLineEdit*& eName, QRadioButton*& cHuman, QRadioButton*& cAgent,
                                         QLabel*& lAILevel, QSlider*& cAILevel, QLabel*& lColor, TColorPanel*& pColor) {
  auto* box = new QGroupBox(caption, this);
  box->setGeometry(left, 0, 121, 135);
  lName = NewLabel(box, QStringLiteral("Name:"), 8, 19, 31, 13);
  eName = new QLineEdit(name, box);
  eName->setGeometry(44, 16, 67, 21);
  cHuman = NewRadioButton(box, QStringLiteral("Mensch"), true, 8, 48, 57, 17);
  cAgent = NewRadioButton(box, QStringLiteral("KI"), false, 72, 48, 33, 17);
  lAILevel = NewLabel(box, QStringLiteral("Stärke:"), 8, 74, 35, 13);
  cAILevel = NewStrengthBar(box);
  lColor = NewLabel(box, QStringLiteral("Farbe:"), 8, 106, 32, 13);
  pColor = new TColorPanel(box);
  pColor->setGeometry(48, 104, 49, 21);

  // Switching between the two buttons toggles both and calls the handler twice; it only reads the
  // current state, so the second call changes nothing further.
  connect(cHuman, &QRadioButton::toggled, this, &TNewGameForm::PlayerTypeClick);
  connect(cAgent, &QRadioButton::toggled, this, &TNewGameForm::PlayerTypeClick);
  connect(cAILevel, &QSlider::valueChanged, this, &TNewGameForm::CAILevelChange);
  // The lambda keeps its own copy of this pointer, so PColorClick learns which player's swatch was
  // clicked.
  TColorPanel* panel = pColor;
  connect(panel, &TColorPanel::Clicked, this, [this, panel] { PColorClick(panel); });
  return box;
}

void TNewGameForm::CreateBottomRow() {
  // Fixed size: the texts change with every move of a strength bar.
  LAILevel = new QLabel(this);
  LAILevel->setGeometry(1, 138, 217, 13);
  LAILevel->hide();
  LAILevelDescription = new QLabel(this);
  LAILevelDescription->setGeometry(1, 152, 217, 13);
  LAILevelDescription->hide();

  BOK = NewButton(this, QStringLiteral("OK"), 220);
  BOK->setDefault(true);
  BCancel = NewButton(this, QStringLiteral("Abbrechen"), 302);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TNewGameForm::SetTabOrder() {
  const QList<QWidget*> order = {CCustomField, CWidth,    CHeight,   CLoadField, CSelectField, EName1,
                                 CHuman1,      CAgent1,   CAILevel1, PColor1,    EName2,       CHuman2,
                                 CAgent2,      CAILevel2, PColor2,   BOK,        BCancel};
  // Each call places one control behind its predecessor, so the pairs must be linked from front to
  // back; 17 controls need 16 calls, starting at index 1.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Escape must cancel the dialog even where the focused control would keep the key to
// itself, so every control of this window passes its keys by FormKeyPress first. The
// colour picker is a window of its own and keeps its keys.
void TNewGameForm::WatchKeysOfControls() {
  installEventFilter(this);
  for (QWidget* control : findChildren<QWidget*>())
    if (control->window() == this) control->installEventFilter(this);
}

// Returning true swallows the key, so the focused control never sees an Escape that has closed the
// dialog.
bool TNewGameForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

void TNewGameForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // the window system only uncovered the window
  FormShow();
  CentreOnScreen(this);
}

QString TNewGameForm::AILevelDescription(int level) {
  switch (level) {
    case 0: return QStringLiteral("zufällige Züge");
    case 1: return QStringLiteral("optimale Züge defensiv");
    case 2: return QStringLiteral("optimale Züge offensiv");
    case 3: return QStringLiteral("optimale Züge im Mittel");
    case 4: return QStringLiteral("MiniMax-Strategie");
    case 5: return QStringLiteral("MiniMax-Strategie mit Alpha-Beta-Pruning");
    default: return QString();
  }
}

void TNewGameForm::FormShow() {
  ReselectField();
  LAILevel->hide();
  LAILevelDescription->hide();
  PlayerTypeClick();
  FieldTypeClick();
}

// The field chosen last time stays chosen while its file exists; otherwise the first
// of the list is.
void TNewGameForm::ReselectField() {
  // Must be read before clear(), which drops the selection along with the entries.
  const QString remembered = CSelectField->currentIndex() >= 0 ? CSelectField->currentText() : QString();

  CSelectField->clear();
  CSelectField->addItems(SavedFieldNames());

  // Qt::MatchFixedString compares whole texts with the letter case ignored.
  const int found = CSelectField->findText(remembered, Qt::MatchFixedString);
  if (found >= 0) CSelectField->setCurrentIndex(found);
  else CSelectField->setCurrentIndex(CSelectField->count() > 0 ? 0 : -1);
}

void TNewGameForm::PlayerTypeClick() {
  LAILevel1->setEnabled(CAgent1->isChecked());
  CAILevel1->setEnabled(CAgent1->isChecked());
  LAILevel2->setEnabled(CAgent2->isChecked());
  CAILevel2->setEnabled(CAgent2->isChecked());
}

void TNewGameForm::FieldTypeClick() {
  const bool custom = CCustomField->isChecked();
  LWidth->setEnabled(custom);
  CWidth->setEnabled(custom);
  LHeight->setEnabled(custom);
  CHeight->setEnabled(custom);
  CSelectField->setEnabled(!custom);
}

// Serves both players' bars, so the texts describe whichever moved last. Position 4, for example,
// shows "KI-Level 4:" above "MiniMax-Strategie".
void TNewGameForm::CAILevelChange(int position) {
  LAILevel->setText(QStringLiteral("KI-Level %1:").arg(position));
  LAILevelDescription->setText(AILevelDescription(position));
  LAILevel->show();
  LAILevelDescription->show();
}

bool TNewGameForm::FormKeyPress(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) return false;
  reject();
  return true;
}

void TNewGameForm::PColorClick(TColorPanel* panel) {
  ColorPicker->setCurrentColor(panel->Color());
  // The swatch changes only when the picker is accepted; cancelling keeps the old colour. Both
  // swatches share this picker, hence the preset before each run.
  if (ColorPicker->exec() == QDialog::Accepted) panel->SetColor(ColorPicker->selectedColor());
}

// ---------------------------------------------------------------------------------------
// A saved board that cannot be loaded

namespace {

// Returns a clause without a full stop, which FieldLoadMessage sets into its sentence. NoName is
// dealt with there beforehand; faults not listed fall to the general text.
QString FieldFaultText(const TFieldLoad& load) {
  switch (load.Fault) {
    case TFieldFault::BadName: return QStringLiteral("der Name ist kein gültiger Dateiname");
    case TFieldFault::Missing: return QStringLiteral("die Datei gibt es nicht");
    case TFieldFault::NotAFile: return QStringLiteral("das ist keine gewöhnliche Datei");
    case TFieldFault::NoLine: return QStringLiteral("die Datei enthält keine Zeile");
    case TFieldFault::EmptyFirstLine: return QStringLiteral("die erste Zeile ist leer");
    case TFieldFault::TooWide: return QStringLiteral("die erste Zeile ist länger als %1 Felder").arg(MaxRasterSide);
    case TFieldFault::TooHigh: return QStringLiteral("die Datei hat mehr als %1 Zeilen").arg(MaxRasterSide);
    case TFieldFault::TooLong: return QStringLiteral("die Datei ist größer als %1 KiB").arg(MaxFieldFileBytes / 1024);
    default: return QStringLiteral("die Datei kann nicht gelesen werden");
  }
}

}  // namespace

QString FieldLoadMessage(const QString& name, const TFieldLoad& load) {
  if (load.Fault == TFieldFault::NoName) return QStringLiteral("Es ist kein Spielfeld gewählt.");
  // Both values go into one arg call, which replaces the markers in a single pass. With chained
  // calls, a board named "A%2" would have the reason inserted into its name.
  return QStringLiteral("Spielfeld „%1“ kann nicht geladen werden: %2.").arg(name, FieldFaultText(load));
}

}  // namespace vexa
