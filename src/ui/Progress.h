#pragma once
// The window that shows how far the computer's look-ahead has got. It takes no input;
// the look-ahead drives it through ShowProgress, StepProgress and HideProgress.
//
// Most searches end within milliseconds, and a window shown and hidden for each of them
// would only flash: it appears once a search has run for ShowDelay. It belongs to the
// main window, above which it stays, and it keeps out of sight while that is minimised.

#include <QElapsedTimer>
#include <QWidget>

#include <chrono>

class QProgressBar;
class QShowEvent;

namespace vexa {

class TProgressForm : public QWidget {
  Q_OBJECT
public:
  explicit TProgressForm(QWidget* parent = nullptr);

  QProgressBar* ProgressBar;

  // How long a search runs before the window appears.
  std::chrono::milliseconds ShowDelay{300};

  // The window the progress window belongs to and is centred over at every showing.
  void SetMainWindow(QWidget* mainWindow);

  // Bar at 0 of max; the search has begun, and the window will show (not modal) over the
  // middle of the main window once it has run for ShowDelay.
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
  // Shows or hides the window as the search's time and the main window ask.
  void FollowSearch();

  QWidget* MainWindow = nullptr;
  bool Searching = false;
  QElapsedTimer SearchClock;
};

}  // namespace vexa
