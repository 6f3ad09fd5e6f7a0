#include "ui/About.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QVersionNumber>

#include "game/Globals.h"
#include "ui/DialogLook.h"

namespace vexa {

// The version of the build, handed in by the build system as the project's version.
#ifdef VEXA_VERSION
static const char* const ProgramVersion = VEXA_VERSION;
#else
static const char* const ProgramVersion = "";
#endif

// Where the documentation and the boards are, handed in by the build system: first where
// the package installs them, then where a program run from its build tree finds them.
#ifndef VEXA_INSTALLED_README
#define VEXA_INSTALLED_README ""
#define VEXA_SOURCE_README ""
#define VEXA_INSTALLED_DOCS ""
#define VEXA_SOURCE_DOCS ""
#define VEXA_INSTALLED_BOARDS ""
#define VEXA_SOURCE_BOARDS ""
#endif

namespace {

const QStringList ReadMePaths = {QStringLiteral(VEXA_INSTALLED_README), QStringLiteral(VEXA_SOURCE_README)};
// The folder of documents: the read-me, copyright and changes once installed, the design
// notes in a source tree. (The manual page is left out: it is compressed troff, which a
// desktop would show as a binary file; "man 6 vexa" reads it.)
const QStringList DocumentPaths = {QStringLiteral(VEXA_INSTALLED_DOCS), QStringLiteral(VEXA_SOURCE_DOCS)};
const QStringList BoardPaths = {QStringLiteral(VEXA_INSTALLED_BOARDS), QStringLiteral(VEXA_SOURCE_BOARDS)};

}  // namespace

// ---------------------------------------------------------------------------------------
// TLinkLabel

TLinkLabel::TLinkLabel(const QString& text, const QUrl& target, QWidget* parent)
    : QLabel(text, parent), LinkTarget(target) {
  setCursor(Qt::PointingHandCursor);
  setToolTip(target.toLocalFile());
}

QUrl TLinkLabel::Target() const { return LinkTarget; }

void TLinkLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  emit MouseEnter();
}

void TLinkLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  emit MouseLeave();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

// ---------------------------------------------------------------------------------------
// TAboutForm

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent, ToolWindowWithoutButtons) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("Über"));
  setFont(WindowFont());
  StaticText1 = new QLabel(QStringLiteral("VEXA"), this);
  StaticText1->setFont(BoldVerdanaFont(21));
  StaticText1->setAlignment(Qt::AlignCenter);
  StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  StaticText1->setGeometry(16, 8, 129, 33);

  LVersion = NewLabel(QString(), 152, 10);
  LBuildID = NewLabel(QString(), 152, 26);

  Label1 = NewLabel(QStringLiteral("Dieses Spiel wurde von den VEXA-Entwicklern"), 16, 56);
  Label2 = NewLabel(QStringLiteral("geplant, programmiert und getestet."), 16, 72);
  Label3 = NewLabel(QStringLiteral("Mehr über das Spiel und seine Programme"), 16, 88);
  Label6 = NewLabel(QStringLiteral("steht hier (Klick auf einen Eintrag):"), 16, 104);
  Label7 = NewLink(QStringLiteral("Anleitung (README)"), FirstExisting(ReadMePaths), 120);
  Label8 = NewLink(QStringLiteral("Dokumentation"), FirstExisting(DocumentPaths), 136);
  Label9 = NewLink(QStringLiteral("Beispiel-Spielfelder"), FirstExisting(BoardPaths), 152);
  Label10 = NewLabel(QStringLiteral("Kritik und Vorschläge zur Verbesserung sind willkommen."), 16, 176);
  Label4 = NewLabel(QStringLiteral("Dank an den Erfinder des Spiels"), 16, 208);
  Label5 = NewLabel(QStringLiteral("und an den Urheber seiner Idee."), 16, 224);

  FormCreate();

  // Where the window has to be wider, the button keeps to its middle.
  const int widening = FixSizeWidening(this, 293, 279, 8);
  Button1 = new QPushButton(QStringLiteral("Nerv mich nicht!"), this);
  Button1->setGeometry(88 + widening / 2, 248, 121, 25);
  connect(Button1, &QPushButton::clicked, this, &TAboutForm::Button1Click);
}

QLabel* TAboutForm::NewLabel(const QString& text, int left, int top) {
  auto* label = new QLabel(text, this);
  PlaceWidening(label, left, top, 0, 13);
  return label;
}

TLinkLabel* TAboutForm::NewLink(const QString& text, const QUrl& target, int top) {
  auto* link = new TLinkLabel(text, target, this);
  PlaceWidening(link, 104, top, 0, 13);
  connect(link, &TLinkLabel::MouseEnter, this, [this, link] { LinkMouseEnter(link); });
  connect(link, &TLinkLabel::MouseLeave, this, [this, link] { LinkMouseLeave(link); });
  connect(link, &TLinkLabel::Clicked, this, [this, link] { LinkClick(link); });
  return link;
}

void TAboutForm::FormCreate() {
  LBuildID->setText(BuildText(QString::fromUtf8(BuildId)));
  LVersion->setText(QStringLiteral("Version ") + FileVersionText());
  for (QLabel* label : {LBuildID, LVersion}) label->resize(label->sizeHint().width(), label->height());
}

QString TAboutForm::FileVersionText() { return FormatFileVersion(QString::fromUtf8(ProgramVersion)); }

QString TAboutForm::FormatFileVersion(const QString& version) {
  qsizetype parsedLength = 0;
  const QVersionNumber number = QVersionNumber::fromString(version, &parsedLength);
  const QList<int> parts = number.segments();
  if (parsedLength != version.size() || parts.isEmpty() || parts.size() > 4) return QString();

  QStringList texts;
  for (int i = 0; i < 4; ++i) {
    const int part = i < parts.size() ? parts[i] : 0;
    if (part > 0xFFFF) return QString();  // the version resource holds 16 bits a number
    texts << QString::number(part);
  }
  return texts.join(QLatin1Char('.'));
}

QString TAboutForm::BuildText(const QString& buildId) {
  const qsizetype blank = buildId.indexOf(QLatin1Char(' '));
  return QStringLiteral("Build ") + (blank < 0 ? buildId : buildId.left(blank));
}

QUrl TAboutForm::FirstExisting(const QStringList& paths) {
  for (const QString& path : paths)
    if (!path.isEmpty() && QFileInfo::exists(path)) return QUrl::fromLocalFile(path);
  return QUrl();
}

void TAboutForm::LinkMouseEnter(QLabel* link) {
  QPalette palette = link->palette();
  palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
  link->setPalette(palette);
}

// An empty palette lets the label take the window's colours again.
void TAboutForm::LinkMouseLeave(QLabel* link) { link->setPalette(QPalette()); }

// The about window stays open; if the desktop opens nothing, nothing is said.
void TAboutForm::LinkClick(TLinkLabel* link) {
  if (link->Target().isValid()) QDesktopServices::openUrl(link->Target());
}

void TAboutForm::Button1Click() { accept(); }

}  // namespace vexa
