/*
 * Keeps one table that describes the tool's commands and serves the parser, the lookup by name and
 * the help from it. The table is filled on the first call of Commands() and only read after that.
 * ParseCommand gives a command's option rules to ParseArgs, answers help and version requests on
 * stdout and lets through arguments with exactly one positional. CommandHelp and ToolHelp join the
 * table's texts with the shared blocks above it. Nothing compares an option's rule with its help
 * text, so the two must be changed together.
 */
#include "Commands.h"

#include <cstdio>

#include "game/Globals.h"

namespace vexa {

namespace {

// Options are listed in two columns: the option, then from this column its meaning.
const char* const BoardHelp =
    "  BOARD               WxH (1 to 50 each) for a new board of that size, or the\n"
    "                      path of a board file of at most 50x50 cells\n";

const char* const MovesHelp =
    "  --moves MOVES       the moves played before the command looks at the board:\n"
    "                      lines X,Y,D separated by blanks or ';' (quote the list),\n"
    "                      X,Y the line's centre grid point, D one of h (horizontal),\n"
    "                      v (vertical), r (rising), f (falling); the players\n"
    "                      alternate, player 0 first; '-' reads them from standard\n"
    "                      input (at most 16 MiB)\n"
    "  --moves-file FILE   the moves from a file, written as for --moves\n";

// These options have no TOptionRule in the table: ParseArgs recognises them before it looks up a
// command's own rules, so they work for every command.
const char* const CommonOptionsHelp =
    "  -h, --help          print this help and exit\n"
    "  --version           print the version and the build id and exit\n";

// Shared by analyse and match, which both list these two options in their rules. An entry that
// joins this pointer to a string literal must make one side a std::string first, as two pointers
// cannot be added.
const char* const StrongBudgetHelp =
    "  --move-time S       strength 6's time per move in seconds (default 1); A,B\n"
    "                      gives player 0 A and player 1 B\n"
    "  --move-nodes N      strength 6's search nodes per move instead of time, so\n"
    "                      that its choices repeat exactly; A,B as for --move-time\n";

// Takes the list by value, so it extends and returns its own copy. The help for the two added
// options is in MovesHelp, not in the command's OptionsHelp.
std::vector<TOptionRule> WithMoveOptions(std::vector<TOptionRule> options) {
  options.push_back({"--moves", "", true});
  options.push_back({"--moves-file", "", true});
  return options;
}

// Entries are initialised by position, in the order of TCommandInfo's fields. The first five are
// all strings, so two of them swapped would still compile and show only in the help. The order of
// the push_back calls is the order in which ToolHelp lists the commands.
std::vector<TCommandInfo> MakeCommands() {
  std::vector<TCommandInfo> commands;
  // The last field is left out, so WorksOnPosition keeps its default of true, which goes with the
  // rules from WithMoveOptions. ParseArgs stores a flag such as --json with an empty value, so
  // Has() tells whether it was given, not the value.
  commands.push_back({"show", "BOARD [--moves MOVES | --moves-file FILE] [--json]", "the position in text or as JSON",
                      "Shows the position after MOVES on BOARD: the board, the player to move and both\n"
                      "players' numbers of remaining moves.\n",
                      "  --json              every grid point and both players' open lines as JSON\n",
                      WithMoveOptions({{"--json", "", false}})});
  // The bar between --move-time and --move-nodes is usage text only: ParseArgs checks each option
  // by itself and accepts both together, so a rule about combinations belongs to the code that
  // reads the values.
  commands.push_back({"analyse", "BOARD [--moves MOVES | --moves-file FILE] [--json] [--move-time S | --move-nodes N]",
                      "what each computer strength makes of it",
                      "For the player to move after MOVES on BOARD: the best score of strengths 1\n"
                      "(defensive), 2 (offensive) and 3 (balanced) with every line that reaches it, the\n"
                      "five top candidates of the look-ahead, and the line that strengths 4 (minimax) and\n"
                      "5 (alpha-beta) choose with its value, the search nodes, the progress units and the\n"
                      "time taken; then strength 6 (strong)'s line with its value: 'win' or 'loss' when\n"
                      "the solver settled the position, otherwise the search's rating and depth.\n",
                      std::string("  --json              the same as JSON\n") + StrongBudgetHelp,
                      WithMoveOptions({{"--json", "", false}, {"--move-time", "", true}, {"--move-nodes", "", true}})});
  // This command takes no move options, which needs two things to agree: the rules are listed
  // without WithMoveOptions, so --moves is an unknown option here, and the closing false keeps
  // MovesHelp out of the command's help. ParseArgs files --jobs under its long name, so '--jobs 4'
  // is read as the value of --threads, and giving both names counts as one option given twice.
  commands.push_back({"match",
                      "BOARD --first S --second S [--games N] [--seed K] [--threads N] [--json] "
                      "[--move-time S | --move-nodes N] [--record DIR]",
                      "many games between two strengths",
                      "Plays N games on BOARD between two computer players, player 0 (who moves first)\n"
                      "at strength --first and player 1 at strength --second, and shows each side's wins\n"
                      "with a 95% confidence interval (Wilson), the mean game length in moves and each\n"
                      "side's mean and longest time for a move. Strengths: 0 random, 1 defensive,\n"
                      "2 offensive, 3 balanced, 4 minimax, 5 alpha-beta look-ahead, 6 strong (the\n"
                      "solver where it settles the position, otherwise a search with a budget per\n"
                      "move; the window offers 0 to 5).\n",
                      std::string("  --first S           strength of player 0, 0 to 6\n"
                                  "  --second S          strength of player 1, 0 to 6\n"
                                  "  --games N           number of games, 1 to 1000000 (default 100)\n"
                                  "  --seed K            match seed, 0 to 2^64-1 (default 1); game i is seeded from\n"
                                  "                      K and i, so the results do not depend on the threads\n"
                                  "  --threads N         games played at once, 1 to 256 (default: the number of\n"
                                  "                      processors, fewer when the games' move histories would\n"
                                  "                      not fit in the available memory); --jobs N is the same\n"
                                  "  --json              the same as JSON\n") +
                          StrongBudgetHelp +
                          "  --record DIR        each game's lines to DIR/game-0001.moves, ... (numbered\n"
                          "                      from 1), for --moves-file; the first line, a comment,\n"
                          "                      names the board, the strengths, the seed and the game\n",
                      {{"--first", "", true},
                       {"--second", "", true},
                       {"--games", "", true},
                       {"--seed", "", true},
                       {"--threads", "--jobs", true},
                       {"--json", "", false},
                       {"--move-time", "", true},
                       {"--move-nodes", "", true},
                       {"--record", "", true}},
                      false});
  // The usage shows -o, but the value is kept under --output. Only names with two dashes may carry
  // an equals sign: '--output=a.png' and '-o a.png' both give a.png, while '-o=a.png' is looked up
  // whole and reported as an unknown option.
  commands.push_back(
      {"render", "BOARD [--moves MOVES | --moves-file FILE] [--cell-size C] [--possible-owner] -o FILE.png",
       "the position as a PNG picture",
       "Draws the position after MOVES on BOARD with the game's own board renderer and\n"
       "writes it as a PNG picture of (board width x C) x (board height x C) pixels.\n",
       "  --cell-size C       pixels per cell, 8 to 200 (default 24); the picture may be\n"
       "                      at most 5000 pixels on a side\n"
       "  --possible-owner    colour free grid points by who can still claim them\n"
       "  -o, --output FILE   the picture: a name ending in .png, or '-' for standard\n"
       "                      output; an existing file is replaced only once the whole\n"
       "                      picture has been written\n",
       WithMoveOptions({{"--cell-size", "", true}, {"--possible-owner", "", false}, {"--output", "-o", true}})});
  // The ranges and defaults in these texts do not reach the parser, which keeps every value as a
  // string. They apply where the values are converted, so a limit changed there has to be changed
  // here too.
  commands.push_back(
      {"solve",
       "BOARD [--moves MOVES | --moves-file FILE] [--all] [--json] [--time-limit S] [--threads N] [--memory MB]"
       " [--split DEPTH]",
       "who wins with perfect play",
       "Solves the position after MOVES on BOARD exactly: whether the player to move wins\n"
       "with perfect play by both sides (whoever cannot move loses; there are no draws),\n"
       "one winning line, the search nodes, the transposition-table hits and the time.\n"
       "A position of many open lines is split into independent regions; small regions\n"
       "are valued and weighed by their means, which mostly decide at once, or added\n"
       "up, and what they leave open is searched together, however many lines that is\n"
       "(the empty 10x10 board has 224, the Ring 284, 50x50 9024; a search of a few\n"
       "hundred lines may take longer than anyone waits, so give it --time-limit).\n"
       "Before such a search, a position of more than 256 lines is settled at once\n"
       "where one player can answer every line of the other with its mirror image\n"
       "(every empty symmetric board is won by the first player; a board whose centre\n"
       "is a hole, such as the Ring, is lost by the player to move).\n"
       "On a terminal a progress line on stderr shows how far it got. Ctrl+C (SIGINT)\n"
       "ends the solve as the time limit does, with what was proven so far; a second\n"
       "Ctrl+C ends the program at once.\n",
       std::string("  --all               every winning line (each line after which the opponent\n"
                   "                      loses)\n"
                   "  --json              the same as JSON\n"
                   "  --time-limit S      give up after S seconds (a decimal number); the result\n"
                   "                      is then 'unknown' with what was proven so far, and the\n"
                   "                      exit code still 0\n"
                   "  --threads N         threads sharing one table, 1 to 64 (default: the number\n"
                   "                      of processors); the result and the lines are the same\n"
                   "                      for every N; --jobs N is the same option\n"
                   "  --memory MB         most the solve's memory may take, 1 to 1048576\n"
                   "                      (default 256): the transposition table, which grows\n"
                   "                      as it fills and then lets old entries give way, and\n"
                   "                      the values of a position's regions, at most half of\n"
                   "                      it; more than the system has is cut to what it\n"
                   "                      grants, with a note on stderr\n"
                   "  --split DEPTH       list without solving them the positions DEPTH plies\n"
                   "                      below (1 to 8) that a proof needs, in the search's\n"
                   "                      order, to be solved apart (tools/solve-cluster): each\n"
                   "                      with its moves, its path in the proof's tree and the\n"
                   "                      result where the bounds settle it at once; positions\n"
                   "                      equal up to a symmetry are listed once, the others\n"
                   "                      as its twins\n"),
       WithMoveOptions({{"--all", "", false},
                        {"--json", "", false},
                        {"--time-limit", "", true},
                        {"--threads", "--jobs", true},
                        {"--memory", "", true},
                        {"--split", "", true}})});
  return commands;
}

}  // namespace

// The local static is built on the first call, once even if several threads arrive together. It
// lives until the program ends and is never changed, so references to its entries, such as those
// from CommandInfo, stay valid.
const std::vector<TCommandInfo>& Commands() {
  static const std::vector<TCommandInfo> commands = MakeCommands();
  return commands;
}

// Names must match whole and in case, so 'Show' is unknown. The result refers into the shared
// table.
const TCommandInfo& CommandInfo(const std::string& name) {
  for (const TCommandInfo& command : Commands())
    if (command.Name == name) return command;
  throw TCliError("unknown command '" + Echo(name) + "'; see vexa-cli --help");
}

// About ends with its own newline, so the one added here leaves an empty line before the options.
// The option blocks end their last lines themselves and need no separator when joined.
std::string CommandHelp(const TCommandInfo& command) {
  std::string help = "usage: vexa-cli " + command.Name + " " + command.Usage + "\n\n" + command.About + "\n";
  help += BoardHelp;
  if (command.WorksOnPosition) help += MovesHelp;
  return help + command.OptionsHelp + CommonOptionsHelp;
}

// Prints the shared blocks once, ahead of the command sections, which then add only their own
// options; CommandHelp repeats those blocks for its single command.
std::string ToolHelp() {
  std::string help =
      "usage: vexa-cli COMMAND [ARGUMENTS]\n"
      "       vexa-cli COMMAND --help\n"
      "\n"
      "The game's engine without its window: looks at positions, asks the computer\n"
      "strengths about them, plays matches between strengths, draws boards and solves\n"
      "positions exactly.\n"
      "\n"
      "Commands:\n";
  for (const TCommandInfo& command : Commands()) {
    char line[128];
    // The name is padded to 20 characters after two blanks, level with the option lists. The
    // buffer holds 127 characters and the terminator, so a summary may have 104 before the newline
    // is cut off: 2 + 20 + 104 + 1 = 127.
    std::snprintf(line, sizeof line, "  %-20s%s\n", command.Name.c_str(), command.Summary.c_str());
    help += line;
  }
  help += "\nOptions:\n";
  help += CommonOptionsHelp;
  help += "\nBoard and moves, for every command:\n";
  help += BoardHelp;
  help += MovesHelp;
  for (const TCommandInfo& command : Commands()) {
    // A line ending in a colon starts a section of the manual page made from this help.
    help += "\nCommand " + command.Name + ":\n\n" + command.About + "\n";
    help += command.OptionsHelp;
  }
  // VEXA_BOARDS_DIR has to expand to a string literal, because it is joined to its neighbours at
  // compile time. The exit codes repeat ExitOk, ExitFailure and ExitBadInput and have to stay in
  // step with them.
  help +=
      "\nExit codes:\n\n0 done; 1 failure, including output that could not be written to\n"
      "standard output; 2 bad input, including a file that could not be read or written.\n"
      "The reason is one line on stderr.\n"
      "\nBoards:\n\n"
      "The example boards are installed in " VEXA_BOARDS_DIR
      ". The game lists the\n"
      "boards in the folder Fields under its working directory; to have them there:\n"
      "  mkdir -p Fields; cp " VEXA_BOARDS_DIR "/*.VEXA Fields/\n";
  return help;
}

// Bad arguments leave as a TCliError, from ParseArgs or from the count check at the end; an empty
// result means the request is already answered.
std::optional<TParsedArgs> ParseCommand(const std::vector<std::string>& args, const TCommandInfo& command) {
  TParsedArgs parsed = ParseArgs(args, command.Options, command.Name);
  // Both requests come before the count check because ParseArgs returns them with Positional
  // empty: 'show 10x10 --help' would otherwise be refused for lack of a BOARD.
  if (parsed.Help) {
    std::fputs(CommandHelp(command).c_str(), stdout);
    return std::nullopt;
  }
  if (parsed.Version) {
    PrintVersion();
    return std::nullopt;
  }
  if (parsed.Positional.size() != 1) throw TCliError(command.Name + " needs exactly one BOARD argument");
  return parsed;
}

// Both values are printed with %s, so each has to be a null-terminated C string.
void PrintVersion() { std::printf("vexa-cli %s\nBuild %s\n", VEXA_VERSION, BuildId); }

}  // namespace vexa
