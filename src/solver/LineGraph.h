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

// Bounds on the value of a region (see the definition), Left being side 0: integers
// Low ≤ value ≤ High.
struct TValueBounds {
  int32_t Low = 0;
  int32_t High = 0;
};

// The bounds of the region of these items (2 * line + side). scratch: one flag per line
// of the graph, all clear, and left so.
TValueBounds ValueBoundsOf(const TLineGraph& graph, const std::vector<int32_t>& items, std::vector<uint8_t>& scratch);

}  // namespace vexa
