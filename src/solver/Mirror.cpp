#include "solver/Mirror.h"

#include "board/RasterField.h"
#include "players/Player.h"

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
// has any, he need not use. The map may be one of every line of the board: the solve's
// strike tables come from the same bookkeeping, so among the solve's lines it keeps the
// strikes too, and a line whose image is not among them is one the test never answers.
//
// On an empty board of squares, two or more a side, the first player makes such a
// position at once with a line through the centre of the board: the half turn keeps the
// line in place or maps it onto a line it overlaps, and every line whose image would
// meet it is struck by it. On a board one square wide no line covers the centre, and the
// second player wins the same way.

template <int32_t WordCount>
void TMirrorsOf<WordCount>::Add(const TSymmetries& symmetries, const std::vector<int32_t>& solveNumbers) {
  std::vector<int32_t> numberOf(size_t(Tables.Count()), -1);  // by solve line: its number there
  for (size_t n = 0; n < solveNumbers.size(); ++n)
    if (solveNumbers[n] >= 0) numberOf[size_t(solveNumbers[n])] = int32_t(n);
  for (int32_t s = 0; s < symmetries.Count(); ++s) {
    bool identity = true, ownInverse = true;
    for (int32_t n = 0; n < int32_t(solveNumbers.size()); ++n) {
      const int32_t image = symmetries.Image(s, n);
      identity = identity && image == n;
      ownInverse = ownInverse && symmetries.Image(s, image) == n;
    }
    if (identity || !ownInverse) continue;
    TMirror mirror;
    for (int32_t line = 0; line < Tables.Count(); ++line) {
      const int32_t n = numberOf[size_t(line)];
      const int32_t image = n < 0 ? -1 : solveNumbers[size_t(symmetries.Image(s, n))];
      mirror.Image.push_back(image);
      if (image < 0 || image == line || Tables.OtherStruck(line).Has(image)) mirror.Unanswerable.Add(line);
    }
    bool known = false;
    for (const TMirror& other : Mirrors) known = known || other.Image == mirror.Image;
    if (!known) Mirrors.push_back(std::move(mirror));
  }
}

// When lines are gone for both players, the solve's lines may have lost a symmetry that
// the board and the open lines still have, as after a line through the centre and a reply.
template <int32_t WordCount>
void TMirrorsOf<WordCount>::AddFor(const TRaster& raster, const TLineTables& lineTables,
                                   const TSymmetries& symmetries) {
  std::vector<int32_t> same(size_t(lineTables.Count()));
  for (int32_t line = 0; line < lineTables.Count(); ++line) same[size_t(line)] = line;
  Add(symmetries, same);
  const TPlayer fresh[2] = {TPlayer(0, raster, "", true, 0), TPlayer(1, raster, "", true, 0)};
  try {
    const TLineTables board(raster, fresh[0].RemainingField, fresh[1].RemainingField);
    std::vector<int32_t> solveNumbers;
    for (int32_t line = 0; line < board.Count(); ++line) solveNumbers.push_back(lineTables.NumberOf(board.Line(line)));
    Add(TSymmetries(board), solveNumbers);
  } catch (const TTooManyLines&) {
    // More lines than a solve numbers: the solve's own maps only.
  }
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

}  // namespace vexa
