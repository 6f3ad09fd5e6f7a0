#pragma once
// The mirror images and rotations that map a solve's lines onto themselves and keep what
// each line strikes, and the form of a position the transposition table stores.

#include <cstdint>
#include <vector>

#include "solver/LineSet.h"
#include "solver/LineTables.h"

namespace vexa {

// A position as the search sees it: the open lines of the player to move and of the
// other player, and spare = the mover's spare moves less the other's (see Regions).
template <int32_t WordCount>
struct TSolvePositionOf {
  TLineSetOf<WordCount> Mover;
  TLineSetOf<WordCount> Other;
  int32_t Spare = 0;
};

using TSolvePosition = TSolvePositionOf<LineSetWords>;

class TRaster;

// Maps of the solve's lines that are their own inverse, taken from the board rather than
// from the solve's lines: the mirror images and the half turn of the smallest rectangle
// holding every line of the board. Each takes a line to its image where that is one of the
// solve's lines and to -1 elsewhere, and is given only where it keeps, among the lines it
// maps, what each line strikes. Lines gone for both players soon break the symmetry of
// the solve's lines (TSymmetries), while the board and the open lines may still have it.
std::vector<std::vector<int32_t>> BoardMirrorMaps(const TLineTables& tables, const TRaster& raster);

class TSymmetries {
public:
  explicit TSymmetries(const TLineTables& tables);

  // How many maps were found, the identity included (1, 2, 4 or 8).
  int32_t Count() const { return int32_t(Maps.size()); }
  // The image of a line under map s.
  int32_t Image(int32_t s, int32_t line) const { return Maps[size_t(s)][size_t(line)]; }
  // Those of the maps that are their own inverse, the identity left out: the mirror
  // images and the half turn that the solve's lines have.
  std::vector<std::vector<int32_t>> MirrorMaps() const;

  // The one image of the position that every image of it shares (up to hash
  // collisions, which only cost sharing), and its hash.
  template <int32_t WordCount>
  TSolvePositionOf<WordCount> Canonical(const TSolvePositionOf<WordCount>& position, uint64_t& hash) const;

private:
  std::vector<std::vector<int32_t>> Maps;  // Maps[s][line]: the line's image
  // Per line, per map: the random key of the line's image, for the mover and the other.
  std::vector<uint64_t> MoverKeys;  // [line * Count() + s]
  std::vector<uint64_t> OtherKeys;

  void FindMaps(const TLineTables& tables);
  void MakeKeys();
  template <int32_t WordCount>
  TLineSetOf<WordCount> MapSet(int32_t s, const TLineSetOf<WordCount>& set) const;
};

}  // namespace vexa
