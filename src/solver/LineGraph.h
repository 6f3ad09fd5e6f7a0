#pragma once
// The open lines of a whole position, of any number, with what each strikes: the regions
// a position falls apart into, and how many moves a player can make in one at most.

#include <cstdint>
#include <vector>

#include "board/Fields.h"

namespace vexa {

class TRaster;

// Every line open for either player, in the game's enumeration order, with what drawing
// it strikes (ForEachStruckLine, as the search's tables have it).
struct TLineGraph {
  std::vector<TMove> Lines;
  std::vector<bool> Open[2];  // for the mover (0) and the other (1)
  std::vector<std::vector<int32_t>> Own, Other;

  TLineGraph(const TRaster& raster, const TField& mover, const TField& other);
};

// The items, 2 * line + side, of each region: the sets of the players' open lines closed
// under striking (Regions.cpp argues why they are independent games).
std::vector<std::vector<int32_t>> RegionsOf(const TLineGraph& graph);

// The most of these lines of one player (graph numbers) that he can draw one after
// another (see the definition). scratch: one flag per line of the graph, all clear, and
// left so.
int32_t MostMovesAlongRows(const TLineGraph& graph, const std::vector<int32_t>& lines, int32_t side,
                           std::vector<uint8_t>& scratch);

}  // namespace vexa
