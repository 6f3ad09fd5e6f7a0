// vexa-cli: the game's engine without its window, for looking at positions, asking the
// computer strengths about them, playing matches between strengths and drawing boards.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Analyse.h"
#include "Args.h"
#include "Match.h"
#include "Output.h"
#include "Show.h"
#include "Solve.h"
#include "game/Globals.h"
#ifdef VEXA_CLI_WITH_RENDER
#include "RenderCommand.h"
#endif

namespace vexa {

namespace {

const char* const ToolHelp =
    "usage: vexa-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  show BOARD [--moves MOVES] [--json]         the position in text or as JSON\n"
    "  analyse BOARD [--moves MOVES] [--json]      what each computer strength makes of it\n"
    "  match BOARD --first S --second S [...]      many games between two strengths\n"
    "  render BOARD [--moves MOVES] -o FILE.png    the position as a picture\n"
    "  solve BOARD [--moves MOVES] [--all] [...]   who wins with perfect play\n"
    "\n"
    "BOARD is WxH (1 to 50 each) for a new board of that size, or the path of a board\n"
    "file of at most 50x50 cells. MOVES lists lines as X,Y,D separated by blanks or ';',\n"
    "D one of h (horizontal), v (vertical), r (rising), f (falling), named by their centre\n"
    "grid point; the players alternate, player 0 first. 'vexa-cli COMMAND --help'\n"
    "describes each command.\n"
    "MOVES may also come from a file (--moves-file FILE) or standard input (--moves -).\n"
    "Exit codes: 0 done; 1 failure, including output that could not be written to\n"
    "standard output; 2 bad input, including a file that could not be read or written.\n"
    "The reason is one line on stderr.\n"
    "\n"
    "Options:\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and the build id and exit\n"
    "\n"
    "Boards:\n";

// The installed example boards; %s is their folder.
const char* const BoardsHelp =
    "Example board files are installed in %s. The game lists the\n"
    "boards in the folder Fields under its working directory; to play one, copy it there:\n"
    "  mkdir -p Fields && cp %s/Ring.VEXA Fields/\n"
    "  vexa-cli show Fields/Ring.VEXA\n";

void PrintHelp(FILE* out) {
  std::fputs(ToolHelp, out);
  std::fprintf(out, BoardsHelp, VEXA_BOARDS_DIR, VEXA_BOARDS_DIR);
}

int Dispatch(const std::string& command, const std::vector<std::string>& args) {
  if (command == "show") return RunShow(args);
  if (command == "analyse") return RunAnalyse(args);
  if (command == "match") return RunMatch(args);
  if (command == "solve") return RunSolve(args);
#ifdef VEXA_CLI_WITH_RENDER
  if (command == "render") return RunRender(args);
#else
  if (command == "render") throw TCliFailure("this build has no renderer (built without the Qt front end)");
#endif
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp(stdout);
    return ExitOk;
  }
  if (command == "--version") {
    std::printf("vexa-cli %s\nBuild %s\n", VEXA_VERSION, BuildId);
    return ExitOk;
  }
  throw TCliError("unknown command '" + command + "'; see vexa-cli --help");
}

// Every reason goes to stderr as one line, whatever user input it quotes.
int Report(const std::exception& error, int code) {
  std::fprintf(stderr, "vexa-cli: %s\n", OneLine(error.what()).c_str());
  return code;
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    PrintHelp(stderr);
    return ExitBadInput;
  }
  try {
    return Dispatch(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  } catch (const TCliError& error) {
    return Report(error, ExitBadInput);
  } catch (const std::exception& error) {
    return Report(error, ExitFailure);
  }
}

}  // namespace

}  // namespace vexa

int main(int argc, char** argv) {
  vexa::HoldStandardStreams();
  return vexa::FinishStandardOutput(vexa::Run(argc, argv));
}
