#include "players/CandidateIndex.h"

#include <algorithm>
#include <bit>

#include "board/Tables.h"
#include "players/Player.h"

namespace vexa {

void TCandidateIndex::Build(const TPlayer& player0, const TPlayer& player1) {
  const TField& field = player0.RemainingField;
  Width = field.Width;
  Height = field.Height;
  const int32_t lines = field.Count * 4;
  Words = (lines + 63) / 64;
  const TPlayer* players[2] = {&player0, &player1};
  for (int32_t p = 0; p < 2; ++p) {
    Scores[p].assign(size_t(lines), 0);
    Open[p].assign(size_t(Words), 0);
    Buckets[p].assign(size_t(Words) * (MaxScore + 1), 0);
    for (int32_t& n : InBucket[p]) n = 0;
  }
  for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
    const TNeighbourBlock& block = LineNeighbours[d];
    for (int32_t k = 0; k < block.Count; ++k)
      BlockOffsets[DirectionNumber(d)][k] =
          (block.Entries[k].DX + block.Entries[k].DY * Width) * 4 + DirectionNumber(block.Entries[k].Direction);
    for (int32_t k = 0; k < block.Count; ++k)
      WindowOffsets[DirectionNumber(d)][k] =
          (block.Entries[k].DX + block.Entries[k].DY * WindowSide) * 4 + DirectionNumber(block.Entries[k].Direction);
  }
  for (int32_t p = 0; p < 2; ++p) {
    const TField& remaining = players[p]->RemainingField;
    for (int32_t point = 0; point < remaining.Count; ++point) {
      const TGridPoint& g = remaining.Points[size_t(point)];
      const int32_t open = g.FreeLines & ~g.Lines;
      for (int32_t k = 0; k < 4; ++k)
        if (open & (1 << k)) SetOpen(p, point * 4 + k, true);
    }
  }
  // Only lines open now can be open again later, so only their scores are needed; the
  // changes keep every score up to date from here on.
  for (int32_t p = 0; p < 2; ++p) {
    for (int32_t i = 0; i < lines; ++i) {
      if (!IsOpen(p, i)) continue;
      const int32_t point = i / 4;
      Scores[p][size_t(i)] = CountOpenInBlock(p, point % Width, point / Width, 1 << (i % 4));
      PutInBucket(p, i, Scores[p][size_t(i)], true);
    }
  }
}

int32_t TCandidateIndex::CountOpenInBlock(int32_t player, int32_t x, int32_t y, int32_t direction) const {
  const int32_t opponent = player ^ 1;
  const TNeighbourBlock& block = LineNeighbours[direction];
  int32_t count = 0;
  // Every line of the block has its centre within two steps of the line's.
  if (x >= 2 && y >= 2 && x < Width - 2 && y < Height - 2) {
    const int32_t* offsets = BlockOffsets[DirectionNumber(direction)];
    const int32_t centre = (x + y * Width) * 4;  // the first line index of the centre point
    for (int32_t k = 0; k < block.Count; ++k) count += IsOpen(opponent, centre + offsets[k]);
    return count;
  }
  for (const TNeighbourEntry& e : block.Lines()) {
    const int32_t ex = x + e.DX, ey = y + e.DY;
    if (unsigned(ex) >= unsigned(Width) || unsigned(ey) >= unsigned(Height)) continue;
    count += IsOpen(opponent, (ex + ey * Width) * 4 + DirectionNumber(e.Direction));
  }
  return count;
}

void TCandidateIndex::Follow(const TPlayer& player0, const TPlayer& player1) {
  const TPlayer* players[2] = {&player0, &player1};
  const TField& field = player0.RemainingField;
  if (Words == 0 || field.Width != Width || field.Height != Height) {
    Build(player0, player1);
    return;
  }
  // A line closed when the index was built has no score kept, so it cannot simply reopen.
  for (int32_t p = 0; p < 2; ++p)
    for (int32_t point = 0; point < field.Count; ++point) {
      const TGridPoint& g = players[p]->RemainingField.Points[size_t(point)];
      if ((g.FreeLines & ~g.Lines) & ~OpenAt(p, point)) {
        Build(player0, player1);
        return;
      }
    }
  for (int32_t p = 0; p < 2; ++p)
    for (int32_t point = 0; point < field.Count; ++point) {
      const TGridPoint& g = players[p]->RemainingField.Points[size_t(point)];
      const int32_t closed = OpenAt(p, point) & ~(g.FreeLines & ~g.Lines);
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1)
        if (closed & d) Close(p, point % Width, point / Width, d, true);
    }
}

void TCandidateIndex::SetOpen(int32_t player, int32_t i, bool open) {
  const uint64_t bit = uint64_t(1) << (i & 63);
  if (open) Open[player][size_t(i >> 6)] |= bit;
  else Open[player][size_t(i >> 6)] &= ~bit;
}

void TCandidateIndex::PutInBucket(int32_t player, int32_t i, int32_t score, bool put) {
  uint64_t& word = Buckets[player][size_t(score) * size_t(Words) + size_t(i >> 6)];
  const uint64_t bit = uint64_t(1) << (i & 63);
  if (put) {
    word |= bit;
    ++InBucket[player][score];
  } else {
    word &= ~bit;
    --InBucket[player][score];
  }
}

// Moves the line from the bucket of its score to the bucket of the changed score, in one
// pass over its word of both buckets; a closed line is in no bucket and only keeps its score.
void TCandidateIndex::ChangeScore(int32_t player, int32_t i, int32_t delta) {
  int32_t& score = Scores[player][size_t(i)];
  if (IsOpen(player, i)) {
    uint64_t* column = Buckets[player].data() + (i >> 6);
    const uint64_t bit = uint64_t(1) << (i & 63);
    column[size_t(score) * size_t(Words)] &= ~bit;
    column[size_t(score + delta) * size_t(Words)] |= bit;
    --InBucket[player][score];
    ++InBucket[player][score + delta];
  }
  score += delta;
}

