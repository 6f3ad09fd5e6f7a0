#include "ui/RasterSave.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

#include "ui/DialogLook.h"
#include "ui/FieldList.h"

namespace vexa {

TRasterSaveForm::TRasterSaveForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("RasterSaveForm"));
  setWindowTitle(QStringLiteral("Spielfeld speichern"));
  setFont(WindowFont());
  // Widened where the caption needs more room: the name field grows with the window and
  // the cancel button keeps to the right edge.
  const int clientWidth = std::max(157, CaptionWidth(windowTitle()));
  setFixedSize(clientWidth, 69);

  TheLabel = new QLabel(QStringLiteral("Spielfeldname:"), this);
  PlaceWidening(TheLabel, 0, 0, 70, 13);

  CSaveName = new QComboBox(this);
  CSaveName->setEditable(true);
  // The list only offers the saved names: a typed name is not added to it, and is not
  // completed into a longer saved name either, which would then be overwritten.
  CSaveName->setInsertPolicy(QComboBox::NoInsert);
  CSaveName->setCompleter(nullptr);
  CSaveName->setGeometry(0, 16, clientWidth, 21);

  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setGeometry(0, 44, 75, 25);
  BOK->setDefault(true);
  BCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  BCancel->setGeometry(clientWidth - 75, 44, 75, 25);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);

  setTabOrder(BCancel, BOK);
  setTabOrder(BOK, CSaveName);
}

void TRasterSaveForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // the window system only uncovered the window
  FormShow();
  CentreOnScreen(this);
}

// The list is filled anew, but the edit field keeps its text, so that the name used
// last time is offered again.
void TRasterSaveForm::FormShow() {
  const QString typed = CSaveName->currentText();
  CSaveName->clear();
  CSaveName->addItems(SavedFieldNames());
  CSaveName->setCurrentIndex(-1);
  CSaveName->setEditText(typed);

  CSaveName->setFocus();
  CSaveName->lineEdit()->selectAll();
}

}  // namespace vexa
