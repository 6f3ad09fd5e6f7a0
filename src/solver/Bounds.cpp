#include "solver/Bounds.h"

#include "solver/Contested.h"
#include "solver/Regions.h"

namespace vexa {

namespace {

// The contested count (Contested) costs several plain counts, and in the boards measured
// it never made up more than 7 moves for the mover's test or 5 for the other's, so it is
// not tried beyond that. Leaving it out only leaves a position to the search.
constexpr int32_t MoverShortfallTried = 7;
constexpr int32_t OtherShortfallTried = 5;

}  // namespace

// Tries the bounds below; Stopped when the position needs a search. With outlook it also
// rates the position for the mover when the bounds leave it open: his longest run and
// sure moves against the other's, spare moves counting for both kinds; the search tries
// the lines that leave the other the worst outlook first.
//
// The bounds: a player who keeps to his untouchable lines (and his spare moves) can make
// that many moves whatever the other does, and the other can never make more than his
// longest run unhindered (MostMoves; being struck only shortens it). The mover moves
// first, so he wins when his sure moves outnumber the other's most moves, and loses when
// the other's sure moves are at least his most moves. When these plain tests fall short
// by a little, the sharper count of contested lines (Contested) may still decide. Before
// all these, a position the other wins by mirroring every line (Mirror) is a loss.
//
// Taking out the one-player regions first (Regions) would change neither the bounds nor
// the outlook, so it is left to the table's key (TSearch::Node): a one-player region is a whole
// region of untouchable lines, striking nothing else of its player, so MostMoves of his
// lines and of his untouchable lines both drop by exactly its worth when it goes, and the
// spare count gains that worth for him. Each test and the outlook weigh a player's most
// or sure moves against the spare count with the same sign, so they come out the same.
// A position where the mover has no line is decided here too: the other's lines are then
// all untouchable, so his sure and most moves agree and one of the two tests holds.
template <int32_t WordCount>
TProof TBoundsOf<WordCount>::Decide(const TPosition& position, const TUntouchable& untouchable,
                                    int32_t* outlook) const {
  const TLines& moverUntouchable = untouchable.Mover;
  const TLines& otherUntouchable = untouchable.Other;
  if (Mirrors && Mirrors->MoverLoses(position)) return TProof::Loss;
  // With no untouchable line on either side, each line of each player is struck by one
  // of the other's. So either both have lines, a run of one move at least each, and
  // without sure or spare moves the bounds decide nothing; or neither has any, and the
  // mover, without a spare move, has lost.
  if (!outlook && position.Spare == 0 && moverUntouchable.Empty() && otherUntouchable.Empty())
    return position.Mover.Empty() ? TProof::Loss : TProof::Stopped;
  const int32_t moverMost = MostMoves(position.Mover, Tables);
  const int32_t otherMost = MostMoves(position.Other, Tables);
  const int32_t moverSure = MostMoves(moverUntouchable, Tables);
  const int32_t otherSure = MostMoves(otherUntouchable, Tables);
  if (moverSure + position.Spare > otherMost) return TProof::Win;
  if (otherSure - position.Spare >= moverMost) return TProof::Loss;
  if (otherMost - moverSure - position.Spare <= MoverShortfallTried &&
      SurelyOutmoves(position.Mover, moverUntouchable, moverSure, position.Other, otherMost, true, -position.Spare,
                     Tables))
    return TProof::Win;
  if (OtherOutmovesByContested(position, otherUntouchable, moverMost, otherSure)) return TProof::Loss;
  if (outlook) *outlook = moverMost + moverSure - otherMost - otherSure + 2 * position.Spare;
  return TProof::Stopped;
}

// The loss tests of Decide alone, which need only the other's untouchable lines.
template <int32_t WordCount>
bool TBoundsOf<WordCount>::MoverLoses(const TPosition& position, const TLines& otherUntouchable) const {
  if (position.Spare == 0 && otherUntouchable.Empty()) return position.Mover.Empty();
  const int32_t moverMost = MostMoves(position.Mover, Tables);
  const int32_t otherSure = MostMoves(otherUntouchable, Tables);
  if (otherSure - position.Spare >= moverMost) return true;
  return OtherOutmovesByContested(position, otherUntouchable, moverMost, otherSure);
}

// The loss test of the contested count, with the plain counts already made.
template <int32_t WordCount>
bool TBoundsOf<WordCount>::OtherOutmovesByContested(const TPosition& position, const TLines& otherUntouchable,
                                                    int32_t moverMost, int32_t otherSure) const {
  return moverMost - otherSure + position.Spare <= OtherShortfallTried &&
         SurelyOutmoves(position.Other, otherUntouchable, otherSure, position.Mover, moverMost, false,
                        position.Spare - 1, Tables);
}

template class TBoundsOf<2>;
template class TBoundsOf<3>;
template class TBoundsOf<4>;
template class TBoundsOf<8>;
template class TBoundsOf<16>;
template class TBoundsOf<32>;
template class TBoundsOf<144>;

}  // namespace vexa
