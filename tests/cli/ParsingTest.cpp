// The pieces of vexa-cli that turn its arguments into a position.

#include <gtest/gtest.h>

#include "Args.h"
#include "CliRunner.h"
#include "Position.h"

namespace vexa {

namespace {

// The last field says whether the option takes a value; -o is another spelling of --output.
const std::vector<TOptionRule> Options{{"--moves", "", true}, {"--json", "", false}, {"--output", "-o", true}};

}  // namespace

TEST(ParseArgs, SplitsOptionsFromPositionals) {
  // After the bare "--" even "--x" is a positional, and the value given with -o is found under the
  // long name.
  const TParsedArgs parsed =
      ParseArgs({"10x10", "--moves", "1,1,h", "-o", "a.png", "--json", "--", "--x"}, Options, "t");
  EXPECT_FALSE(parsed.Help);
  EXPECT_EQ(parsed.Positional, (std::vector<std::string>{"10x10", "--x"}));
  EXPECT_EQ(parsed.Value("--moves"), "1,1,h");
  EXPECT_EQ(parsed.Value("--output"), "a.png");
  EXPECT_TRUE(parsed.Has("--json"));
  EXPECT_EQ(ParseArgs({"--moves=2,2,v"}, Options, "t").Value("--moves"), "2,2,v");
  // A value is taken as it comes, even one that looks like an option.
  EXPECT_EQ(ParseArgs({"--moves", "-1,2,h"}, Options, "t").Value("--moves"), "-1,2,h");
}

TEST(ParseArgs, HelpWinsOverEverythingElse) {
  // The unknown option comes first, yet the call must not throw.
  EXPECT_TRUE(ParseArgs({"--bogus", "--help"}, Options, "t").Help);
  EXPECT_TRUE(ParseArgs({"-h"}, Options, "t").Help);
}

TEST(ParseArgs, RejectsMisuse) {
  // In order: an unknown option, a missing value, a value for an option that takes none, and an
  // option given twice, also when the two spellings differ.
  const std::vector<std::vector<std::string>> cases{
      {"--bogus"}, {"--moves"}, {"--json=yes"}, {"--json", "--json"}, {"--moves", "a", "--moves=b"}};
  for (const auto& args : cases) EXPECT_THROW(ParseArgs(args, Options, "t"), TCliError) << args[0];
}

TEST(ParseInteger, AcceptsOnlyWholeNumbersInRange) {
  EXPECT_EQ(ParseInteger("7", 0, 10, "n"), 7);
  EXPECT_EQ(ParseInteger("-3", -5, 10, "n"), -3);
  // 11 and -6 lie just outside the range of -5 to 10, and the last text overflows 64 bits; it must
  // be refused, not wrapped or clamped.
  for (const char* text : {"", "+1", "1.0", "0x1", "12a", " 1", "11", "-6", "99999999999999999999"})
    EXPECT_THROW(ParseInteger(text, -5, 10, "n"), TCliError) << "'" << text << "'";
  EXPECT_EQ(ParseUnsigned("18446744073709551615", "seed"), UINT64_MAX);
  EXPECT_THROW(ParseUnsigned("-1", "seed"), TCliError);
}

TEST(ParseMoves, ReadsItemsAndAlternatesPlayers) {
  // Blanks, tabs and semicolons all separate, and a run of them leaves no empty item. Players go
  // by the item's index, starting with 0. Coordinates such as -1 and 10 pass, since no board is
  // known at this point.
  const std::vector<TMove> moves = ParseMoves("  4,4,h;6,2,v ;; 3,3,r\t-1,10,f ");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[0], (TMove{4, 4, dirHorizontal, 0}));
  EXPECT_EQ(moves[1], (TMove{6, 2, dirVertical, 1}));
  EXPECT_EQ(moves[2], (TMove{3, 3, dirRising, 0}));
  EXPECT_EQ(moves[3], (TMove{-1, 10, dirFalling, 1}));
  EXPECT_TRUE(ParseMoves("").empty());
  EXPECT_TRUE(ParseMoves(" ; ").empty());
}

