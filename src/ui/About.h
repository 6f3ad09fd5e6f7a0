#pragma once
// The about window: title, version and build of the program, and the credits, whose
// author names open a new mail to that author. Closed only by its one button.

#include <QDialog>
#include <QLabel>
#include <QUrl>

class QPushButton;

namespace vexa {

// An author's name that reports the mouse coming, going and clicking; it knows the
// author's mail address.
class TMailLabel : public QLabel {
  Q_OBJECT
public:
  TMailLabel(const QString& name, const QString& address, QWidget* parent = nullptr);

  QString Address() const;

signals:
  void MouseEnter();
  void MouseLeave();
  void Clicked();

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QString MailAddress;
};

class TAboutForm : public QDialog {
  Q_OBJECT
public:
  explicit TAboutForm(QWidget* parent = nullptr);

  QLabel* StaticText1;  // the title box
  QLabel* LVersion;
  QLabel* LBuildID;
  // Credit lines leading to the three author names below them.
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label6;
  TMailLabel* Label7;
  TMailLabel* Label8;
  TMailLabel* Label9;
  QLabel* Label10;
  // Thanks to the inventor of the game and of its idea.
  QLabel* Label4;
  QLabel* Label5;
  QPushButton* Button1;

  // The program's version as four numbers joined by "."; empty when unknown.
  static QString FileVersionText();
  // One to four numbers of 0 to 65535 joined by ".", missing ones counted as 0, each
  // written without leading zeros; empty for any other text.
  static QString FormatFileVersion(const QString& version);
  // "Build " and the build id, cut before its first blank.
  static QString BuildText(const QString& buildId);
  // A new mail to the address with a subject saying it is feedback on the game.
  static QUrl MailUrl(const QString& address);

  void FormCreate();
  void AuthorMouseEnter(QLabel* author);
  void AuthorMouseLeave(QLabel* author);
  void AuthorClick(TMailLabel* author);
  void Button1Click();

private:
  QLabel* NewLabel(const QString& text, int left, int top);
  TMailLabel* NewAuthor(const QString& name, const QString& address, int top);
};

}  // namespace vexa
