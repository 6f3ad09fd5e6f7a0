#include "ui/About.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QUrlQuery>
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

// ---------------------------------------------------------------------------------------
// TMailLabel

TMailLabel::TMailLabel(const QString& name, const QString& address, QWidget* parent)
    : QLabel(name, parent), MailAddress(address) {
  setCursor(Qt::PointingHandCursor);
}

QString TMailLabel::Address() const { return MailAddress; }

void TMailLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  emit MouseEnter();
}

void TMailLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  emit MouseLeave();
}

void TMailLabel::mouseReleaseEvent(QMouseEvent* event) {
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

  Label1 = NewLabel(QStringLiteral("Dieses Spiel wurde in gemeinsamer Arbeit"), 16, 56);
  Label2 = NewLabel(QStringLiteral("geplant, programmiert und getestet."), 16, 72);
  Label3 = NewLabel(QStringLiteral("Über Rückmeldungen freuen sich"), 16, 88);
  Label6 = NewLabel(QStringLiteral("die Autoren (Klick auf einen Namen):"), 16, 104);
  Label7 = NewAuthor(QStringLiteral("Autor Eins"), QStringLiteral("autor.eins@example.org"), 120);
  Label8 = NewAuthor(QStringLiteral("Autor Zwei"), QStringLiteral("autor.zwei@example.org"), 136);
  Label9 = NewAuthor(QStringLiteral("Autor Drei"), QStringLiteral("autor.drei@example.org"), 152);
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

TMailLabel* TAboutForm::NewAuthor(const QString& name, const QString& address, int top) {
  auto* author = new TMailLabel(name, address, this);
  PlaceWidening(author, 104, top, 0, 13);
  connect(author, &TMailLabel::MouseEnter, this, [this, author] { AuthorMouseEnter(author); });
  connect(author, &TMailLabel::MouseLeave, this, [this, author] { AuthorMouseLeave(author); });
  connect(author, &TMailLabel::Clicked, this, [this, author] { AuthorClick(author); });
  return author;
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

QUrl TAboutForm::MailUrl(const QString& address) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Rückmeldung zu VEXA"));
  url.setQuery(query);
  return url;
}

void TAboutForm::AuthorMouseEnter(QLabel* author) {
  QPalette palette = author->palette();
  palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
  author->setPalette(palette);
}

// An empty palette lets the label take the window's colours again.
void TAboutForm::AuthorMouseLeave(QLabel* author) { author->setPalette(QPalette()); }

// The about window stays open; if no mail program answers, nothing is said.
void TAboutForm::AuthorClick(TMailLabel* author) { QDesktopServices::openUrl(MailUrl(author->Address())); }

void TAboutForm::Button1Click() { accept(); }

}  // namespace vexa
