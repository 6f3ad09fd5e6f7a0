#pragma once
// How many of the opponent's open lines each of a player's lines would strike (the
// opponent's RegisterMove in test mode), kept from choice to choice. A line's count reads
// the opponent's open lines of its block only, whose centres lie within two steps of its
// own, so after a move only the counts near the points where the opponent's open lines
// changed are made again.

#include <cstdint>
#include <vector>

#include "board/Fields.h"

namespace vexa {

class TPlayer;

class TStrikeCounts {
public:
  // Brings the counts up to date with the opponent's open lines as they stand. The first
  // call, and a call with a field of another size, forget every count.
  void Follow(const TPlayer& opponent);

  // The opponent's RegisterMove in test mode for the line; the opponent's open lines must
  // be those of the last Follow, unchanged since.
  int32_t Count(const TPlayer& opponent, const TMove& line);

private:
  int32_t Width = -1, Height = -1;
  std::vector<TGridPoint> Seen;  // the opponent's remaining field as the counts know it
  std::vector<int32_t> Counts;   // by line index, where Known
  std::vector<uint8_t> Known;    // by line index: Counts holds the line's count

  void Forget(int32_t x, int32_t y);
};

}  // namespace vexa
