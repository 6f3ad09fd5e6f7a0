#pragma once
// The budget of strength 6 as the tool takes it: --move-time S and --move-nodes N, each
// one value for both players or two, "A,B", for player 0 and player 1 (a match of
// strength 6 against itself with less time for one side).

#include <cstdint>
#include <memory>

#include "Args.h"
#include "players/StrongPlayer.h"

namespace vexa {

class TPlayer;

// Seconds per move are above 0 and at most this.
inline constexpr double MaxMoveSeconds = 3600;
// Nodes per move are 1 to this.
inline constexpr int64_t MaxMoveNodes = int64_t(1) << 40;

struct TStrongSides {
  TStrongSettings Sides[2];
};

// Both players' settings from the options, the defaults where they are not given.
// Throws TCliError for a malformed value.
TStrongSides StrongSettingsFromOptions(const TParsedArgs& parsed);

// Gives a computer player of the level the chooser it plays with, if its level needs
// one (strength 6).
void EquipPlayer(TPlayer& player, const TStrongSettings& settings);

}  // namespace vexa
