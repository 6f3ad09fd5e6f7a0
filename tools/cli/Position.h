#pragma once
// The position a subcommand works on: the board argument (a size or a board file), the
// list of moves played on it, and the running game that both are turned into.

#include <string>
#include <vector>

#include "board/Fields.h"
#include "board/RasterField.h"

// Board sizes the new-game dialog offers, for each side.
constexpr int MinBoardSide = 1;
constexpr int MaxBoardSide = 50;

// "WxH" (both 1 to 50) is a board made at that size; anything else is the path of a
// board file, read with the game's own loader rules. Throws TCliError when the size is
// out of range, the file cannot be read, or the loader would reject its text.
TRaster LoadBoard(const std::string& argument);

// "X,Y,D" items separated by blanks or semicolons, D one of h, v, r, f. The players
// alternate, player 0 first. Throws TCliError naming the first malformed item.
std::vector<TMove> ParseMoves(const std::string& text);

// Replaces the global Game by a game on the raster between two human players, started
// and with the moves played through the game's own move operation. Throws TCliError for
// the first move the game refuses. FreeGame ends it.
void SetUpGame(const TRaster& raster, const std::vector<TMove>& moves);
void FreeGame();
