#pragma once
// One game of a match: two computer players on a fresh global Game, played to its end
// by the game's own turn logic, with every move timed.

#include <cstdint>

#include "MatchStats.h"
#include "board/RasterField.h"

// Plays game index with player 0 at strengths[0] and player 1 at strengths[1], the
// random generator seeded with seed. Throws TCliFailure when the game stops before a
// player has lost (a computer's move was refused).
TGameResult PlayMatchGame(const TRaster& raster, const int32_t strengths[2], uint64_t seed, int32_t index);
