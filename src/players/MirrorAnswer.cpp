#include "players/MirrorAnswer.h"

#include <algorithm>

namespace vexa {

namespace {

enum : int32_t { Horizontal = 0, Vertical = 1, Rising = 2, Falling = 3 };  // direction numbers of TLineGeometry

// A line's number from its centre and direction number.
int32_t NumberOf(int32_t x, int32_t y, int32_t direction, int32_t width) { return ((y * width + x) << 2) | direction; }

int32_t Swapped(int32_t direction, int32_t a, int32_t b) {
  if (direction == a) return b;
  if (direction == b) return a;
  return direction;
}

}  // namespace

TMirrorAnswer::TMirrorAnswer(const TLineGeometry& geometry) : Geometry(geometry) {
  const int32_t width = geometry.Width(), height = geometry.Height();
  const int32_t count = geometry.Count();
  // Each map as where it takes a line's centre and direction; which way a diagonal
  // turns is not trusted to this table: a map that does not keep every conflict is
  // dropped (KeepsRules).
  struct TPointMap {
    int32_t (*Place)(int32_t x, int32_t y, int32_t width, int32_t height, bool wantX);
    int32_t (*Turn)(int32_t direction);
  };
  const TPointMap pointMaps[] = {
      {[](int32_t x, int32_t y, int32_t w, int32_t h, bool wantX) { return wantX ? w - 1 - x : h - 1 - y; },
       [](int32_t d) { return d; }},  // half turn
      {[](int32_t x, int32_t y, int32_t w, int32_t, bool wantX) { return wantX ? w - 1 - x : y; },
       [](int32_t d) { return Swapped(d, Rising, Falling); }},  // left and right swapped
      {[](int32_t x, int32_t y, int32_t, int32_t h, bool wantX) { return wantX ? x : h - 1 - y; },
       [](int32_t d) { return Swapped(d, Rising, Falling); }},  // top and bottom swapped
      {[](int32_t x, int32_t y, int32_t, int32_t, bool wantX) { return wantX ? y : x; },
       [](int32_t d) { return Swapped(d, Horizontal, Vertical); }},  // main diagonal
      {[](int32_t x, int32_t y, int32_t w, int32_t, bool wantX) { return wantX ? w - 1 - y : w - 1 - x; },
       [](int32_t d) { return Swapped(d, Horizontal, Vertical); }},  // other diagonal
  };
  const int32_t mapsOfShape = width == height ? 5 : 3;
  for (int32_t m = 0; m < mapsOfShape; ++m) {
    std::vector<int32_t> image(size_t(count), -1);
    for (int32_t line = 0; line < count; ++line) {
      const int32_t point = line >> 2;
      const int32_t x = point % width, y = point / width;
      const int32_t toX = pointMaps[m].Place(x, y, width, height, true);
      const int32_t toY = pointMaps[m].Place(x, y, width, height, false);
      image[size_t(line)] = NumberOf(toX, toY, pointMaps[m].Turn(line & 3), width);
    }
    AddIfRuleKeeping(std::move(image));
  }
}

void TMirrorAnswer::AddIfRuleKeeping(std::vector<int32_t> image) {
  if (!KeepsRules(image)) return;
  TMap map;
  map.Unanswerable.assign(image.size(), 0);
  for (int32_t line = 0; line < int32_t(image.size()); ++line) {
    const auto conflicts = Geometry.Conflicts(line);
    // Conflicts holds the line itself, so a line that is its own image is caught too.
    if (std::find(conflicts.begin(), conflicts.end(), image[size_t(line)]) != conflicts.end())
      map.Unanswerable[size_t(line)] = 1;
  }
  map.Image = std::move(image);
  Maps.push_back(std::move(map));
}

// The argument in the header needs a map that is its own inverse and takes what a line
// strikes for the opponent and for its own player onto what its image strikes.
bool TMirrorAnswer::KeepsRules(const std::vector<int32_t>& image) const {
  std::vector<int32_t> mapped, expected;
  auto imageOf = [&](int32_t line) { return line < 0 ? -1 : image[size_t(line)]; };
  for (int32_t line = 0; line < Geometry.Count(); ++line) {
    const int32_t to = image[size_t(line)];
    if (to < 0 || to >= Geometry.Count() || image[size_t(to)] != line) return false;
    mapped.clear();
    for (const int32_t other : Geometry.Conflicts(line)) mapped.push_back(imageOf(other));
    const auto conflicts = Geometry.Conflicts(to);
    expected.assign(conflicts.begin(), conflicts.end());
    std::sort(mapped.begin(), mapped.end());
    std::sort(expected.begin(), expected.end());
    if (mapped != expected) return false;
    const int32_t before = imageOf(Geometry.Before[size_t(line)]), after = imageOf(Geometry.After[size_t(line)]);
    const int32_t toBefore = Geometry.Before[size_t(to)], toAfter = Geometry.After[size_t(to)];
    if (!((before == toBefore && after == toAfter) || (before == toAfter && after == toBefore))) return false;
  }
  return true;
}

// Conditions (1) and (2) of the header, with the other player to move.
bool TMirrorAnswer::MirrorWins(const TLineBoard& board, const TMap& map, int32_t player) const {
  const int32_t other = player ^ 1;
  for (int32_t line = 0; line < Geometry.Count(); ++line)
    if (board.IsOpen(other, line) && Breaks(board, map, player, line)) return false;
  return true;
}

bool TMirrorAnswer::MoverLoses(const TLineBoard& board, int32_t mover) const {
  for (const TMap& map : Maps)
    if (MirrorWins(board, map, mover ^ 1)) return true;
  return false;
}

int32_t TMirrorAnswer::Find(TLineBoard& board, int32_t player) const {
  for (const TMap& map : Maps) {
    const int32_t line = FindFor(board, map, player);
    if (line >= 0) return line;
  }
  return -1;
}

// Which lines can be the answer: the other's open lines that break the conditions now
// must all be struck by it, so it is one of the lines conflicting with the first of them
// (and there can be no more of them than one line strikes). When none breaks them, the
// line has to keep them: its own lines and the two it overlaps leave our side, so their
// images must leave his, which a line does that is its own image or near it, or one
// whose image he has lost already. Each candidate is then checked in full.
int32_t TMirrorAnswer::FindFor(TLineBoard& board, const TMap& map, int32_t player) const {
  const int32_t other = player ^ 1;
  std::vector<int32_t> breaking;
  for (int32_t line = 0; line < Geometry.Count(); ++line) {
    if (!board.IsOpen(other, line) || !Breaks(board, map, player, line)) continue;
    breaking.push_back(line);
    if (int32_t(breaking.size()) > TLineBoard::MaxThreats) return -1;
  }
  std::vector<int32_t> candidates;
  if (!breaking.empty()) {
    for (const int32_t line : Geometry.Conflicts(breaking.front()))
      if (board.IsOpen(player, line)) candidates.push_back(line);
  } else {
    constexpr size_t MostKeeping = 64;
    for (int32_t line = 0; line < Geometry.Count() && candidates.size() < MostKeeping; ++line) {
      if (!board.IsOpen(player, line)) continue;
      const int32_t to = map.Image[size_t(line)];
      if (map.Unanswerable[size_t(line)] || !board.IsOpen(other, to)) candidates.push_back(line);
    }
  }
  for (const int32_t line : candidates) {
    board.Play(player, line);
    const bool wins = MirrorWins(board, map, player);
    board.Undo();
    if (wins) return line;
  }
  return -1;
}

}  // namespace vexa
