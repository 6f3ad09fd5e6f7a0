#pragma once
// The game as the engine plays it, for checking the solver: a real field and two
// players, moves made the way every move is made (PlaceLine on the real field, then
// RegisterMove of player 0 and of player 1), and a plain exhaustive search over it.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/Fields.h"
#include "board/RasterField.h"
#include "players/Player.h"

namespace vexa {

// A raster from rows of '#' (square) and '.' (none).
inline TRaster RasterFromRows(const std::vector<std::string>& rows) {
  TRaster raster(int32_t(rows[0].size()), int32_t(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) raster.SetSquare(int32_t(x), int32_t(y), rows[y][x] == '#');
  return raster;
}

struct TReferenceGame {
  TRaster Raster;
  TField Field;
  TPlayer Players[2];
  int32_t ToMove = 0;

  explicit TReferenceGame(const TRaster& raster)
      : Raster(raster), Field(raster), Players{TPlayer(0, raster, "0", true, 0), TPlayer(1, raster, "1", true, 0)} {
    Field.UpdatePossibleOwners();
  }

  // The player's open lines, in the game's enumeration order.
  std::vector<TMove> OpenLines(int32_t player) const {
    std::vector<TMove> lines;
    const TField& open = Players[player].RemainingField;
    for (int32_t y = 0; y < open.Height; ++y)
      for (int32_t x = 0; x < open.Width; ++x)
        for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
          const TGridPoint& p = open.Points[size_t(x + y * open.Width)];
          if ((p.FreeLines & d) && !(p.Lines & d)) lines.push_back(TMove{x, y, d, player});
        }
    return lines;
  }

  // The mover draws the line; false when the real field refuses it.
  bool Play(const TMove& line) {
    const TMove move{line.X, line.Y, line.Direction, ToMove};
    if (!Field.PlaceLine(move, plApply)) return false;
    Field.UpdatePossibleOwnersAround(move);
    Players[0].RegisterMove(move, true);
    Players[1].RegisterMove(move, true);
    ToMove ^= 1;
    return true;
  }

  // Everything the future of the game can depend on, as bytes.
  std::string Key() const {
    std::string key(1, char(ToMove));
    for (const TPlayer& player : Players)
      for (const TGridPoint& p : player.RemainingField.Points) key.append(reinterpret_cast<const char*>(&p.Lines), 4);
    return key;
  }
};

// Whether the player to move wins, by trying every open line (and remembering
// positions already seen, keyed by every byte of both players' bookkeeping).
inline bool MoverWinsByExhaustion(const TReferenceGame& game, std::map<std::string, bool>& seen) {
  const std::string key = game.Key();
  auto it = seen.find(key);
  if (it != seen.end()) return it->second;
  bool wins = false;
  for (const TMove& line : game.OpenLines(game.ToMove)) {
    TReferenceGame next = game;
    EXPECT_TRUE(next.Play(line)) << "an open line was refused by the real field";
    if (!MoverWinsByExhaustion(next, seen)) {
      wins = true;
      break;
    }
  }
  seen[key] = wins;
  return wins;
}

// Every first line after which the opponent loses, in enumeration order.
inline std::vector<TMove> WinningLinesByExhaustion(const TReferenceGame& game) {
  std::map<std::string, bool> seen;
  std::vector<TMove> winning;
  for (const TMove& line : game.OpenLines(game.ToMove)) {
    TReferenceGame next = game;
    next.Play(line);
    if (!MoverWinsByExhaustion(next, seen)) winning.push_back(line);
  }
  return winning;
}

}  // namespace vexa
