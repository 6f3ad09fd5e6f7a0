#include "ui/Main.h"

#include <QApplication>

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) { setWindowTitle("VEXA"); }

int RunVexa(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("VEXA");
  TMainForm mainForm;
  mainForm.show();
  return app.exec();
}
