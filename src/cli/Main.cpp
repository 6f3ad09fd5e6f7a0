// vexa-cli: the game's engine without its window, for looking at positions, asking the
// computer strengths about them, playing matches between strengths and drawing boards.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Analyse.h"
#include "Args.h"
#include "Commands.h"
#include "Match.h"
#include "Output.h"
#include "Show.h"
#include "Solve.h"
#ifdef VEXA_CLI_WITH_RENDER
#include "RenderCommand.h"
#endif

namespace vexa {

namespace {

void PrintHelp(FILE* out) { std::fputs(ToolHelp().c_str(), out); }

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
    PrintVersion();
    return ExitOk;
  }
  throw TCliError("unknown command '" + Echo(command) + "'; see vexa-cli --help");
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
