// vexa-cli: the game's engine without its window, for looking at positions, asking the
// computer strengths about them, playing matches between strengths and drawing boards.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Analyse.h"
#include "Args.h"
#include "Match.h"
#include "Show.h"
#include "Solve.h"
#ifdef VEXA_CLI_WITH_RENDER
#include "RenderCommand.h"
#endif

namespace {

// Printed to stdout when asked for and to stderr when no command was given. The command names are
// repeated in Dispatch, so a new command needs an entry in both.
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
    "file. MOVES lists lines as X,Y,D separated by blanks or ';', D one of h (horizontal),\n"
    "v (vertical), r (rising), f (falling), named by their centre grid point; the players\n"
    "alternate, player 0 first. 'vexa-cli COMMAND --help' describes each command.\n"
    "Exit codes: 0 done, 1 failure, 2 bad input (the reason is on stderr).\n";

// Returns the exit code of the command that ran. An unusable command is reported by throwing, so
// that main alone writes the message and picks the code.
int Dispatch(const std::string& command, const std::vector<std::string>& args) {
  if (command == "show") return RunShow(args);
  if (command == "analyse") return RunAnalyse(args);
  if (command == "match") return RunMatch(args);
  if (command == "solve") return RunSolve(args);
#ifdef VEXA_CLI_WITH_RENDER
  if (command == "render") return RunRender(args);
#else
  // The name stays known in a build without the renderer, so the user learns why it can't run
  // instead of being told that the command is unknown.
  if (command == "render") throw TCliFailure("this build has no renderer (built without the Qt front end)");
#endif
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(ToolHelp, stdout);
    return ExitOk;
  }
  throw TCliError("unknown command '" + command + "'; see vexa-cli --help");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(ToolHelp, stderr);
    return ExitBadInput;
  }
  try {
    // Only what follows the command name is passed on: "vexa-cli show 5x5 --json" gives show the
    // arguments "5x5" and "--json". With argc 2 both ends of the range meet and the list is empty.
    return Dispatch(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  } catch (const TCliError& error) {
    std::fprintf(stderr, "vexa-cli: %s\n", error.what());
    return ExitBadInput;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vexa-cli: %s\n", error.what());
    return ExitFailure;
  }
}
