#pragma once
// A sharper count of the moves a player can be sure of: besides his untouchable lines, a
// race for touchable lines that the other can take away only one at a time.

#include <cstdint>

#include "solver/LineSet.h"
#include "solver/LineTables.h"

namespace vexa {

// Whether the player surely makes more than margin moves beyond the most the opponent
// can make. lines: the player's open lines; untouchable: those of them no open line of
// the opponent strikes, and sure = MostMoves(untouchable); opponent: the opponent's open
// lines, and opponentMost = MostMoves(opponent). movesFirst: the player is to move.
// False means only that this count does not show it.
template <int32_t WordCount>
bool SurelyOutmoves(const TLineSetOf<WordCount>& lines, const TLineSetOf<WordCount>& untouchable, int32_t sure,
                    const TLineSetOf<WordCount>& opponent, int32_t opponentMost, bool movesFirst, int32_t margin,
                    const TStrikesOf<WordCount>& tables);

}  // namespace vexa
