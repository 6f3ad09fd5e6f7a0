#pragma once
// The window with the rules of the game, closed only by its one button.

#include <QDialog>

class QLabel;
class QPushButton;

namespace vexa {

class TRuleForm : public QDialog {
  Q_OBJECT
public:
  explicit TRuleForm(QWidget* parent = nullptr);

  // Label1, Label4 and Label9 are the headings.
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QLabel* Label11;
  QLabel* Label12;
  QLabel* Label13;
  QLabel* Label14;
  QLabel* Label15;
  QLabel* Label16;
  QLabel* Label17;
  QPushButton* Button1;

  void Button1Click();

private:
  QLabel* NewHeading(const QString& text, int top);
  QLabel* NewLine(const QString& text, int top);
};

}  // namespace vexa
