#pragma once
#include <QMainWindow>

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* parent = nullptr);
};

// The program's start-up: application title, the six windows, the message loop.
int RunVexa(int argc, char** argv);
