/*
 * Builds the rules dialog from fixed text: the constructor stacks seventeen labels one below the
 * other, has the window size fixed and then puts a single button underneath. Two helpers make the
 * labels, one for headings and one for body lines, and differ in font and indent. Afterwards the
 * button's click closes the dialog as accepted.
 */
#include "ui/Rules.h"

#include <QLabel>
#include <QPushButton>

#include "ui/DialogLook.h"

namespace vexa {

TRuleForm::TRuleForm(QWidget* parent) : QDialog(parent, ToolWindowWithoutButtons) {
  setObjectName(QStringLiteral("RuleForm"));
  setWindowTitle(QStringLiteral("Spielanleitung"));
  setFont(WindowFont());
  Label1 = NewHeading(QStringLiteral("Ziel:"), 8);
  // Each label holds one printed line, so a sentence is broken by hand across labels. Lines follow
  // 16 pixels apart and a later heading comes 24 below the line before it: line at 40, heading at
  // 64, next line at 80. An added line shifts every top after it, the button's included.
  Label2 =
      NewLine(QStringLiteral("Ziel des Spiels ist, die Zugmöglichkeit des Gegners zu verhindern. D.h. man ist"), 24);
  Label3 = NewLine(QStringLiteral("Sieger, wenn der Gegner keinen Zug mehr ausführen kann."), 40);
  Label4 = NewHeading(QStringLiteral("Ablauf:"), 64);
  Label5 = NewLine(QStringLiteral("Es wird abwechselnd ein Zug von jedem Spieler ausgeführt. Dabei gibt es keine"), 80);
  Label6 = NewLine(QStringLiteral("Zeitbeschränkung."), 96);
  Label7 = NewLine(QStringLiteral("Ein Zug ist im Wesentlich das Setzen einer Linie. Dabei werden genau 3"), 112);
  Label8 =
      NewLine(QStringLiteral("Gitternetzpunkte miteinander verbunden: horizontal, vertikal, als auch diagonal."), 128);
  Label9 = NewHeading(QStringLiteral("Regeln:"), 152);
  Label10 = NewLine(QStringLiteral("Eigene Linien dürfen sich kreuzen bzw. berühren."), 168);
  Label11 =
      NewLine(QStringLiteral("Gegnerische Linien dürfen durch die eigenen nicht gekreuzt oder berührt werden."), 184);
  Label12 = NewLine(QStringLiteral("Linien müssen sich vollständig innerhalb des Spielfelds befinden."), 200);
  Label13 = NewLine(QStringLiteral("Linien dürfen nur insofern verlängert werden, dass am Ende einer Linie neu"), 216);
  Label14 = NewLine(QStringLiteral("angesetzt wird und 3 Gitternetzpunkte neu verbunden werden, d.h. teilweises"), 232);
  Label15 =
      NewLine(QStringLiteral("oder vollständiges Überdecken einer Linie durch eine andere ist ausgeschlossen."), 248);
  Label16 = NewLine(QStringLiteral("Ausnahme sind natürlich Gitternetzpunkte, die mehrfach verwendet werden"), 264);
  Label17 = NewLine(QStringLiteral("aufgrund von Kreuzungen und Berührungen."), 280);

  // Where the window has to be wider, the button keeps to its middle.
  const int widening = FixSizeWidening(this, 406, 335, 8);
  // Half of the extra width goes to the left of the button; a widening of 21 puts it at 130, as
  // the integer division drops the odd pixel.
  Button1 = new QPushButton(QStringLiteral("Danke, jetzt weiß ich Bescheid"), this);
  Button1->setGeometry(120 + widening / 2, 304, 171, 25);
  connect(Button1, &QPushButton::clicked, this, &TRuleForm::Button1Click);
}

QLabel* TRuleForm::NewHeading(const QString& text, int top) {
  auto* label = new QLabel(text, this);
  // Set before the label is placed, so that PlaceWidening already finds the bold font on it.
  label->setFont(BoldVerdanaFont(11));
  PlaceWidening(label, 8, top, 0, 13);
  return label;
}

QLabel* TRuleForm::NewLine(const QString& text, int top) {
  auto* label = new QLabel(text, this);
  PlaceWidening(label, 16, top, 0, 13);
  return label;
}

void TRuleForm::Button1Click() { accept(); }

}  // namespace vexa
