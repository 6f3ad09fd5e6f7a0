#pragma once
// Strength 1's rating (TerritoryGain) of every open line of a player, without trying
// each line on the field. It notes which lines of either player the field accepts and how
// many of them run through each grid point. A tried line changes only the lines of its
// block: the opponent loses every one of them (they touch or cross it), the player only
// the line itself and the two of its direction that would overlap it. Whether a point
// can still be claimed afterwards is then a count.
//
// The rater follows one game from choice to choice: a move changes the field only near
// its line, so only the notes and ratings near the grid points that changed are made
// again, and a choice in the middle of a game rates a few hundred lines, not all.

#include <cstdint>
#include <vector>

#include "board/Fields.h"

namespace vexa {

class TPlayer;

class TTerritoryRater {
public:
  // Rates the lines of the player with this index.
  explicit TTerritoryRater(int32_t player) : Player(player) {}

  // Brings the notes up to date with the field as it stands. The first call, and a call
  // with a field of another size, survey every line; later calls find the grid points
  // that changed since the call before and look again only at what those can affect.
  // The field is only tested, never changed.
  void Follow(TField& field);

  // TerritoryGain of the rated player's line: the points of the 7 x 7 block that only
  // the player can claim after it, less those only the opponent can. The field must be
  // the one of the last Follow, unchanged since. A line the field refuses is rated by
  // the rule itself.
  int32_t Gain(const TPlayer& rated, TField& field, const TMove& line);

private:
  int32_t Player;
  int32_t Width = -1, Height = -1;
  std::vector<TGridPoint> Seen;     // the field as the notes know it
  std::vector<uint8_t> Passes[2];   // by player and line index: the field accepts the line
  std::vector<int32_t> Through[2];  // by player and point: accepted lines through it
  std::vector<int32_t> Gains;       // by line index, where Known
  std::vector<uint8_t> Known;       // by line index: Gains holds the line's rating
  std::vector<uint8_t> Stale;       // by point: the lines centred here need a new test

  // The lines of one direction's block as a rating walks them: where each lies from the
  // rated line in line indices, and its three points in the rating's 7 x 7 block.
  struct TBlockLine {
    int32_t DX, DY, Direction, IndexOffset;
    int32_t Cells[3];
  };
  struct TBlockShape {
    int32_t Count = 0;
    TBlockLine Lines[36];
    int32_t OwnCells[3];
  };
  TBlockShape Shapes[9];  // by direction bit, as the neighbour table

  void SurveyAll(TField& field);
  void MakeShapes();
  // Tests one line again and moves its share of Through when the answer changed; true then.
  bool Retest(TField& field, int32_t player, int32_t x, int32_t y, int32_t direction);
  // Marks the points within reach of (x, y), clipped to the field, in the given map.
  void MarkAround(std::vector<uint8_t>& map, int32_t x, int32_t y, int32_t reach, int32_t perPoint, uint8_t value);
  int32_t Rate(const TField& field, const TMove& line) const;
  // Adds the three points of each of the player's accepted lines among the first count
  // lines of the shape to lost.
  void CountLost(int32_t player, const TMove& line, const TBlockShape& shape, int32_t count, uint8_t* lost) const;

  int32_t IndexOf(int32_t x, int32_t y, int32_t direction) const;
  bool Accepted(int32_t player, int32_t x, int32_t y, int32_t direction) const;
};

}  // namespace vexa
