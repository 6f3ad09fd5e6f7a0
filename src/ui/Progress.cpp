#include "ui/Progress.h"

#include <QProgressBar>
#include <QShowEvent>

#include <algorithm>

#include "ui/DialogLook.h"

namespace vexa {

TProgressForm::TProgressForm(QWidget* parent) : QWidget(parent, ToolWindowWithoutButtons) {
  setObjectName(QStringLiteral("ProgressForm"));
  setWindowTitle(QStringLiteral("Berechne Züge..."));
  setFont(WindowFont());
  // Showing the window must not take the keyboard from the main window, whose stop
  // button has to stay within reach during the search.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The bar fills the window, which is widened where the caption needs more room.
  const int clientWidth = std::max(201, CaptionWidth(windowTitle()));
  setFixedSize(clientWidth, 16);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setGeometry(0, 0, clientWidth, 16);
  ProgressBar->setTextVisible(false);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
}

// A tool window with a parent is the parent's transient: the window system keeps it
// above the main window only, not above every program of the desktop.
void TProgressForm::SetMainWindow(QWidget* mainWindow) {
  MainWindow = mainWindow;
  setParent(mainWindow, windowFlags());
}

void TProgressForm::ShowProgress(int max) {
  ProgressBar->setMaximum(max);
  ProgressBar->setValue(0);
  Searching = true;
  SearchClock.start();
  FollowSearch();
}

// QProgressBar repaints itself at once whenever the change shows, so the bar moves even
// though the search lets the window system in only between its nodes.
void TProgressForm::StepProgress(int n) {
  ProgressBar->setValue(std::clamp(ProgressBar->value() + n, ProgressBar->minimum(), ProgressBar->maximum()));
  FollowSearch();
}

void TProgressForm::HideProgress() {
  Searching = false;
  hide();
}

// The search lets the window system in only between its nodes, where a timer could not
// be relied on to fire: the time is read at every step instead.
void TProgressForm::FollowSearch() {
  const bool minimised = MainWindow != nullptr && MainWindow->isMinimized();
  const bool wanted = Searching && !minimised && SearchClock.elapsed() >= ShowDelay.count();
  if (wanted != isVisible()) setVisible(wanted);
}

void TProgressForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// Runs at every showing, so the window follows the main window wherever it was moved.
void TProgressForm::FormShow() {
  if (MainWindow == nullptr) return;
  const QRect main = MainWindow->frameGeometry();
  const QRect own = frameGeometry();
  move(CentredStart(main.left(), main.width(), own.width()), CentredStart(main.top(), main.height(), own.height()));
}

int TProgressForm::CentredStart(int mainStart, int mainExtent, int ownExtent) {
  return mainStart + (mainExtent - ownExtent) / 2;
}

}  // namespace vexa
