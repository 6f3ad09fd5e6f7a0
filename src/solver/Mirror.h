#pragma once
// Positions the player to move loses because the other can answer every line with its
// mirror image, to the end of the game.

#include <cstdint>
#include <vector>

#include "solver/LineSet.h"
#include "solver/LineTables.h"
#include "solver/Symmetries.h"

namespace vexa {

class TRaster;

template <int32_t WordCount>
class TMirrorsOf {
public:
  using TLines = TLineSetOf<WordCount>;

  explicit TMirrorsOf(const TStrikesOf<WordCount>& tables) : Tables(tables) {}

  // Takes the maps of the symmetries that are their own inverse (mirror images and the
  // half turn), the identity left out. The symmetries are those of some numbering of lines
  // with the same strikes: the solve's own, or that of every line of the board, which
  // keeps its symmetries when the lines gone for both players no longer have them.
  // solveNumbers: by line of that numbering, its number among the solve's lines, or -1.
  void Add(const TSymmetries& symmetries, const std::vector<int32_t>& solveNumbers);
  // Both: the maps of the solve's lines (symmetries, of lineTables), and those of every
  // line of the board, where it has no more lines than a solve numbers.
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
