/*
 * Numbers the lines of a field, works out which lines conflict, and keeps both players' open
 * lines, threat counts, buckets and run totals in step while a search draws and takes back lines.
 * Load counts everything from scratch; after that Play and Undo change the counts only through
 * Close and Reopen, which have to mirror each other step by step. Close logs each closed line, and
 * Undo reads that log backwards. The queries at the end read the buckets and flags and change
 * nothing on the board.
 */
#include "players/LineBoard.h"

#include <algorithm>

#include "board/Tables.h"
#include "players/Player.h"

namespace vexa {

namespace {

// Indexed by direction number, so its order has to stay the inverse of DirectionNumber: Line reads
// it where Number writes the two low bits.
constexpr int32_t Directions[4] = {dirHorizontal, dirVertical, dirRising, dirFalling};

int32_t DirectionNumber(int32_t direction) {
  switch (direction) {
    case dirHorizontal: return 0;
    case dirVertical: return 1;
    case dirRising: return 2;
    default: return 3;
  }
}

// Zero gives 0, so an empty side of a run adds nothing; runs of 3 and 4 both give 2.
int32_t HalfUp(int32_t n) { return (n + 1) / 2; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Geometry

TLineGeometry::TLineGeometry(int32_t width, int32_t height) : FieldWidth(width), FieldHeight(height) {
  const int32_t count = 4 * width * height;
  Before.assign(size_t(count), -1);
  After.assign(size_t(count), -1);
  ConflictStart.reserve(size_t(count) + 1);
  ConflictList.reserve(size_t(count) * 24);
  auto inside = [&](const TMove& m) { return m.X >= 0 && m.Y >= 0 && m.X < width && m.Y < height; };
  for (int32_t number = 0; number < count; ++number) {
    // Start of this line's slice of ConflictList; the slice ends where the next one starts, so one
    // more entry is pushed after the loop for the last line.
    ConflictStart.push_back(int32_t(ConflictList.size()));
    const TMove line = Line(number, 0);
    const TNeighbourBlock& block = LineNeighbours[line.Direction];
    TMove other;
    for (const TNeighbourEntry& entry : block.Lines()) {
      OffsetMove(line, entry, other);
      if (inside(other) && LinesConflict(line, other)) ConflictList.push_back(Number(other));
    }
    // Relies on the order of the neighbour table: entries 1 and 2 have to be the two overlapping
    // lines of the same direction.
    for (int i = 1; i <= 2; ++i) {
      OffsetMove(line, block.Entries[i], other);
      if (inside(other)) (i == 1 ? Before : After)[size_t(number)] = Number(other);
    }
  }
  ConflictStart.push_back(int32_t(ConflictList.size()));
}

int32_t TLineGeometry::Number(const TMove& line) const {
  // With width 10, the rising line at (3, 2) is point 23 and number 23 * 4 + 2 = 94; Line takes 94
  // apart again into point 23, x 3, y 2 and direction 2.
  return ((line.Y * FieldWidth + line.X) << 2) | DirectionNumber(line.Direction);
}

TMove TLineGeometry::Line(int32_t number, int32_t player) const {
  const int32_t point = number >> 2;
  return TMove{point % FieldWidth, point / FieldWidth, Directions[number & 3], player};
}

// ---------------------------------------------------------------------------------------
// Loading

void TLineBoard::Load(const TLineGeometry& geometry, const TPlayer& player0, const TPlayer& player1) {
  Geometry = &geometry;
  const size_t count = size_t(geometry.Count());
  const TPlayer* players[2] = {&player0, &player1};
  for (int32_t p = 0; p < 2; ++p) {
    States[p].assign(count, TLineState{});
    BucketHead[p].fill(-1);
    OpenCount[p] = ReserveCount[p] = SureCount[p] = 0;
    TMove cursor{0, 0, dirHorizontal, p};
    while (NextMove(players[p]->RemainingField, cursor)) {
      States[p][size_t(geometry.Number(cursor))].Open = 1;
      ++OpenCount[p];
    }
  }
  // Needs the open flags of both players, hence a pass of its own. Closed lines get a count too,
  // because it has to be right if they are reopened.
  for (int32_t p = 0; p < 2; ++p)
    for (int32_t line = 0; line < int32_t(count); ++line) {
      int16_t threats = 0;
      for (const int32_t other : geometry.Conflicts(line)) threats += States[p ^ 1][size_t(other)].Open;
      States[p][size_t(line)].Threats = threats;
    }
  // RunFrom looks at neighbouring lines, so all threat counts have to be final before the first
  // run is measured.
  for (int32_t p = 0; p < 2; ++p)
    for (int32_t line = 0; line < int32_t(count); ++line) {
      if (!IsOpen(p, line)) continue;
      if (States[p][size_t(line)].Threats > 0) {
        Link(p, line);
        continue;
      }
      ++ReserveCount[p];
      // Each run counted once, from its first reserve.
      const int32_t before = geometry.Before[size_t(line)];
      if (before < 0 || !IsReserve(p, before)) SureCount[p] += HalfUp(1 + RunFrom(p, line, geometry.After));
    }
  Closed.clear();
  Closed.reserve(4096);
  PlayStarts.clear();
  PlayStarts.reserve(256);
}

// ---------------------------------------------------------------------------------------
// Buckets and runs

void TLineBoard::Link(int32_t player, int32_t line) {
  std::vector<TLineState>& states = States[player];
  TLineState& state = states[size_t(line)];
  // The bucket follows from the current threat count, so the count has to be set before linking
  // and must not change while the line is linked.
  int32_t& head = BucketHead[player][size_t(state.Threats)];
  state.Next = head;
  state.Prev = -1;
  if (head >= 0) states[size_t(head)].Prev = line;
  head = line;
}

void TLineBoard::Unlink(int32_t player, int32_t line) {
  std::vector<TLineState>& states = States[player];
  const TLineState& state = states[size_t(line)];
  // Without a predecessor the line is the head of its bucket, which is found by the threat count
  // it was linked with.
  if (state.Prev >= 0) states[size_t(state.Prev)].Next = state.Next;
  else BucketHead[player][size_t(state.Threats)] = state.Next;
  if (state.Next >= 0) states[size_t(state.Next)].Prev = state.Prev;
}

int32_t TLineBoard::RunFrom(int32_t player, int32_t line, const std::vector<int32_t>& step) const {
  int32_t length = 0;
  // The starting line itself is not tested or counted, so callers may ask before or after changing
  // its state.
  for (int32_t at = step[size_t(line)]; at >= 0 && IsReserve(player, at); at = step[size_t(at)]) ++length;
  return length;
}

// The sure moves are a sum over runs, so a reserve joining or leaving changes only the
// run it belongs to: the runs on either side merge or split around it.
void TLineBoard::ReserveChanged(int32_t player, int32_t line, bool joins) {
  const int32_t before = RunFrom(player, line, Geometry->Before);
  const int32_t after = RunFrom(player, line, Geometry->After);
  // Joining between runs of 2 and 2 gives 3 - 1 - 1 = 1 more sure move; between runs of 1 and 1 it
  // gives 2 - 1 - 1 = 0.
  const int32_t delta = HalfUp(before + 1 + after) - HalfUp(before) - HalfUp(after);
  SureCount[player] += joins ? delta : -delta;
}

// ---------------------------------------------------------------------------------------
// Drawing and taking back

// Closes an open line of the player; the opponent's lines in conflict with it lose a
// threat, and those left without any become reserves.
void TLineBoard::Close(int32_t player, int32_t line) {
  if (States[player][size_t(line)].Threats > 0) {
    Unlink(player, line);
  } else {
    --ReserveCount[player];
    ReserveChanged(player, line, false);
  }
  States[player][size_t(line)].Open = 0;
  --OpenCount[player];
  const int32_t other = player ^ 1;
  for (const int32_t conflict : Geometry->Conflicts(line)) {
    const bool open = IsOpen(other, conflict);
    // An open line in conflict still counts the line being closed, so it has at least one threat
    // and is in a bucket; it must leave before its count drops.
    if (open) Unlink(other, conflict);
    // Closed lines are counted down as well, so that their count is right when Reopen puts them
    // back.
    const int16_t threats = --States[other][size_t(conflict)].Threats;
    if (!open) continue;
    if (threats > 0) {
      Link(other, conflict);
    } else {
      ++ReserveCount[other];
      ReserveChanged(other, conflict, true);
    }
  }
  Closed.push_back(line * 2 + player);
}

// Exactly undoes Close, in reverse order.
void TLineBoard::Reopen(int32_t player, int32_t line) {
  const int32_t other = player ^ 1;
  const std::span<const int32_t> conflicts = Geometry->Conflicts(line);
  for (auto it = conflicts.rbegin(); it != conflicts.rend(); ++it) {
    const int32_t conflict = *it;
    const bool open = IsOpen(other, conflict);
    if (open) {
      // The count before the increase tells where the line is now: in a bucket, or among the
      // reserves, which it leaves as its count goes from 0 to 1.
      if (States[other][size_t(conflict)].Threats > 0) {
        Unlink(other, conflict);
      } else {
        ReserveChanged(other, conflict, false);
        --ReserveCount[other];
      }
    }
    ++States[other][size_t(conflict)].Threats;
    if (open) Link(other, conflict);
  }
  States[player][size_t(line)].Open = 1;
  ++OpenCount[player];
  // The count was kept up while the line was closed, so it decides directly between bucket and
  // run.
  if (States[player][size_t(line)].Threats > 0) {
    Link(player, line);
  } else {
    ++ReserveCount[player];
    ReserveChanged(player, line, true);
  }
}

void TLineBoard::Play(int32_t player, int32_t line) {
  // Marks where this move's entries begin in Closed, since the number of lines a move closes
  // varies.
  PlayStarts.push_back(int32_t(Closed.size()));
  const int32_t own[3] = {line, Geometry->Before[size_t(line)], Geometry->After[size_t(line)]};
  for (const int32_t struck : own)
    if (struck >= 0 && IsOpen(player, struck)) Close(player, struck);
  const int32_t other = player ^ 1;
  for (const int32_t struck : Geometry->Conflicts(line))
    if (IsOpen(other, struck)) Close(other, struck);
}

void TLineBoard::Undo() {
  // Needs a Play that has not been taken back yet. If Closed held 7 entries before the move and 12
  // after it, the last five are reopened, newest first.
  const size_t start = size_t(PlayStarts.back());
  PlayStarts.pop_back();
  while (Closed.size() > start) {
    const int32_t entry = Closed.back();
    Closed.pop_back();
    Reopen(entry & 1, entry >> 1);
  }
}

int32_t TLineBoard::Contested(int32_t player, std::span<int32_t> out) const {
  int32_t written = 0;
  // Reserves are never linked, so bucket 0 stays empty and the loop stops at 1. Lines of equal
  // count come latest linked first, so their order depends on the moves played and undone.
  for (int32_t threats = MaxThreats; threats >= 1 && written < int32_t(out.size()); --threats)
    for (int32_t line = BucketHead[player][size_t(threats)]; line >= 0 && written < int32_t(out.size());
         line = States[player][size_t(line)].Next)
      out[size_t(written++)] = line;
  return written;
}

bool TLineBoard::IsContested(int32_t player, int32_t line) const {
  // Accepts -1, so Before and After can be passed without a check.
  return line >= 0 && States[player][size_t(line)].Open && States[player][size_t(line)].Threats > 0;
}

int32_t TLineBoard::GroupSize(int32_t start, std::vector<uint8_t>& seen) const {
  std::vector<int32_t> pending{start};
  seen[size_t(start)] = 1;
  const auto reach = [&](int32_t line) {
    if (seen[size_t(line)]) return;
    // Marked when pushed, not when popped, so a line reached from several sides is counted once.
    seen[size_t(line)] = 1;
    pending.push_back(line);
  };
  int32_t size = 0;
  while (!pending.empty()) {
    const int32_t line = pending.back();
    pending.pop_back();
    ++size;
    for (int32_t player = 0; player < 2; ++player) {
      // A line contested for both players is followed from both sides but adds only one to the
      // size.
      if (!IsContested(player, line)) continue;
      for (const int32_t other : Geometry->Conflicts(line))
        if (IsContested(player ^ 1, other)) reach(other);
      for (const int32_t own : {Geometry->Before[size_t(line)], Geometry->After[size_t(line)]})
        if (IsContested(player, own)) reach(own);
    }
  }
  return size;
}

int32_t TLineBoard::LargestContestedGroup() const {
  // Shared by all the GroupSize calls, so each group is walked once, from its lowest line.
  std::vector<uint8_t> seen(size_t(Geometry->Count()), 0);
  int32_t largest = 0;
  for (int32_t line = 0; line < Geometry->Count(); ++line)
    if (!seen[size_t(line)] && (IsContested(0, line) || IsContested(1, line)))
      largest = std::max(largest, GroupSize(line, seen));
  return largest;
}

int32_t TLineBoard::RunStart(int32_t player) const {
  for (int32_t line = 0; line < Geometry->Count(); ++line) {
    if (!IsReserve(player, line)) continue;
    const int32_t before = Geometry->Before[size_t(line)];
    // Only the start of a run will do: drawing it strikes itself and the next reserve, so a run of
    // 5 leaves 3 and the sure moves go from 3 to 2. The middle of a run of 3 would strike all
    // three and cost two.
    if (before < 0 || !IsReserve(player, before)) return line;
  }
  return -1;
}

}  // namespace vexa
