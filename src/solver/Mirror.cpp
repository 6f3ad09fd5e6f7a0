#include "solver/Mirror.h"

namespace vexa {

// Why the other wins. Say a map m of the lines is its own inverse and keeps what each line
// strikes (m(Own(L)) = Own(m(L)), the same for Other; see Symmetries), and in a position
// where the mover has no spare move:
//   (a) the image of every open line of the mover is an open line of the other, and
//   (b) no open line L of the mover is its own image or strikes its image as the other's.
// The mover draws some line L; the other answers with m(L), which is open for him by (a)
// and not struck by L by (b). Afterwards the mover's open lines are those before less
// Own(L) and Other(m(L)), and their images are the images before less Own(m(L)) and
// Other(L): by (a) these lie within the other's open lines less exactly those, which are
// his open lines now. So (a) holds again, and (b) too, as the mover's lines are only
// fewer. The other therefore always has an answer, and the mover, who never gains a
// spare move, is the first who cannot move: he loses. The other's spare moves, if he
// has any, he need not use. The map need only be defined on the lines it maps and keep
// the strikes among them: every step above looks only at lines of the mover, whose images
// (b) requires, and at those images.
//
// On an empty board of squares, two or more a side, the first player makes such a
// position at once with a line through the centre of the board: the half turn keeps the
// line in place or maps it onto a line it overlaps, and every line whose image would
// meet it is struck by it. On a board one square wide no line covers the centre, and the
// second player wins the same way.

template <int32_t WordCount>
void TMirrorsOf<WordCount>::Add(const std::vector<std::vector<int32_t>>& maps) {
  for (const std::vector<int32_t>& map : maps) {
    bool known = false;
    for (const TMirror& mirror : Mirrors) known = known || mirror.Image == map;
    if (known) continue;
    TMirror mirror{map, {}};
    for (int32_t line = 0; line < Tables.Count(); ++line) {
      const int32_t image = map[size_t(line)];
      if (image < 0 || image == line || Tables.OtherStruck(line).Has(image)) mirror.Unanswerable.Add(line);
    }
    Mirrors.push_back(std::move(mirror));
  }
}

template <int32_t WordCount>
void TMirrorsOf<WordCount>::AddFor(const TRaster& raster, const TLineTables& lineTables,
                                   const TSymmetries& symmetries) {
  Add(symmetries.MirrorMaps());
  Add(BoardMirrorMaps(lineTables, raster));
}

template <int32_t WordCount>
bool TMirrorsOf<WordCount>::MoverLoses(const TSolvePositionOf<WordCount>& position) const {
  if (position.Spare > 0) return false;
  for (const TMirror& mirror : Mirrors)
    if (!position.Mover.Intersects(mirror.Unanswerable) && ImagesAllIn(mirror, position.Mover, position.Other))
      return true;
  return false;
}

// Stops at the first line whose image is missing, which in most positions is the first.
template <int32_t WordCount>
bool TMirrorsOf<WordCount>::ImagesAllIn(const TMirror& mirror, const TLines& lines, const TLines& within) {
  for (int32_t w = 0; w < WordCount; ++w)
    for (uint64_t bits = lines.Words[w]; bits != 0; bits &= bits - 1) {
      const int32_t line = 64 * w + std::countr_zero(bits);
      if (!within.Has(mirror.Image[size_t(line)])) return false;
    }
  return true;
}

template class TMirrorsOf<2>;
template class TMirrorsOf<3>;
template class TMirrorsOf<4>;
template class TMirrorsOf<8>;
template class TMirrorsOf<16>;
template class TMirrorsOf<32>;
template class TMirrorsOf<144>;

}  // namespace vexa
