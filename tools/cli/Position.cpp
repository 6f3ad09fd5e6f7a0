/*
 * Turns the text arguments of a subcommand into a running game. A board argument becomes a raster,
 * made from a size or parsed from a file, and a move list becomes moves with alternating players.
 * SetUpGame then installs a fresh game as the global one, starts it on a copy of the raster and
 * plays the moves in order. Two file-level pointers own that game and its installation, so one
 * such game exists at a time, until FreeGame or the next SetUpGame.
 */
#include "Position.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "Args.h"
#include "Lines.h"
#include "game/Game.h"

namespace {

bool IsSizeArgument(const std::string& argument) {
  static const std::regex size("[0-9]+x[0-9]+");
  return std::regex_match(argument, size);
}

// Relies on the pattern check in IsSizeArgument, so an x is present. A size such as 0x5 still
// matches the pattern and fails on the range here, without being tried as a file name.
TRaster SizedBoard(const std::string& argument) {
  size_t x = argument.find('x');
  const int64_t width = ParseInteger(argument.substr(0, x), MinBoardSide, MaxBoardSide, "board width");
  const int64_t height = ParseInteger(argument.substr(x + 1), MinBoardSide, MaxBoardSide, "board height");
  return TRaster(int32_t(width), int32_t(height));
}

// At most one byte more than the loader accepts, so that an oversized file is rejected
// by the loader's own rule without being read whole.
std::string ReadBoardBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TCliError("cannot open board file '" + path + "': " + std::strerror(errno));
  std::string bytes(MaxFieldFileBytes + 1, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  // A file shorter than the buffer sets the fail and end-of-file bits, which is the normal case;
  // only the bad bit means a real read error, and gcount gives the length to keep.
  if (in.bad()) throw TCliError("cannot read board file '" + path + "'");
  bytes.resize(size_t(in.gcount()));
  return bytes;
}

TRaster BoardFromFile(const std::string& path) {
  std::error_code ec;
  // An ifstream opens a folder without complaint and then reads nothing.
  if (std::filesystem::is_directory(path, ec))
    throw TCliError("board file '" + path + "' is a folder");
  TRaster raster(1, 1);
  if (!TRaster::ParseFieldText(ReadBoardBytes(path), raster))
    throw TCliError("invalid board file '" + path +
                    "': it is empty, begins with an empty line, or is too large");
  return raster;
}

// 0 stands for an unknown letter, which ParseMove turns into an error.
int32_t DirectionFromLetter(const std::string& letter) {
  if (letter == "h") return dirHorizontal;
  if (letter == "v") return dirVertical;
  if (letter == "r") return dirRising;
  if (letter == "f") return dirFalling;
  return 0;
}

std::vector<std::string> SplitItems(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';') {
      // Runs of separators give no empty items, so "1,2,h; 3,4,v" yields two.
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item.push_back(c);
    }
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

TMove ParseMove(const std::string& item, size_t position) {
  const std::string where = "move " + std::to_string(position) + " '" + item + "'";
  size_t first = item.find(',');
  // Without a first comma npos is passed on, because npos + 1 would wrap to 0.
  size_t second = first == std::string::npos ? first : item.find(',', first + 1);
  if (second == std::string::npos)
    throw TCliError("malformed " + where + ": expected X,Y,D with D one of h, v, r, f");
  int32_t direction = DirectionFromLetter(item.substr(second + 1));
  if (direction == 0)
    throw TCliError("malformed " + where + ": the direction must be one of h, v, r, f");
  const int64_t x = ParseInteger(item.substr(0, first), INT32_MIN, INT32_MAX, "X of " + where);
  const int64_t y = ParseInteger(item.substr(first + 1, second - first - 1), INT32_MIN, INT32_MAX,
                                 "Y of " + where);
  // Positions count from 1, so moves 1, 2, 3 belong to players 0, 1, 0.
  return TMove{int32_t(x), int32_t(y), direction, int32_t((position - 1) % 2)};
}

}  // namespace

TRaster LoadBoard(const std::string& argument) {
  return IsSizeArgument(argument) ? SizedBoard(argument) : BoardFromFile(argument);
}

std::vector<TMove> ParseMoves(const std::string& text) {
  std::vector<TMove> moves;
  for (const std::string& item : SplitItems(text)) moves.push_back(ParseMove(item, moves.size() + 1));
  return moves;
}

namespace {

// The game of the running subcommand and its installation as Game.
std::unique_ptr<TGame> CommandGame;
// Declared after the game so that it is destroyed first at exit, while the game it refers to still
// exists.
std::unique_ptr<TGlobalGameScope> CommandGameInstalled;

}  // namespace

void SetUpGame(const TRaster& raster, const std::vector<TMove>& moves) {
  FreeGame();
  CommandGame = std::make_unique<TGame>();
  CommandGameInstalled = std::make_unique<TGlobalGameScope>(*CommandGame);
  Game->Raster = std::make_unique<TRaster>(raster);
  // Without players StartGame makes two humans, so no computer moves in between.
  Game->StartGame();
  for (size_t i = 0; i < moves.size(); ++i) {
    const TMove& move = moves[i];
    // Read before the attempt, and used only to explain a refusal.
    const bool over = !Game->Players[move.Player]->HasMoves();
    if (Game->MakeMove(move)) continue;
    std::string message = "move " + std::to_string(i + 1) + " (" + FormatLine(move) + ") by player " +
                          std::to_string(move.Player) + " refused";
    if (over) message += ": player " + std::to_string(move.Player) + " has no move left";
    throw TCliError(message);
  }
}

void FreeGame() {
  CommandGameInstalled.reset();
  CommandGame.reset();
}
