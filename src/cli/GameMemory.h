#pragma once
// What a game's history may cost: the game keeps a snapshot of the whole field after
// every move (for undo and redo), so a long game on a big board takes hundreds of
// megabytes, and a match that plays many games at once must fit them all.

#include <cstddef>
#include <cstdint>

#include "board/RasterField.h"

namespace vexa {

// Bytes of history one move adds on this board (the game's entry size).
size_t HistoryBytesPerMove(const TRaster& raster);

// The most moves any game on this board can last: every line drawn takes two unit
// segments of its direction that no later line can use, and it was open at the start.
int64_t LongestGameMoves(const TRaster& raster);

// The history of the longest game on this board, with the room the game keeps for the
// look-ahead's levels.
size_t WorstGameHistoryBytes(const TRaster& raster);

// The memory the system can give without swapping (MemAvailable), 0 when unknown.
size_t AvailableMemory();

// How many of wanted games can run at once when each may take perGame bytes of
// available; at least 1, and wanted when available is unknown (0).
int32_t GamesThatFit(int32_t wanted, size_t perGame, size_t available);

}  // namespace vexa
