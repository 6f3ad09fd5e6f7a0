#pragma once
// The position a subcommand works on: the board argument (a size or a board file), the
// list of moves played on it, and the running game that both are turned into.

#include <memory>
#include <string>
#include <vector>

#include "Args.h"
#include "board/Fields.h"
#include "board/RasterField.h"

namespace vexa {

// Board sizes the new-game dialog offers, for each side; board files have the same bound.
constexpr int MinBoardSide = 1;
constexpr int MaxBoardSide = MaxRasterSide;
// A moves text longer than this is refused before it is parsed. Every line of the
// largest board fits many times over.
constexpr size_t MaxMovesBytes = 16u << 20;

// "WxH" (both 1 to 50) is a board made at that size; anything else is the path of a
// board file, read with the game's own loader. Throws TCliError when the size is out of
// range or the loader refuses the file, with the loader's reason.
TRaster LoadBoard(const std::string& argument);

// The moves those options give, none when neither was given. Throws TCliError when both
// were given, the text cannot be read or is longer than MaxMovesBytes, or an item is
// malformed.
std::vector<TMove> MovesFromOptions(const TParsedArgs& parsed);

// "X,Y,D" items separated by blanks or semicolons, D one of h, v, r, f. The players
// alternate, player 0 first. A line that begins with "# " (after blanks) is a comment.
// Throws TCliError naming the first malformed item.
std::vector<TMove> ParseMoves(const std::string& text);

class TGame;

// The game a subcommand works on: a game on the raster between two human players,
// started and with the moves played through the game's own move operation.
class TCommandGame {
public:
  // Throws TCliError for the first move the game refuses.
  TCommandGame(const TRaster& raster, const std::vector<TMove>& moves);
  // The board argument and the moves of a command line ParsePositionCommand accepted.
  explicit TCommandGame(const TParsedArgs& parsed);
  ~TCommandGame();
  TCommandGame(const TCommandGame&) = delete;
  TCommandGame& operator=(const TCommandGame&) = delete;

  TGame& Game() const { return *Owned; }

private:
  std::unique_ptr<TGame> Owned;
};

}  // namespace vexa
