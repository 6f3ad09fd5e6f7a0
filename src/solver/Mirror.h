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

  // Takes the maps of symmetries that are their own inverse (mirror images and the half
  // turn), the identity left out.
  TMirrorsOf(const TSymmetries& symmetries, const TStrikesOf<WordCount>& tables);

  // Whether the other wins by answering each line of the mover with its image under one
  // of the maps (the argument is in Mirror.cpp).
  bool MoverLoses(const TSolvePositionOf<WordCount>& position) const;

private:
  struct TMirror {
    std::vector<int32_t> Image;  // by line
    // The lines whose image is the line itself or a line it strikes as the other's: the
    // other could not answer them with their image.
    TLines Unanswerable;
  };
  std::vector<TMirror> Mirrors;

  static bool ImagesAllIn(const TMirror& mirror, const TLines& lines, const TLines& within);
};

}  // namespace vexa