// A match's game record starts with a comment line: "# " opens one at a line's start only,
// and a board file's rows of '#' are no comments.
TEST(ParseMoves, SkipsCommentLines) {
  // The comment lines take no turn: 6,2,v is the second move and so belongs to player 1. The
  // second comment is indented and has a tab after its '#'.
  const std::vector<TMove> moves =
      ParseMoves("# board 10x10 first 6 second 5 seed 1 game 1\n4,4,h\n  #\t9,9,v\r\n6,2,v");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1], (TMove{6, 2, dirVertical, 1}));
  // A '#' later in a line, or one with no blank after it, is read as part of an item and refused
  // as malformed.
  for (const char* text : {"4,4,h # note", "###\n", "#4,4,h"}) EXPECT_THROW(ParseMoves(text), TCliError) << text;
}

TEST(ParseMoves, NamesTheFirstMalformedItem) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"1,1,h 2,2", "move 2 '2,2'"},   {"1,1,x", "move 1 '1,1,x'"},       {"1,1,H", "move 1 '1,1,H'"},
      {"1,1,hv", "move 1 '1,1,hv'"},   {"a,1,h", "X of move 1 'a,1,h'"},  {"1,,h", "Y of move 1 '1,,h'"},
      {"1,1,1,h", "move 1 '1,1,1,h'"}, {"3000000000,1,h", "X of move 1"},
  };
  // Items are numbered from 1 and quoted as typed. A bad coordinate is named as X or Y, including
  // 3000000000, which doesn't fit in int32_t.
  for (const auto& [text, expected] : cases) {
    try {
      ParseMoves(text);
      ADD_FAILURE() << text << " was accepted";
    } catch (const TCliError& error) {
      EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
    }
  }
}

TEST(LoadBoard, MakesBoardsOfTheDialogsSizes) {
  const TRaster board = LoadBoard("10x7");
  EXPECT_EQ(board.Width, 10);
  EXPECT_EQ(board.Height, 7);
  EXPECT_TRUE(board.GetSquare(1, 1));
  // A board made from a size leaves its outer ring of cells empty.
  EXPECT_FALSE(board.GetSquare(0, 1));
  EXPECT_EQ(LoadBoard("1x1").Width, 1);
  EXPECT_EQ(LoadBoard("50x50").Height, 50);
  for (const char* size : {"0x5", "5x0", "51x2", "2x51"}) EXPECT_THROW(LoadBoard(size), TCliError) << size;
}

TEST(LoadBoard, ReadsFilesWithTheGamesLoaderRules) {
  // CR LF, LF and CR line ends; a short row; a long row cut to the first line's width.
  const TRaster board = LoadBoard(WriteTestFile("cli_board.txt", "....\r\n.##.\n.#\r.####.\r\n...."));
  // The first line sets the width, 4. Row 2, ".#", is filled up with empty cells, so (2, 2) is no
  // square; row 3, ".####.", is cut to ".###", so (3, 3) is one. The height of 5 shows that CR LF
  // ends one row, not two, and that the last row needs no line end.
  EXPECT_EQ(board.Width, 4);
  EXPECT_EQ(board.Height, 5);
  EXPECT_TRUE(board.GetSquare(1, 1));
  EXPECT_TRUE(board.GetSquare(1, 2));
  EXPECT_FALSE(board.GetSquare(2, 2));
  EXPECT_TRUE(board.GetSquare(3, 3));
  // A name that only looks like a size is a file.
  EXPECT_EQ(LoadBoard(WriteTestFile("12x", "###\r\n")).Width, 3);
}

TEST(LoadBoard, RejectsWhatTheLoaderWouldTurnIntoAnEmptyBoard) {
  // The explicit length 3 keeps the leading NUL; built from the bare literal, the string would end
  // there and repeat the empty file's case.
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"cli_empty.txt", ""}, {"cli_blank_first.txt", "\r\n##\r\n"}, {"cli_nul.txt", std::string("\0##", 3)}})
    EXPECT_THROW(LoadBoard(WriteTestFile(name, bytes)), TCliError) << name;
  EXPECT_THROW(LoadBoard("cli_no_such_file.txt"), TCliError);
  // The current folder exists but is no board file, so it must be refused as well.
  EXPECT_THROW(LoadBoard("."), TCliError);
}

}  // namespace vexa