void TCandidateIndex::ChangeBlockScores(int32_t player, int32_t x, int32_t y, int32_t direction, int32_t delta) {
  const int32_t opponent = player ^ 1;
  const TNeighbourBlock& block = LineNeighbours[direction];
  // Away from the border every line of the block lies on the board, so the line indices
  // follow from the offsets alone; this is the hot path of every search node.
  if (x >= 2 && y >= 2 && x < Width - 2 && y < Height - 2) {
    const int32_t* offsets = BlockOffsets[DirectionNumber(direction)];
    const int32_t centre = (x + y * Width) * 4;
    for (int32_t k = 0; k < block.Count; ++k) ChangeScore(opponent, centre + offsets[k], delta);
    return;
  }
  for (const TNeighbourEntry& e : block.Lines()) {
    const int32_t ex = x + e.DX, ey = y + e.DY;
    if (unsigned(ex) >= unsigned(Width) || unsigned(ey) >= unsigned(Height)) continue;
    ChangeScore(opponent, (ex + ey * Width) * 4 + DirectionNumber(e.Direction), delta);
  }
}

void TCandidateIndex::CloseLine(int32_t player, int32_t i) {
  SetOpen(player, i, false);
  PutInBucket(player, i, Scores[player][size_t(i)], false);
}

void TCandidateIndex::Close(int32_t player, int32_t x, int32_t y, int32_t direction, bool opponentScores) {
  CloseLine(player, IndexOf(x, y, direction));
  if (opponentScores) ChangeBlockScores(player, x, y, direction, -1);
}

void TCandidateIndex::BeginBatch(int32_t x, int32_t y) {
  BatchX = x;
  BatchY = y;
  BatchChanged[0] = BatchChanged[1] = false;
  ReopenedCount = 0;
  BatchLow = BatchReach;
  BatchHigh = -BatchReach;
}

void TCandidateIndex::AddBlockDelta(int32_t player, int32_t x, int32_t y, int32_t direction, int32_t delta) {
  const int32_t opponent = player ^ 1;
  const int32_t* offsets = WindowOffsets[DirectionNumber(direction)];
  const int32_t centre = ((x - BatchX + WindowReach) + (y - BatchY + WindowReach) * WindowSide) * 4;
  int32_t* deltas = Delta[opponent];
  for (int32_t k = 0; k < LineNeighbours[direction].Count; ++k) deltas[centre + offsets[k]] += delta;
  BatchChanged[opponent] = true;
  BatchLow = std::min({BatchLow, x - BatchX, y - BatchY});
  BatchHigh = std::max({BatchHigh, x - BatchX, y - BatchY});
}

// A closed line leaves its bucket at once; its score then only follows.
void TCandidateIndex::CloseInBatch(int32_t player, int32_t x, int32_t y, int32_t direction, bool opponentScores) {
  CloseLine(player, IndexOf(x, y, direction));
  if (opponentScores) AddBlockDelta(player, x, y, direction, -1);
}

// A reopened line enters its bucket at the end, with its score as the batch leaves it.
void TCandidateIndex::ReopenInBatch(int32_t player, int32_t x, int32_t y, int32_t direction, bool opponentScores) {
  if (opponentScores) AddBlockDelta(player, x, y, direction, +1);
  Reopened[ReopenedCount++] = IndexOf(x, y, direction) * 2 + player;
}

void TCandidateIndex::EndBatch() {
  for (int32_t p = 0; p < 2; ++p) {
    if (!BatchChanged[p]) continue;
    int32_t* deltas = Delta[p];
    // Only the square around the changed lines' centres holds changes.
    const int32_t first = BatchLow - 2 + WindowReach, last = BatchHigh + 2 + WindowReach;
    for (int32_t r = first; r <= last; ++r) {
      const int32_t y = BatchY - WindowReach + r;
      for (int32_t c = first; c <= last; ++c) {
        const int32_t x = BatchX - WindowReach + c;
        int32_t* changes = deltas + (r * WindowSide + c) * 4;
        const bool onBoard = unsigned(x) < unsigned(Width) && unsigned(y) < unsigned(Height);
        for (int32_t k = 0; k < 4; ++k) {
          if (changes[k] == 0) continue;
          if (onBoard) ChangeScore(p, (x + y * Width) * 4 + k, changes[k]);
          changes[k] = 0;
        }
      }
    }
  }
  for (int32_t n = 0; n < ReopenedCount; ++n) {
    const int32_t player = Reopened[n] & 1, i = Reopened[n] >> 1;
    SetOpen(player, i, true);
    PutInBucket(player, i, Scores[player][size_t(i)], true);
  }
  ReopenedCount = 0;
}

void TCandidateIndex::TopCandidates(int32_t player, TCandidateList& list) const {
  list.Count = 0;
  for (int32_t score = MaxScore; score >= 0 && list.Count < SearchWidth; --score) {
    if (InBucket[player][score] == 0) continue;
    const uint64_t* words = &Buckets[player][size_t(score) * size_t(Words)];
    for (int32_t w = 0; w < Words && list.Count < SearchWidth; ++w) {
      for (uint64_t bits = words[w]; bits != 0 && list.Count < SearchWidth; bits &= bits - 1) {
        const int32_t i = w * 64 + std::countr_zero(bits);
        const int32_t point = i / 4;
        list.Items[list.Count++] = TCandidate{score, TMove{point % Width, point / Width, 1 << (i % 4), player}};
      }
    }
  }
}

}  // namespace vexa
