#pragma once
// One game of a match: two computer players on a game object of its own, played to its
// end by the game's own turn logic, with every move timed. Games share no engine state,
// so any number of them can run at once on different threads.

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "MatchStats.h"
#include "board/RasterField.h"
#include "players/StrongPlayer.h"

namespace vexa {

// Thrown out of a game that was abandoned because the match is ending.
class TGameAbandoned : public std::runtime_error {
public:
  TGameAbandoned() : std::runtime_error("game abandoned") {}
};

// The two computer players of every game of a match.
struct TMatchPlayers {
  int32_t Strengths[2] = {0, 0};
  TStrongSettings Strong[2];  // for a player of strength 6
};

// Plays game index with player 0 at strengths[0] and player 1 at strengths[1], the
// random generator seeded with seed. Once abandon is set the running look-ahead stops
// and the game throws TGameAbandoned before its next move. Throws TCliFailure when the
// game stops before a player has lost (a computer's move was refused). With lines
// given, they receive the game's lines in the order they were drawn.
TGameResult PlayMatchGame(const TRaster& raster, const TMatchPlayers& players, uint64_t seed, int32_t index,
                          const std::atomic<bool>& abandon, std::vector<TMove>* lines = nullptr);

}  // namespace vexa
