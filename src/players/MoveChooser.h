#pragma once
// A computer strength that lives outside the player's own unit: the player asks it for
// its line when its level is none of the built-in ones. The caller that sets the level
// gives the chooser, with whatever settings it needs; the engine core knows nothing more.

#include <optional>

#include "board/Fields.h"

namespace vexa {

class TGame;
class TPlayer;

class TMoveChooser {
public:
  virtual ~TMoveChooser() = default;
  // The player's line in the game's position, none when he has no open line.
  virtual std::optional<TMove> ChooseMove(TGame& game, const TPlayer& player) = 0;
};

}  // namespace vexa
