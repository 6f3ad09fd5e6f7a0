#include "solver/Contested.h"

#include <algorithm>

#include "solver/Regions.h"

namespace vexa {

// Why the count is sure. Take contested lines: touchable lines of the player, none
// overlapping another or one of his untouchable lines, whose threats (the opponent's
// open lines striking them) are disjoint, so that no move of the opponent strikes two.
// The player draws a contested line while one is left, then keeps to a largest set of
// his untouchable lines. His own moves strike none of the lines he still counts on, and
// each move of the opponent takes at most one contested line. So of c contested lines
// he draws all but those the opponent takes, at most c / 2 of them when the player moves
// first and (c + 1) / 2 when the opponent does.
//
// The opponent's side. When the player draws a contested line its threats are struck
// before the opponent used any of them (one of them would have struck the line). So the
// opponent's lines all come from his open lines less the threats of the contested lines
// the player drew, and make at most MostMoves of that. Splitting off the threats of the
// taken lines, MostMoves(A with B) <= MostMoves(A) + MostMoves(B) bounds it by the
// opponent's lines outside every threat plus, for each taken line, MostMoves of its
// threats. Every taken line costs the player a move and gives the opponent at least
// one, so the worst for the player is the most lines taken, those with the most moves
// in their threats. The opponent never makes more than opponentMost either way.
template <int32_t WordCount>
bool SurelyOutmoves(const TLineSetOf<WordCount>& lines, const TLineSetOf<WordCount>& untouchable, int32_t sure,
                    const TLineSetOf<WordCount>& opponent, int32_t opponentMost, bool movesFirst, int32_t margin,
                    const TStrikesOf<WordCount>& tables) {
  TLineSetOf<WordCount> threatsUsed;
  TLineSetOf<WordCount> overlapped = untouchable;  // lines a further contested line must not overlap
  int32_t contested[TLineSetOf<WordCount>::Capacity];
  int32_t count = 0;
  ForEachLine(lines - untouchable, [&](int32_t line) {
    if (tables.OwnStruck(line).Intersects(overlapped)) return;
    const TLineSetOf<WordCount> threats = tables.OtherStruck(line) & opponent;
    if (threats.Intersects(threatsUsed)) return;
    threatsUsed |= threats;
    overlapped.Add(line);
    contested[count++] = line;
  });
  const int32_t taken = movesFirst ? count / 2 : (count + 1) / 2;
  const int32_t guaranteed = sure + count - taken;
  if (guaranteed - opponentMost > margin) return true;
  if (count == 0) return false;
  const int32_t outside = MostMoves(opponent - threatsUsed, tables);
  // Each taken line gives the opponent one move at least: when that is already too
  // many, the exact worth of the threats is not needed.
  if (guaranteed - (outside + taken) <= margin) return false;
  int32_t worth[TLineSetOf<WordCount>::Capacity];
  for (int32_t i = 0; i < count; ++i) worth[i] = MostMoves(tables.OtherStruck(contested[i]) & opponent, tables);
  std::partial_sort(worth, worth + taken, worth + count, [](int32_t a, int32_t b) { return a > b; });
  int32_t opponentMoves = outside;
  for (int32_t i = 0; i < taken; ++i) opponentMoves += worth[i];
  return guaranteed - opponentMoves > margin;
}

template bool SurelyOutmoves(const TLineSetOf<2>&, const TLineSetOf<2>&, int32_t, const TLineSetOf<2>&, int32_t, bool,
                             int32_t, const TStrikesOf<2>&);
template bool SurelyOutmoves(const TLineSetOf<3>&, const TLineSetOf<3>&, int32_t, const TLineSetOf<3>&, int32_t, bool,
                             int32_t, const TStrikesOf<3>&);
template bool SurelyOutmoves(const TLineSetOf<4>&, const TLineSetOf<4>&, int32_t, const TLineSetOf<4>&, int32_t, bool,
                             int32_t, const TStrikesOf<4>&);
template bool SurelyOutmoves(const TLineSetOf<8>&, const TLineSetOf<8>&, int32_t, const TLineSetOf<8>&, int32_t, bool,
                             int32_t, const TStrikesOf<8>&);
template bool SurelyOutmoves(const TLineSetOf<16>&, const TLineSetOf<16>&, int32_t, const TLineSetOf<16>&, int32_t,
                             bool, int32_t, const TStrikesOf<16>&);
template bool SurelyOutmoves(const TLineSetOf<32>&, const TLineSetOf<32>&, int32_t, const TLineSetOf<32>&, int32_t,
                             bool, int32_t, const TStrikesOf<32>&);
template bool SurelyOutmoves(const TLineSetOf<144>&, const TLineSetOf<144>&, int32_t, const TLineSetOf<144>&, int32_t,
                             bool, int32_t, const TStrikesOf<144>&);

}  // namespace vexa
