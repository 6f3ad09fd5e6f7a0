/*
 * Puts moves into the text and JSON forms the tool prints, and gathers a player's open lines by
 * stepping one cursor through NextMove.
 */
#include "Lines.h"

#include "game/Game.h"
#include "players/Player.h"

namespace vexa {

char DirectionLetter(int32_t direction) {
  switch (direction) {
    case dirHorizontal: return 'h';
    case dirVertical: return 'v';
    case dirRising: return 'r';
    case dirFalling: return 'f';
    default: return '?';
  }
}

std::string FormatLine(const TMove& move) {
  return std::to_string(move.X) + "," + std::to_string(move.Y) + "," + DirectionLetter(move.Direction);
}

TJson LineJson(const TMove& move) {
  // Only Direction is tested, so a move at 0,0 that has a direction is still written as a line.
  if (move.Direction == 0) return TJson();
  return TJson::Object()
      .Set("x", move.X)
      .Set("y", move.Y)
      .Set("direction", std::string(1, DirectionLetter(move.Direction)));
}

std::vector<TMove> OpenLines(const TPlayer& player) {
  std::vector<TMove> lines;
  TMove cursor{0, 0, dirHorizontal, player.Id};
  while (NextMove(player.RemainingField, cursor)) lines.push_back(cursor);
  return lines;
}

}  // namespace vexa
