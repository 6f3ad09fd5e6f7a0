// The game's entry point. --help and --version are answered before Qt starts, so they
// work without a display (help2man runs them while building the manual page).
#include <cstdio>
#include <cstring>

#include "game/Globals.h"
#include "ui/Main.h"

namespace vexa {

namespace {

// %s is the folder of the installed example boards.
const char* const Help =
    "Usage: vexa [OPTION]...\n"
    "Starts VEXA, the two-player strategy game of short lines on a board of squares.\n"
    "\n"
    "Options:\n"
    "  -debug       also show the debug menu (each player's open lines, and who can\n"
    "               still claim each free grid point)\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and the build id and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME, are accepted too.\n"
    "\n"
    "Boards:\n"
    "The game lists and loads the boards in the folder Fields under the current working\n"
    "directory, one file NAME.VEXA each. Example boards are installed in\n"
    "%s; to play one, copy it there:\n"
    "  mkdir -p Fields && cp %s/Ring.VEXA Fields/\n";

}  // namespace

}  // namespace vexa

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(vexa::Help, VEXA_BOARDS_DIR, VEXA_BOARDS_DIR);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vexa %s\nBuild %s\n", VEXA_VERSION, vexa::BuildId);
      return 0;
    }
  }
  return vexa::RunVexa(argc, argv);
}
