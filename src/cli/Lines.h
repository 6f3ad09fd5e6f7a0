#pragma once
// How the tool names lines in its outputs, and the open lines of a player in the
// game's enumeration order.

#include <string>
#include <vector>

#include "Json.h"
#include "board/Fields.h"
#include "players/Player.h"

namespace vexa {

// The letter of a direction bit (h, v, r, f), '?' for anything else.
char DirectionLetter(int32_t direction);
// "X,Y,D", the form that --moves reads.
std::string FormatLine(const TMove& move);
// {"x": X, "y": Y, "direction": "D"}; null for an all-zero move (no line).
TJson LineJson(const TMove& move);

// The open lines of a player, as NextMove hands them out.
std::vector<TMove> OpenLines(const TPlayer& player);

}  // namespace vexa
