// "vexa-cli show" and the tool's handling of bad input, run as a user runs them.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "CliRunner.h"

namespace vexa {

namespace {

// Each search resumes one character after the last match, so overlapping matches would be counted
// too.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

// A move is x,y,direction, where x,y is the middle of three grid points, and the players take
// turns from player 0. So 0,2,v gives player 0 the points (0,1) to (0,3), and after three moves
// player 1 is next. Player 0's five remaining lines are two along row 3, two down column 3 and the
// diagonal through (3,1), (2,2) and (1,3). Lines that would run along a stretch already drawn are
// not counted, even over the player's own points.
TEST(CliShow, DrawsThePositionAfterTheMoves) {
  const TCliRun run = RunCli({"show", "5x5", "--moves", "0,2,v 1,1,v; 2,1,v"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out,
            "      0   1   2   3\n"
            "    .   .   .   .   .\n"
            " 0    +   1   0   +\n"
            "    .     |   |     .\n"
            " 1    0   1   0   +\n"
            "    . |   |   |     .\n"
            " 2    0   1   0   +\n"
            "    . |             .\n"
            " 3    0   +   +   +\n"
            "    .   .   .   .   .\n"
            "Board: 5x5 cells, 4x4 grid points\n"
            "Player to move: 1\n"
            "Remaining moves: player 0: 5, player 1: 3\n");
}

// Direction r rises to the right and f falls to the right. Moves 1 and 3 are both player 0's:
// (0,2)-(1,1)-(2,0) and (1,0)-(2,1)-(3,2). They cross between grid points, where one character has
// to stand for both strokes, hence the X.
TEST(CliShow, DrawsDiagonalsAndTheirCrossing) {
  const TCliRun run = RunCli({"show", "5x5", "--moves", "1,1,r 1,3,h 2,1,f"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find(" 0    +   0   0   +\n    .       X       .\n 1    +   0   0   +\n    .   /       \\   .\n"),
            std::string::npos)
      << run.Out;
}

// 3x3 cells leave 2x2 grid points, too few for any line of three, so player 0 is stuck before the
// first move. The command still succeeds.
TEST(CliShow, AnnouncesTheWinnerWhenThePlayerToMoveIsStuck) {
  const TCliRun run = RunCli({"show", "3x3"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Out.find("Player 0 has no move left: player 1 has won.\n"), std::string::npos) << run.Out;
}

TEST(CliShow, JsonListsEveryPointAndOpenLineInOrder) {
  const TCliRun run = RunCli({"show", "10x10", "--moves", "4,4,h", "--json"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(KeysInOrder(run.Out, {"width", "height", "to_move", "remaining_moves", "open_lines", "points"}));
  // A 9x9 grid holds 63 horizontal, 63 vertical and 98 diagonal lines, 224 in all. The move 4,4,h
  // takes three from player 0, the horizontals in row 4 centred on x = 3, 4 and 5, which leaves
  // 221. Player 1 loses every line through (3,4), (4,4) or (5,4): 5 horizontal, 9 vertical and 18
  // diagonal, which leaves 192.
  EXPECT_NE(run.Out.find("\"width\": 9,\n  \"height\": 9,\n  \"to_move\": 1,\n  \"remaining_moves\": [221, 192],"),
            std::string::npos)
      << run.Out.substr(0, 200);
  // Both players' open lines are listed, so a line open to both appears twice.
  EXPECT_EQ(Occurrences(run.Out, "{\"x\": "), 221u + 192u);
  EXPECT_EQ(Occurrences(run.Out, "{\"owner\": "), 81u);
  // Player 0's open lines start where the enumeration starts, and skip the struck ones.
  EXPECT_NE(run.Out.find("\"open_lines\": [\n    [\n      {\"x\": 1, \"y\": 0, \"direction\": \"h\"},\n"
                         "      {\"x\": 2, \"y\": 0, \"direction\": \"h\"},"),
            std::string::npos);
  // Point (4, 4) is the 41st in row-major order.
  size_t at = run.Out.find("\"points\"");
  // Four full rows of nine and four more points come before it: 4 * 9 + 4 = 40.
  for (int i = 0; i < 41; ++i) at = run.Out.find("{\"owner\"", at + 1);
  EXPECT_EQ(run.Out.substr(at, run.Out.find('}', at) - at + 1),
            "{\"owner\": 0, \"possible_owner\": 0, \"lines\": 1, \"free_lines\": 14}");
}

// Moves are numbered from 1 across both players, so the fourth is player 1's. One refused move
// fails the whole command, and the position reached by the accepted moves is not printed.
TEST(CliShow, RefusedMoveNamesItsPlaceTheMoveAndThePlayer) {
  // Player 1's vertical line would touch player 0's line at (4, 4).
  const TCliRun run = RunCli({"show", "10x10", "--moves", "4,4,h 7,7,f 5,5,v 4,5,v"});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "vexa-cli: move 4 (4,5,v) by player 1 refused\n");
  // 3x4 cells give 2x3 grid points, where only the two vertical lines fit. The first two moves use
  // them up, so the third is refused with the extra remark that its player has no move left.
  const TCliRun over = RunCli({"show", "3x4", "--moves", "0,1,v 1,1,v 0,1,h"});
  EXPECT_EQ(over.Err, "vexa-cli: move 3 (0,1,h) by player 0 refused: player 0 has no move left\n");
}

TEST(CliShow, ReadsBoardFiles) {
  // Each character is one cell, and the drawing shows '.' as a dot and '#' as a blank. The '.'
  // inside the ring therefore appears as the dot in the middle of the third cell row. The carriage
  // returns must not count as cells, or the board would not be 5x5.
  const std::string path = WriteTestFile("cli_show_board.VEXA", ".....\r\n.###.\r\n.#.#.\r\n.###.\r\n.....\r\n");
  const TCliRun run = RunCli({"show", path});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("Board: 5x5 cells, 4x4 grid points\n"), std::string::npos);
  EXPECT_NE(run.Out.find("    .   .   .   .   .\n 0    +   +   +   +\n    .               .\n"
                         " 1    +   +   +   +\n    .       .       .\n"),
            std::string::npos)
      << run.Out;
}

// Every way in: arguments, board files, moves files. Board files over the bound or of
// the wrong kind are refused by every command before any work starts.
// A moves text longer than one argument may be (128 KiB) comes from a file or stdin.
TEST(CliShow, MovesFromAFileOrStandardInputAsFromTheArgument) {
  const std::string moves = "0,2,v 1,1,v; 2,1,v";
  // The 200000 spaces push the text past the argument limit and also past the 65536 bytes allowed
  // for a board file, a bound that moves files must not inherit. The moves are separated by \n and
  // \r\n here, by a space and a semicolon in the argument.
  const std::string padded = std::string(200000, ' ') + "0,2,v\n1,1,v\r\n2,1,v\n";
  WriteTestFile("cli_moves.txt", padded);
  const TCliRun expected = RunCli({"show", "5x5", "--moves", moves, "--json"});
  ASSERT_EQ(expected.ExitCode, 0) << expected.Err;
  const TCliRun fromFile = RunCli({"show", "5x5", "--moves-file", "cli_moves.txt", "--json"});
  EXPECT_EQ(fromFile.ExitCode, 0) << fromFile.Err;
  EXPECT_EQ(fromFile.Out, expected.Out);
  TCliStreams streams;
  streams.Input = &padded;
  const TCliRun fromInput = RunCli({"analyse", "5x5", "--moves", "-"}, streams);
  EXPECT_EQ(fromInput.ExitCode, 0) << fromInput.Err;
  // Three moves leave player 1 to move; if standard input were ignored, it would be player 0's
  // turn.
  EXPECT_EQ(fromInput.Out.rfind("Player to move: 1 ", 0), 0u) << fromInput.Out;
  // The same checks as --moves: the third move of the file is refused by the game.
  WriteTestFile("cli_bad_moves.txt", "0,2,v\n1,1,v\n0,2,v\n");
  const TCliRun refused = RunCli({"show", "5x5", "--moves-file", "cli_bad_moves.txt"});
  EXPECT_EQ(refused.ExitCode, 2);
  EXPECT_EQ(refused.Err, "vexa-cli: move 3 (0,2,v) by player 0 refused\n");
}

// Each case runs the real tool on one bad command line. The files made first each break one rule
// for boards, and several serve more than one command.
TEST(CliErrors, BadInputExitsWithTwoAndOneLineOnStderr) {
  WriteTestFile("cli_blank_first.VEXA", "\r\n###\r\n");
  std::string big;
  for (int i = 0; i < 1000; ++i) big += std::string(1000, '#') + "\r\n";
  WriteTestFile("cli_big.VEXA", big);
  // Over a megabyte, yet the table expects the complaint about lines, not bytes; in the same way
  // cli_big.VEXA is reported for its 1000-cell rows.
  WriteTestFile("cli_tall.VEXA", "#\n" + std::string(1 << 20, '\n'));
  WriteTestFile("cli_wide.VEXA", std::string(51, '#') + "\r\n");
  // The length is given because a string built from the bare literal would end at the leading NUL.
  WriteTestFile("cli_nul_first.VEXA", std::string("\0##\r\n", 5));
  WriteTestFile("cli_long.VEXA", "#\r\n" + std::string(70000, '.'));
  // mkfifo fails if the name exists, so one left by an earlier run has to go first.
  std::remove("cli_fifo.VEXA");
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here. A
  // tool that simply opened it would hang until RunCli stops it, and the exit code would be -1
  // instead of 2.
  ASSERT_EQ(mkfifo("cli_fifo.VEXA", 0600), 0);
  struct TCase {
    std::vector<std::string> Args;
    std::string Reason = "";  // a part of the message, when it matters
  };
  // The sizes sit just past or well past the bounds: 51 cells against 50, and 50 cells of 200
  // pixels, 10000, against 5000. Control characters in names and moves must come back escaped,
  // which keeps the message on one line. cli_blank_first.VEXA is refused as a board for its empty
  // first line, but as a moves file that line is skipped and '###' is move 1.
  const std::vector<TCase> cases{
      {{}},
      {{"bogus"}},
      {{"show"}},
      {{"show", "10x10", "10x10"}},
      {{"show", "0x10"}},
      {{"show", "10x51"}},
      {{"show", "cli_missing_board.VEXA"}, "No such file"},
      {{"show", "cli_blank_first.VEXA"}, "begins with an empty line"},
      {{"show", "cli_nul_first.VEXA"}, "it has no line"},
      {{"show", "."}, "is a folder"},
      {{"show", "cli_fifo.VEXA"}, "not a regular file"},
      {{"show", "/dev/zero"}, "not a regular file"},
      {{"show", "cli_big.VEXA", "--json"}, "longer than 50 cells"},
      {{"show", "cli_wide.VEXA"}, "longer than 50 cells"},
      {{"show", "cli_tall.VEXA"}, "more than 50 lines"},
      {{"show", "cli_long.VEXA"}, "more than 65536 bytes"},
      {{"analyse", "cli_big.VEXA"}, "longer than 50 cells"},
      {{"match", "cli_big.VEXA", "--first", "1", "--second", "1"}, "longer than 50 cells"},
      {{"show", "cli\nmissing\x1b.VEXA"}, "'cli\\nmissing\\x1b.VEXA'"},
      {{"show", "10x10", "--moves", "4,4"}},
      {{"show", "10x10", "--moves", "4,4,d"}},
      {{"show", "10x10", "--moves", "-h"}, "move 1 '-h'"},
      {{"show", "10x10", "--moves", "4,4,h\n5,5,\t"}, "move 2 '5,5,'"},
      {{"show", "10x10", "--moves", "4\x1b[2J,4,h"}, "'4\\x1b[2J,4,h'"},
      {{"show", "10x10", "--moves-file", "cli_missing_moves.txt"}, "No such file"},
      {{"show", "10x10", "--moves-file", "."}, "Is a directory"},
      {{"show", "10x10", "--moves-file", "cli_fifo.VEXA"}, "not a regular file"},
      {{"show", "10x10", "--moves-file", "cli_blank_first.VEXA"}, "move 1 '###'"},
      {{"show", "10x10", "--moves", "4,4,h", "--moves-file", "cli_blank_first.VEXA"}, "not both"},
      {{"show", "10x10", "--bogus"}},
      {{"show", "10x10", "--moves"}},
      {{"analyse", "10x10", "--moves", "x,1,h"}},
      {{"analyse", "10x10", "--json=yes"}},
      {{"match", "4x4", "--first", "1"}},
      {{"match", "4x4", "--second", "1"}},
      {{"match", "4x4", "--first", "7", "--second", "1"}},
      {{"match", "4x4", "--first", "-1", "--second", "1"}},
      {{"match", "4x4", "--first", "1", "--second", "1", "--games", "0"}},
      {{"match", "4x4", "--first", "1", "--second", "1", "--jobs", "0"}},
      {{"match", "4x4", "--first", "1", "--second", "1", "--seed", "x"}},
#ifdef VEXA_CLI_WITH_RENDER
      {{"render", "4x4"}},
      {{"render", "4x4", "-o", "cli_small.png", "--cell-size", "7"}},
      {{"render", "4x4", "-o", "cli_no_such_folder/board.png"}, "No such file"},
      {{"render", "cli_big.VEXA", "-o", "cli_big.png"}, "longer than 50 cells"},
      {{"render", "50x50", "--cell-size", "200", "-o", "cli_huge.png"}, "larger than 5000 pixels"},
#endif
  };
  for (const TCase& c : cases) {
    std::string line;
    for (const std::string& arg : c.Args) line += arg + " ";
    const TCliRun run = RunCli(c.Args);
    EXPECT_EQ(run.ExitCode, 2) << line;
    EXPECT_EQ(run.Out, "") << line;
    // For the run without arguments only the exit code and the empty standard output are checked,
    // not the form of the message.
    if (!c.Args.empty()) {
      EXPECT_EQ(run.Err.rfind("vexa-cli: ", 0), 0u) << line << ": " << run.Err;
      EXPECT_EQ(Occurrences(run.Err, "\n"), 1u) << line << ": " << run.Err;
      EXPECT_NE(run.Err.find(c.Reason), std::string::npos) << line << ": " << run.Err;
    }
  }
  // The oversized picture must be refused before its file is created.
  EXPECT_FALSE(std::ifstream("cli_huge.png").good());
}

TEST(CliErrors, HelpOnTheToolAndEveryCommand) {
  std::vector<std::vector<std::string>> cases{{"--help"}, {"show", "--help"}, {"analyse", "-h"}, {"match", "--help"}};
#ifdef VEXA_CLI_WITH_RENDER
  // The command is asked for help only in builds that include it.
  cases.push_back({"render", "--help"});
#endif
  for (const std::vector<std::string>& args : cases) {
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.ExitCode, 0) << args[0];
    // rfind with position 0 can match only at the start, so nothing may be printed before the
    // usage line.
    EXPECT_EQ(run.Out.rfind("usage: vexa-cli ", 0), 0u) << run.Out;
    EXPECT_EQ(run.Err, "");
  }
}

}  // namespace vexa
