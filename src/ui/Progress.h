#pragma once
// The window that shows how far the computer's look-ahead has got. It takes no input;
// the look-ahead drives it through ShowProgress, StepProgress and HideProgress.

#include <QWidget>

class QProgressBar;
class QShowEvent;

namespace vexa {

class TProgressForm : public QWidget {
  Q_OBJECT
public:
  explicit TProgressForm(QWidget* parent = nullptr);

  QProgressBar* ProgressBar;

  // The window the progress window is centred over at every showing.
  void SetMainWindow(QWidget* mainWindow);

  // Bar at 0 of max, window shown (not modal) over the middle of the main window.
  void ShowProgress(int max);
  // Advances the bar by n, no further than its maximum, and repaints it at once.
  void StepProgress(int n);
  void HideProgress();

  void FormShow();

  // Where a window of ownExtent starts when centred over one of mainExtent starting at
  // mainStart, along one axis: the difference is halved towards zero, so a window 3
  // pixels wider than the main window starts 1 pixel before it.
  static int CentredStart(int mainStart, int mainExtent, int ownExtent);

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* MainWindow = nullptr;
};

}  // namespace vexa
