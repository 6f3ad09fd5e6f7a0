/*
 * Turns command-line text into a running game. The board argument becomes a raster, either made at
 * a given size or loaded from a file, and the moves text, taken from an option, a file or standard
 * input, becomes a list with alternating players. TCommandGame then starts a game on that raster
 * and plays the list in order. Bad input at each stage ends in a TCliError that quotes the
 * argument or move at fault.
 */
#include "Position.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "Args.h"
#include "Lines.h"
#include "board/SafeFile.h"
#include "game/Game.h"

namespace vexa {

namespace {

bool AllDigits(const std::string& text, size_t from, size_t to) {
  // An empty range is no number, so "x5" and "12x" are taken as file names.
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// Digits, 'x', digits: one plain pass, whatever the length (a size of 40,000 digits is
// refused as out of range, not taken for a file name).
bool IsSizeArgument(const std::string& argument) {
  const size_t x = argument.find('x');
  // For "10x8" x is 2, and the ranges checked are 0 to 2 and 3 to 4. In "3x4x5" the second x is no
  // digit, so the text is taken as a path.
  return x != std::string::npos && AllDigits(argument, 0, x) && AllDigits(argument, x + 1, argument.size());
}

TRaster SizedBoard(const std::string& argument) {
  size_t x = argument.find('x');
  const int64_t width = ParseInteger(argument.substr(0, x), MinBoardSide, MaxBoardSide, "board width");
  const int64_t height = ParseInteger(argument.substr(x + 1), MinBoardSide, MaxBoardSide, "board height");
  return TRaster(int32_t(width), int32_t(height));
}

std::string SystemReason(int error) { return std::strerror(error); }

// The loader's reason, in the tool's words.
std::string FaultText(const TFieldLoad& load) {
  switch (load.Fault) {
    case TFieldFault::Missing:
    case TFieldFault::Unreadable: return "cannot read it: " + SystemReason(load.SystemError);
    case TFieldFault::NotAFile: return load.SystemError == EISDIR ? "it is a folder" : "it is not a regular file";
    case TFieldFault::NoLine: return "it has no line";
    case TFieldFault::EmptyFirstLine: return "it begins with an empty line";
    case TFieldFault::TooWide: return "its first line is longer than " + std::to_string(MaxRasterSide) + " cells";
    case TFieldFault::TooHigh: return "it has more than " + std::to_string(MaxRasterSide) + " lines";
    case TFieldFault::TooLong: return "it holds more than " + std::to_string(MaxFieldFileBytes) + " bytes of text";
    default: return "it cannot be loaded";
  }
}

TRaster BoardFromFile(const std::string& path) {
  // The loader fills this raster; its first size has no meaning and it is returned only after a
  // successful load.
  TRaster raster(1, 1);
  const TFieldLoad load = TRaster::LoadFieldFile(path, raster);
  if (!load.Ok()) throw TCliError("invalid board file '" + Echo(path) + "': " + FaultText(load));
  return raster;
}

// Up to MaxMovesBytes of the moves text from a file or standard input ("-").
std::string ReadMovesText(const std::string& source) {
  const bool fromInput = source == "-";
  const std::string what =
      fromInput ? std::string("the moves from standard input") : "moves file '" + Echo(source) + "'";
  const int fd = fromInput ? STDIN_FILENO : OpenRegularFile(source);
  if (fd < 0)
    throw TCliError("cannot read " + what + ": " +
                    (errno == ENODEV ? std::string("it is not a regular file") : SystemReason(errno)));
  std::string text;
  const bool read = ReadUpTo(fd, MaxMovesBytes, text);
  // Kept before close, which may overwrite errno and so change the reason reported.
  const int error = errno;
  // Standard input was not opened here, so it is left open.
  if (!fromInput) close(fd);
  if (!read) throw TCliError("cannot read " + what + ": " + SystemReason(error));
  if (text.size() > MaxMovesBytes)
    throw TCliError(what + " holds more than " + std::to_string(MaxMovesBytes) + " bytes");
  return text;
}

// Returns 0 for anything but one of the four letters; ParseMove relies on 0 being no direction.
int32_t DirectionFromLetter(const std::string& letter) {
  if (letter == "h") return dirHorizontal;
  if (letter == "v") return dirVertical;
  if (letter == "r") return dirRising;
  if (letter == "f") return dirFalling;
  return 0;
}

// A comment opens with '#' and a blank, as a match's game record starts; a board file's
// rows of '#' given by mistake stay malformed moves.
bool IsComment(const std::string& text, size_t at) {
  return text[at] == '#' && at + 1 < text.size() && (text[at + 1] == ' ' || text[at + 1] == '\t');
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';'; }

// position counts from 1 and does two jobs: it names the move in messages and decides the player.
TMove ParseMove(const std::string& item, size_t position) {
  const std::string where = "move " + std::to_string(position) + " '" + Echo(item) + "'";
  size_t first = item.find(',');
  // Without a first comma second is npos as well, so the one test below covers both missing
  // commas.
  size_t second = first == std::string::npos ? first : item.find(',', first + 1);
  if (second == std::string::npos) throw TCliError("malformed " + where + ": expected X,Y,D with D one of h, v, r, f");
  // For "3,4,h" the commas are at 1 and 3, which leaves "h". A further comma stays in this part,
  // so "3,4,h,v" fails as a direction.
  int32_t direction = DirectionFromLetter(item.substr(second + 1));
  if (direction == 0) throw TCliError("malformed " + where + ": the direction must be one of h, v, r, f");
  // The bounds only keep the casts below from losing digits. Whether the line fits the board is
  // decided later, when the game is asked to make the move.
  const int64_t x = ParseInteger(item.substr(0, first), INT32_MIN, INT32_MAX, "X of " + where);
  const int64_t y = ParseInteger(item.substr(first + 1, second - first - 1), INT32_MIN, INT32_MAX, "Y of " + where);
  // Position 1 gives player 0, position 2 player 1, position 3 player 0 again.
  return TMove{int32_t(x), int32_t(y), direction, int32_t((position - 1) % 2)};
}

}  // namespace

TRaster LoadBoard(const std::string& argument) {
  return IsSizeArgument(argument) ? SizedBoard(argument) : BoardFromFile(argument);
}

std::vector<TMove> MovesFromOptions(const TParsedArgs& parsed) {
  if (parsed.Has("--moves") && parsed.Has("--moves-file"))
    throw TCliError("give the moves with --moves or with --moves-file, not both");
  if (parsed.Has("--moves-file")) return ParseMoves(ReadMovesText(parsed.Value("--moves-file")));
  // A lone "-" as the value of --moves means standard input, just as it does for --moves-file.
  if (parsed.Value("--moves") == "-") return ParseMoves(ReadMovesText("-"));
  return ParseMoves(parsed.Value("--moves"));
}

// One pass over the text; only the moves are kept, never a copy of every item. A line
// whose first item is a comment is skipped to its end.
std::vector<TMove> ParseMoves(const std::string& text) {
  std::vector<TMove> moves;
  size_t at = 0;
  bool lineStart = true;
  while (at < text.size()) {
    if (IsSeparator(text[at])) {
      // Only a newline sets the flag again. Blanks and semicolons leave it as it is, so an
      // indented comment is still recognised, while "# " after a move on the same line is not a
      // comment.
      if (text[at] == '\n') lineStart = true;
      ++at;
      continue;
    }
    if (lineStart && IsComment(text, at)) {
      while (at < text.size() && text[at] != '\n') ++at;
      // The newline itself is left for the separator branch.
      continue;
    }
    lineStart = false;
    size_t end = at;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    // The number comes from the moves kept so far, so comments and blank lines do not shift the
    // players' turns.
    moves.push_back(ParseMove(text.substr(at, end - at), moves.size() + 1));
    at = end;
  }
  return moves;
}

TCommandGame::TCommandGame(const TParsedArgs& parsed)
    : TCommandGame(LoadBoard(parsed.Positional.at(0)), MovesFromOptions(parsed)) {}

// Both constructors end up here. If a move is refused the exception leaves the constructor, and
// Owned frees the half-played game.
TCommandGame::TCommandGame(const TRaster& raster, const std::vector<TMove>& moves) : Owned(std::make_unique<TGame>()) {
  TGame& game = *Owned;
  // The game gets its own copy, so the caller's raster need not outlive it.
  game.Raster = std::make_unique<TRaster>(raster);
  // Without players StartGame makes two humans, so no computer moves in between.
  game.StartGame();
  for (size_t i = 0; i < moves.size(); ++i) {
    const TMove& move = moves[i];
    // Asked before the attempt, so that the message can tell a player who had no move left from a
    // line that was merely refused.
    const bool over = !game.Players[move.Player]->HasMoves();
    if (game.MakeMove(move)) continue;
    std::string message = "move " + std::to_string(i + 1) + " (" + FormatLine(move) + ") by player " +
                          std::to_string(move.Player) + " refused";
    if (over) message += ": player " + std::to_string(move.Player) + " has no move left";
    throw TCliError(message);
  }
}

// Defined here because the header only declares TGame, and unique_ptr needs the complete type to
// delete it.
TCommandGame::~TCommandGame() = default;

}  // namespace vexa
