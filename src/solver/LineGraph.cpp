#include "solver/LineGraph.h"

#include <map>
#include <numeric>

#include "board/RasterField.h"
#include "solver/LineTables.h"

namespace vexa {

namespace {

// The most lines of one player that he can draw one after another bound the moves he can
// make among them whatever the other does (being struck only takes lines away). His
// lines strike only their neighbours along a row, so they fall into paths, and a path of
// k lines holds (k + 1) / 2 that strike none of each other; any other shape counts each
// of its lines, which still bounds it.
int32_t MostMovesAlongRows(const TLineGraph& graph, const std::vector<int32_t>& lines, int32_t side,
                           std::vector<uint8_t>& scratch) {
  constexpr uint8_t Listed = 1, Seen = 2;
  for (int32_t line : lines) scratch[size_t(line)] = Listed;
  int32_t most = 0;
  std::vector<int32_t> part;
  for (int32_t start : lines) {
    if (scratch[size_t(start)] & Seen) continue;
    part.assign(1, start);
    scratch[size_t(start)] |= Seen;
    bool path = true;
    int64_t ends = 0;  // each strike between two lines of the part, from both of them
    for (size_t i = 0; i < part.size(); ++i) {
      int32_t neighbours = 0;
      for (int32_t struck : graph.Own[size_t(part[i])]) {
        if (struck == part[i] || !(scratch[size_t(struck)] & Listed) || !graph.Open[side][size_t(struck)]) continue;
        ++neighbours;
        if (scratch[size_t(struck)] & Seen) continue;
        scratch[size_t(struck)] |= Seen;
        part.push_back(struck);
      }
      path = path && neighbours <= 2;
      ends += neighbours;
    }
    path = path && ends == 2 * (int64_t(part.size()) - 1);
    most += path ? (int32_t(part.size()) + 1) / 2 : int32_t(part.size());
  }
  for (int32_t line : lines) scratch[size_t(line)] = 0;
  return most;
}

}  // namespace

TLineGraph::TLineGraph(const TRaster& raster, const TField& mover, const TField& other) {
  std::vector<int32_t> numberAt(size_t(4 * mover.Count), -1);
  for (int32_t y = 0; y < mover.Height; ++y)
    for (int32_t x = 0; x < mover.Width; ++x)
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1) {
        const bool open[2] = {IsOpenIn(mover, x, y, d), IsOpenIn(other, x, y, d)};
        if (!open[0] && !open[1]) continue;
        numberAt[size_t(4 * (x + y * mover.Width) + DirectionSlot(d))] = int32_t(Lines.size());
        Lines.push_back(TMove{x, y, d, 0});
        for (int32_t side = 0; side < 2; ++side) Open[side].push_back(open[side]);
      }
  Own.resize(Lines.size());
  Other.resize(Lines.size());
  ForEachStruckLine(raster, Lines, numberAt, [&](size_t line, int32_t side, int32_t struck) {
    (side == 0 ? Own : Other)[line].push_back(struck);
  });
}

// Say Left can make at most a moves in the region G and Right at most b. Then -b ≤ G ≤ a:
// in G - a with Left to move, Right answers each of Left's moves, at most a, in -a, so
// Left runs out first and loses (G ≤ a); the same with the roles turned gives -b ≤ G.
TValueBounds ValueBoundsOf(const TLineGraph& graph, const std::vector<int32_t>& items, std::vector<uint8_t>& scratch) {
  std::vector<int32_t> lines[2];
  for (int32_t item : items) lines[item & 1].push_back(item >> 1);
  return TValueBounds{-MostMovesAlongRows(graph, lines[1], 1, scratch),
                      MostMovesAlongRows(graph, lines[0], 0, scratch)};
}

std::vector<std::vector<int32_t>> RegionsOf(const TLineGraph& graph) {
  const int32_t items = 2 * int32_t(graph.Lines.size());
  std::vector<int32_t> parent(static_cast<size_t>(items));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int32_t item) {
    while (parent[size_t(item)] != item) item = parent[size_t(item)] = parent[size_t(parent[size_t(item)])];
    return item;
  };
  auto join = [&](int32_t a, int32_t b) { parent[size_t(root(a))] = root(b); };
  for (int32_t line = 0; line < int32_t(graph.Lines.size()); ++line)
    for (int32_t side = 0; side < 2; ++side) {
      if (!graph.Open[side][size_t(line)]) continue;
      for (int32_t struck : graph.Own[size_t(line)])
        if (graph.Open[side][size_t(struck)]) join(2 * line + side, 2 * struck + side);
      for (int32_t struck : graph.Other[size_t(line)])
        if (graph.Open[1 - side][size_t(struck)]) join(2 * line + side, 2 * struck + 1 - side);
    }
  std::map<int32_t, std::vector<int32_t>> byRoot;
  for (int32_t item = 0; item < items; ++item)
    if (graph.Open[item & 1][size_t(item >> 1)]) byRoot[root(item)].push_back(item);
  std::vector<std::vector<int32_t>> regions;
  for (auto& [unused, members] : byRoot) regions.push_back(std::move(members));
  return regions;
}

}  // namespace vexa
