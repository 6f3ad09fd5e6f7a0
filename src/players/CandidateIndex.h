#pragma once
// The candidate scores of one look-ahead, kept up to date as its lines are drawn and
// taken back, so that a node finds its five best candidates without rating every open
// line. A line's score is the number of the opponent's open lines in its block (the
// lines that touch or cross it); drawing a line closes a few dozen lines, and each
// closed line changes the scores of the lines in its own block only.

#include <cstdint>
#include <vector>

#include "board/Fields.h"

namespace vexa {

class TPlayer;
struct TCandidateList;

class TCandidateIndex {
public:
  // Reads both players' open lines from their remaining fields.
  void Build(const TPlayer& player0, const TPlayer& player1);
  // Brings the index up to date with both players' open lines as they stand. Lines
  // closed since the last call are closed here as a search closes them; when a line is
  // open again (a step back in the history) or the board is another, it builds anew.
  void Follow(const TPlayer& player0, const TPlayer& player1);

  // How many of the opponent's open lines the player's line would strike: the opponent's
  // RegisterMove in test mode.
  int32_t Score(const TMove& line) const { return Scores[line.Player][IndexOf(line)]; }

  // The up to five open lines of the player with the highest scores, best first, among
  // equal scores in enumeration order: what TPlayer::TopCandidates lists.
  void TopCandidates(int32_t player, TCandidateList& list) const;

  // A line of the player at (x, y) in the direction was closed. The opponent's scores
  // follow unless the caller will not read them until the line is open again.
  void Close(int32_t player, int32_t x, int32_t y, int32_t direction, bool opponentScores);

  // The same for all the lines one drawn line closes or opens again, whose centres lie
  // at most BatchReach points from (x, y) in each direction: Begin, then one call per
  // line, then End. A line changes many scores that its neighbours change too; a batch
  // adds the changes up first and moves each changed score between buckets only once.
  // The index ends as closing or reopening the lines one at a time would leave it, in
  // any order of the lines.
  static constexpr int32_t BatchReach = 3;
  void BeginBatch(int32_t x, int32_t y);
  void CloseInBatch(int32_t player, int32_t x, int32_t y, int32_t direction, bool opponentScores);
  void ReopenInBatch(int32_t player, int32_t x, int32_t y, int32_t direction, bool opponentScores);
  void EndBatch();

private:
  // Highest score: a diagonal's block holds 36 lines.
  static constexpr int32_t MaxScore = 36;

  int32_t Width = 0, Height = 0, Words = 0;
  // By player and line index (point index * 4 + direction number, the enumeration order).
  std::vector<int32_t> Scores[2];
  std::vector<uint64_t> Open[2];
  // By player: one bit set per score of the open lines with that score.
  std::vector<uint64_t> Buckets[2];
  int32_t InBucket[2][MaxScore + 1] = {};
  // By direction number: where the lines of a block lie from the line, in line indices.
  int32_t BlockOffsets[4][MaxScore] = {};

  // The summed score changes of a batch, by player, over the points around its centre
  // (a closed line's block reaches two points further), four lines a point; all zero
  // outside a batch.
  static constexpr int32_t WindowReach = BatchReach + 2;
  static constexpr int32_t WindowSide = 2 * WindowReach + 1;
  int32_t BatchX = 0, BatchY = 0;
  bool BatchChanged[2] = {};
  int32_t BatchLow = 0, BatchHigh = 0;  // the least and greatest offset of a changed line's centre, either axis
  int32_t Reopened[3 * MaxScore];
  int32_t ReopenedCount = 0;
  int32_t Delta[2][WindowSide * WindowSide * 4] = {};
  // By direction number: where the lines of a block lie from the line, in window indices.
  int32_t WindowOffsets[4][MaxScore] = {};

  int32_t IndexOf(int32_t x, int32_t y, int32_t direction) const {
    return (x + y * Width) * 4 + DirectionNumber(direction);
  }
  int32_t IndexOf(const TMove& line) const { return IndexOf(line.X, line.Y, line.Direction); }
  static int32_t DirectionNumber(int32_t direction) {
    return direction == dirHorizontal ? 0 : direction == dirVertical ? 1 : direction == dirRising ? 2 : 3;
  }
  // The open directions of a point as the index knows them, one bit each.
  int32_t OpenAt(int32_t player, int32_t point) const {
    return int32_t((Open[player][size_t(point >> 4)] >> ((point * 4) & 63)) & 15);
  }
  bool IsOpen(int32_t player, int32_t i) const { return (Open[player][size_t(i >> 6)] >> (i & 63)) & 1; }
  void SetOpen(int32_t player, int32_t i, bool open);
  void PutInBucket(int32_t player, int32_t i, int32_t score, bool put);
  // Marks the player's line i closed and takes it out of its bucket; its score stays.
  void CloseLine(int32_t player, int32_t i);
  // How many of the opponent's open lines lie in the block of the player's line: the
  // opponent's RegisterMove in test mode, read from the open bits.
  int32_t CountOpenInBlock(int32_t player, int32_t x, int32_t y, int32_t direction) const;
  // Adds delta to the score of the player's line i, keeping its bucket right.
  void ChangeScore(int32_t player, int32_t i, int32_t delta);
  // Adds delta to the scores of the opponent's lines in the block of the player's line.
  void ChangeBlockScores(int32_t player, int32_t x, int32_t y, int32_t direction, int32_t delta);
  // Adds delta to the batch's summed changes of the opponent's lines in the block.
  void AddBlockDelta(int32_t player, int32_t x, int32_t y, int32_t direction, int32_t delta);
};

}  // namespace vexa
