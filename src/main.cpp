// The game's entry point. --help and --version are answered before Qt starts, so they
// work without a display (help2man runs them while building the manual page).
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/Globals.h"
#include "startup/UserFolder.h"
#include "ui/Main.h"

namespace vexa {

namespace {

// Every %s is the folder of the installed example boards.
const char* const Help =
    "Usage: vexa [OPTION]...\n"
    "Starts VEXA, the two-player strategy game of short lines on a board of squares.\n"
    "\n"
    "Options:\n"
    "  -debug         also show the debug menu (each player's open lines, and who can\n"
    "                 still claim each free grid point); the first option only\n"
    "  --user-folder  play in the per-user folder $XDG_DATA_HOME/vexa (by default\n"
    "                 ~/.local/share/vexa) instead of the current folder; the desktop\n"
    "                 menu starts the game so\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and the build id and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME, are accepted too.\n"
    "\n"
    "Files:\n"
    "Started from a terminal, the game lists, loads and saves the boards in the folder\n"
    "Fields under the current working directory, one file NAME.VEXA each.\n"
    "Started from the desktop menu (--user-folder), it uses ~/.local/share/vexa/Fields\n"
    "(or $XDG_DATA_HOME/vexa/Fields). The first such start creates that folder and\n"
    "copies the example boards installed in %s into it; each example is\n"
    "offered once, so one you delete stays deleted, and a board of yours is never\n"
    "replaced. To play an example in a folder of your own, copy it there:\n"
    "  mkdir -p Fields && cp %s/Ring.VEXA Fields/\n"
    "\n"
    "Environment:\n"
    "  XDG_DATA_HOME    where --user-folder puts the folder vexa; used only when it is\n"
    "                   an absolute path, otherwise ~/.local/share\n"
    "  VEXA_BOARDS_DIR  the folder of example boards that --user-folder offers, in\n"
    "                   place of %s\n";

const char* const UserFolderOption = "--user-folder";

const char* BoardsDir() {
  const char* chosen = std::getenv("VEXA_BOARDS_DIR");
  return chosen && chosen[0] ? chosen : VEXA_BOARDS_DIR;
}

// A box needs an application object; this one ends before the game makes its own.
// It gets a copy of the arguments because Qt takes its own options out of them.
void ReportStartProblem(const std::string& problem, std::vector<char*> arguments) {
  std::fprintf(stderr, "vexa: %s\n", problem.c_str());
  int count = int(arguments.size()) - 1;
  QApplication application(count, arguments.data());
  QMessageBox::warning(nullptr, QStringLiteral("VEXA"), QString::fromStdString(problem));
}

void StartInUserFolder(const std::vector<char*>& arguments) {
  const TUserFolderResult result =
      EnterUserFolder(UserFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")), BoardsDir());
  if (!result.Problem.empty()) ReportStartProblem(result.Problem, arguments);
}

}  // namespace

}  // namespace vexa

int main(int argc, char** argv) {
  std::vector<char*> arguments{argv[0]};  // what Qt and the window see: all but ours
  bool userFolder = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(vexa::Help, VEXA_BOARDS_DIR, VEXA_BOARDS_DIR, VEXA_BOARDS_DIR);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vexa %s\nBuild %s\n", VEXA_VERSION, vexa::BuildId);
      return 0;
    }
    if (std::strcmp(argv[i], vexa::UserFolderOption) == 0) userFolder = true;
    else arguments.push_back(argv[i]);
  }
  arguments.push_back(nullptr);
  // Panels match the window to its launcher entry by this name (on Wayland it is the
  // application id); the .desktop file's StartupWMClass does the same for X11.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.vexa.Vexa"));
  if (userFolder) vexa::StartInUserFolder(arguments);
  return vexa::RunVexa(int(arguments.size()) - 1, arguments.data());
}
