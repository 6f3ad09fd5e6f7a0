#pragma once
// The about window: title, version and build of the program, and the credits, whose
// three entries open the program's documentation and boards on this computer. Closed
// only by its one button.

#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QUrl>

class QPushButton;

namespace vexa {

// An entry that reports the mouse coming, going and clicking; it knows the file or
// folder it opens.
class TLinkLabel : public QLabel {
  Q_OBJECT
public:
  TLinkLabel(const QString& text, const QUrl& target, QWidget* parent = nullptr);

  QUrl Target() const;

signals:
  void MouseEnter();
  void MouseLeave();
  void Clicked();

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QUrl LinkTarget;
};

class TAboutForm : public QDialog {
  Q_OBJECT
public:
  explicit TAboutForm(QWidget* parent = nullptr);

  QLabel* StaticText1;  // the title box
  QLabel* LVersion;
  QLabel* LBuildID;
  // Credit lines leading to the three entries below them.
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label6;
  TLinkLabel* Label7;  // the read-me
  TLinkLabel* Label8;  // the folder of documents
  TLinkLabel* Label9;  // the example boards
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
  // The first of the paths that exists, as a file URL; empty when none does.
  static QUrl FirstExisting(const QStringList& paths);

  void FormCreate();
  void LinkMouseEnter(QLabel* link);
  void LinkMouseLeave(QLabel* link);
  void LinkClick(TLinkLabel* link);
  void Button1Click();

private:
  QLabel* NewLabel(const QString& text, int left, int top);
  TLinkLabel* NewLink(const QString& text, const QUrl& target, int top);
};

}  // namespace vexa
