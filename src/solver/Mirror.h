#pragma once
// Positions the player to move loses because the other can answer every line with its
// mirror image, to the end of the game.

#include <cstdint>
#include <vector>

#include "solver/LineSet.h"
#include "solver/LineTables.h"
#include "solver/Symmetries.h"

namespace vexa {

template <int32_t WordCount>
class TMirrorsOf {
public:
  using TLines = TLineSetOf<WordCount>;

  explicit TMirrorsOf(const TStrikesOf<WordCount>& tables) : Tables(tables) {}

  // Takes these maps of the solve's lines, each its own inverse and keeping what each
  // line strikes among the lines it maps; -1 for a line it does not map.
  void Add(const std::vector<std::vector<int32_t>>& maps);
  // The mirror images and the half turn of the solve's lines (TSymmetries::MirrorMaps)
  // and of the board (BoardMirrorMaps).
  void AddFor(const TRaster& raster, const TLineTables& lineTables, const TSymmetries& symmetries);

  // Whether the other wins by answering each line of the mover with its image under one
  // of the maps (the argument is in Mirror.cpp).
  bool MoverLoses(const TSolvePositionOf<WordCount>& position) const;

private:
  struct TMirror {
    std::vector<int32_t> Image;  // by line; -1 where the image is not one of the solve's lines
    // The lines whose image is missing, is the line itself or is a line it strikes as the
    // other's: the other could not answer them with their image.
    TLines Unanswerable;
  };
  const TStrikesOf<WordCount>& Tables;
  std::vector<TMirror> Mirrors;

  static bool ImagesAllIn(const TMirror& mirror, const TLines& lines, const TLines& within);
};

}  // namespace vexa
