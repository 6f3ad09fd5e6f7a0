#pragma once
// Strength 1's rating (TerritoryGain) of every open line of a player, without trying
// each line on the field. Before any line is tried, it notes which lines of either
// player the field accepts and how many of them run through each grid point. A tried
// line changes only the lines of its block: the opponent loses every one of them (they
// touch or cross it), the player only the line itself and the two of its direction that
// would overlap it. Whether a point can still be claimed afterwards is then a count.

#include <cstdint>
#include <vector>

#include "board/Fields.h"

class TPlayer;

class TTerritoryRater {
public:
  // For the player's lines on the real field as it stands.
  TTerritoryRater(TField& field, const TPlayer& player);

  // TerritoryGain of the player's line: the points of the 7 x 7 block that only the
  // player can claim after it, less those only the opponent can. The field must be
  // the one given and unchanged; a line the field refuses is rated by the rule itself.
  int32_t Gain(const TMove& line) const;

private:
  TField& Field;
  const TPlayer& Rated;
  int32_t Player;
  std::vector<uint8_t> Passes[2];   // by player and line index: the field accepts the line
  std::vector<int32_t> Through[2];  // by player and point: accepted lines through it

  int32_t IndexOf(int32_t x, int32_t y, int32_t direction) const;
  bool Accepted(int32_t player, int32_t x, int32_t y, int32_t direction) const;
};
