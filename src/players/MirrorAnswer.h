#pragma once
// Lines after which the opponent loses to the mirror answers: whatever line he draws,
// its mirror image (under a half turn or a reflection of the field) is still open to
// us, so we always have a reply and he runs out of lines first. Who can use it: the
// first player on a symmetric empty board (a line that is its own image, then every
// answer), the second player on a symmetric board whose centre is a hole (the image of
// every line), and anyone the opponent lets into such a position later.
//
// Why it is exact. Let S be a map of the lines that keeps the rules: it maps the lines
// any line conflicts with onto those its image conflicts with, and the two own lines
// it overlaps onto its image's, and it is its own inverse. Suppose, with the opponent
// to move,
//   (1) the image of every line open to him is open to us, and
//   (2) no line open to him conflicts with its own image (or is its own image).
// He draws L. By (1) and (2) S(L) is still open to us after L, so we draw it. Drawing L
// closes for him L and its two overlaps, and for us what L conflicts with; drawing S(L)
// closes for us the images of his closed lines and for him the images of ours, so (1)
// holds again. His open lines only shrink, so (2) holds again. So he can never be
// without a reply from us, and he loses. Lines open to us beyond the images of his are
// ours to spare: they only help.

#include <cstdint>
#include <vector>

#include "players/LineBoard.h"

namespace vexa {

class TMirrorAnswer {
public:
  // The maps of this geometry: the half turn and the two reflections, on a square field
  // also the two diagonal ones; each is checked line by line to keep the rules.
  explicit TMirrorAnswer(const TLineGeometry& geometry);

  // A line of the player after which the other, to move, loses to the mirror answers;
  // -1 when none is found. The board is left as it was.
  int32_t Find(TLineBoard& board, int32_t player) const;

  // Whether the player to move loses already: the other answers every line of his.
  bool MoverLoses(const TLineBoard& board, int32_t mover) const;

  int32_t MapCount() const { return int32_t(Maps.size()); }

private:
  struct TMap {
    std::vector<int32_t> Image;  // by line; a map is kept only when every line has one
    // Lines that break condition (2): their own image, or in conflict with it.
    std::vector<uint8_t> Unanswerable;
  };
  const TLineGeometry& Geometry;
  std::vector<TMap> Maps;

  void AddIfRuleKeeping(std::vector<int32_t> image);
  bool KeepsRules(const std::vector<int32_t>& image) const;
  // Whether this open line of the other breaks condition (1) or (2) for the player.
  bool Breaks(const TLineBoard& board, const TMap& map, int32_t player, int32_t line) const {
    return map.Unanswerable[size_t(line)] || !board.IsOpen(player, map.Image[size_t(line)]);
  }
  bool MirrorWins(const TLineBoard& board, const TMap& map, int32_t player) const;
  int32_t FindFor(TLineBoard& board, const TMap& map, int32_t player) const;
};

}  // namespace vexa
