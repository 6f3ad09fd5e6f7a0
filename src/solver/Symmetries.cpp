#include "solver/Symmetries.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <random>

#include "board/RasterField.h"
#include "board/Tables.h"
#include "players/Player.h"

namespace vexa {

// Which maps are used. The candidates are the eight turns and mirror images of the
// smallest rectangle holding every point of the solve's lines (the four that swap rows
// and columns only when it is square). A candidate is kept only when it takes every line
// of the solve to a line of the solve, one to one, and what the image of a line strikes
// is the image of what the line strikes, for both players. Then it carries every position
// and every move to an image position and move with the same consequences, so by
// induction over the game every image of a position has the same outcome, and the table
// may store one image for all of them. The check is on the lines and strikes themselves,
// so holes, edge masks and lines already gone for both players are all taken into account:
// a map is found only when the board's remaining lines really have that symmetry.

namespace {

struct TPoint {
  int32_t X, Y;
};

struct TBox {
  int32_t Left = INT32_MAX, Top = INT32_MAX, Right = INT32_MIN, Bottom = INT32_MIN;
};

TPoint EndPoint(const TMove& line, int index) {
  const TNeighbourEntry& e = LineNeighbours[line.Direction].Entries[index];
  return TPoint{line.X + e.DX, line.Y + e.DY};
}

// Widens the box to hold both end points of the line.
void AddLine(TBox& box, const TMove& line) {
  for (int e = 1; e <= 2; ++e) {
    const TPoint p = EndPoint(line, e);
    box.Left = std::min(box.Left, p.X);
    box.Right = std::max(box.Right, p.X);
    box.Top = std::min(box.Top, p.Y);
    box.Bottom = std::max(box.Bottom, p.Y);
  }
}

TBox BoxOf(const TLineTables& tables) {
  TBox box;
  for (int32_t i = 0; i < tables.Count(); ++i) AddLine(box, tables.Line(i));
  return box;
}

// Map k of the box: bit 4 swaps rows and columns, bit 1 mirrors left and right, bit 2 top
// and bottom.
TPoint MapPoint(int32_t k, const TBox& box, TPoint p) {
  int32_t u = p.X - box.Left, v = p.Y - box.Top;
  if (k & 4) std::swap(u, v);
  if (k & 1) u = (box.Right - box.Left) - u;
  if (k & 2) v = (box.Bottom - box.Top) - v;
  return TPoint{u + box.Left, v + box.Top};
}

int32_t DirectionOfStep(int32_t dx, int32_t dy) {
  if (dy == 0) return dirHorizontal;
  if (dx == 0) return dirVertical;
  return dx == dy ? dirFalling : dirRising;
}

TMove MapLine(int32_t k, const TBox& box, const TMove& line) {
  const TPoint centre = MapPoint(k, box, TPoint{line.X, line.Y});
  const TPoint end = MapPoint(k, box, EndPoint(line, 1));
  return TMove{centre.X, centre.Y, DirectionOfStep(end.X - centre.X, end.Y - centre.Y), line.Player};
}

// The image of every line under map k of the box: its number, or -1 where the image is
// not one of the solve's lines.
std::vector<int32_t> ImagesOfLines(int32_t k, const TBox& box, const TLineTables& tables) {
  std::vector<int32_t> map(size_t(tables.Count()));
  for (int32_t i = 0; i < tables.Count(); ++i) map[size_t(i)] = tables.NumberOf(MapLine(k, box, tables.Line(i)));
  return map;
}

// Whether the map takes every line to one of the solve's lines, no two to the same.
bool OneToOne(const std::vector<int32_t>& map) {
  std::vector<bool> hit(map.size(), false);
  for (int32_t j : map) {
    if (j < 0 || hit[size_t(j)]) return false;
    hit[size_t(j)] = true;
  }
  return true;
}

// Whether the map, where it maps a line (not -1), takes its image back to it.
bool OwnInverse(const std::vector<int32_t>& map) {
  for (size_t i = 0; i < map.size(); ++i)
    if (map[i] >= 0 && map[size_t(map[i])] != int32_t(i)) return false;
  return true;
}

bool Identity(const std::vector<int32_t>& map) {
  for (size_t i = 0; i < map.size(); ++i)
    if (map[i] != int32_t(i)) return false;
  return true;
}

// The smallest rectangle holding every point of the lines open on the empty board: those
// of a fresh player, whose open lines are every line the board has.
TBox BoxOfBoard(const TRaster& raster) {
  const TPlayer fresh(0, raster, "", true, 0);
  const TField& open = fresh.RemainingField;
  TBox box;
  for (int32_t y = 0; y < open.Height; ++y)
    for (int32_t x = 0; x < open.Width; ++x)
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1)
        if (open.Points[size_t(x + y * open.Width)].FreeLines & d) AddLine(box, TMove{x, y, d, 0});
  return box;
}

// Whether the map keeps, among the lines it maps (-1 for a line it does not), what each
// line strikes. The lines it maps are mapped onto each other: a whole map is one to one,
// a partial one (BoardMirrorMaps) its own inverse.
bool KeepsStrikes(const std::vector<int32_t>& map, const TLineTables& tables) {
  // Enough to check that each mapped line j = map(i) strikes the images of the mapped
  // lines that i strikes: the map is one to one on the mapped lines, so summed over all
  // of them the counts of the two sides are the same, and an image set contained in a set
  // no larger is all of it.
  auto keeps = [&](const uint64_t* struckByI, const uint64_t* struckByJ) {
    for (int32_t w = 0; w < tables.Words(); ++w)
      for (uint64_t bits = struckByI[w]; bits; bits &= bits - 1) {
        const int32_t image = map[size_t(64 * w + std::countr_zero(bits))];
        if (image >= 0 && !TLineTables::Holds(struckByJ, image)) return false;
      }
    return true;
  };
  for (int32_t i = 0; i < tables.Count(); ++i) {
    const int32_t j = map[size_t(i)];
    if (j < 0) continue;
    if (!keeps(tables.OwnStruck(i), tables.OwnStruck(j))) return false;
    if (!keeps(tables.OtherStruck(i), tables.OtherStruck(j))) return false;
  }
  return true;
}

}  // namespace

std::vector<std::vector<int32_t>> BoardMirrorMaps(const TLineTables& tables, const TRaster& raster) {
  std::vector<std::vector<int32_t>> maps;
  const TBox box = BoxOfBoard(raster);
  if (tables.Count() == 0 || box.Left > box.Right) return maps;
  const bool square = box.Right - box.Left == box.Bottom - box.Top;
  // Of the eight, those that are their own inverse besides the identity: the two mirror
  // images and the half turn, and on a square the two mirror images on its diagonals.
  for (int32_t k : {1, 2, 3, 4, 7}) {
    if ((k & 4) && !square) continue;
    std::vector<int32_t> map = ImagesOfLines(k, box, tables);
    if (OwnInverse(map) && KeepsStrikes(map, tables)) maps.push_back(std::move(map));
  }
  return maps;
}

TSymmetries::TSymmetries(const TLineTables& tables) {
  FindMaps(tables);
  MakeKeys();
}

void TSymmetries::FindMaps(const TLineTables& tables) {
  if (tables.Count() == 0) {
    Maps.emplace_back();  // the identity of no lines
    return;
  }
  const TBox box = BoxOf(tables);
  const bool square = box.Right - box.Left == box.Bottom - box.Top;
  for (int32_t k = 0; k < 8; ++k) {
    if ((k & 4) && !square) continue;
    std::vector<int32_t> map = ImagesOfLines(k, box, tables);
    if (OneToOne(map) && KeepsStrikes(map, tables)) Maps.push_back(std::move(map));
  }
}

std::vector<std::vector<int32_t>> TSymmetries::MirrorMaps() const {
  std::vector<std::vector<int32_t>> mirrors;
  for (const std::vector<int32_t>& map : Maps)
    if (!Identity(map) && OwnInverse(map)) mirrors.push_back(map);
  return mirrors;
}

void TSymmetries::MakeKeys() {
  // Fixed seed: the same position hashes alike in every run and every thread.
  std::mt19937_64 random(0x5eed);
  const size_t lines = Maps.empty() ? 0 : Maps[0].size();
  std::vector<uint64_t> moverKey(lines), otherKey(lines);
  for (size_t i = 0; i < lines; ++i) {
    moverKey[i] = random();
    otherKey[i] = random();
  }
  MoverKeys.resize(lines * Maps.size());
  OtherKeys.resize(lines * Maps.size());
  for (size_t i = 0; i < lines; ++i)
    for (size_t s = 0; s < Maps.size(); ++s) {
      MoverKeys[i * Maps.size() + s] = moverKey[size_t(Maps[s][i])];
      OtherKeys[i * Maps.size() + s] = otherKey[size_t(Maps[s][i])];
    }
}

template <int32_t WordCount>
TLineSetOf<WordCount> TSymmetries::MapSet(int32_t s, const TLineSetOf<WordCount>& set) const {
  TLineSetOf<WordCount> mapped;
  const std::vector<int32_t>& map = Maps[size_t(s)];
  ForEachLine(set, [&](int32_t line) { mapped.Add(map[size_t(line)]); });
  return mapped;
}

namespace {

// The hashes of the position's images under each of the maps, from the keys by line and
// map. Built for each number of maps, so that the loop over them unrolls into a few
// vector operations per line.
template <size_t MapCount, int32_t WordCount>
void HashImages(const TSolvePositionOf<WordCount>& position, const uint64_t* moverKeys, const uint64_t* otherKeys,
                uint64_t* hashes) {
  uint64_t images[MapCount] = {};
  ForEachLine(position.Mover, [&](int32_t line) {
    const uint64_t* keys = moverKeys + size_t(line) * MapCount;
    for (size_t s = 0; s < MapCount; ++s) images[s] ^= keys[s];
  });
  ForEachLine(position.Other, [&](int32_t line) {
    const uint64_t* keys = otherKeys + size_t(line) * MapCount;
    for (size_t s = 0; s < MapCount; ++s) images[s] ^= keys[s];
  });
  for (size_t s = 0; s < MapCount; ++s) hashes[s] = images[s];
}

}  // namespace

template <int32_t WordCount>
TSolvePositionOf<WordCount> TSymmetries::Canonical(const TSolvePositionOf<WordCount>& position, uint64_t& hash) const {
  const size_t count = Maps.size();
  uint64_t hashes[8] = {};
  // The maps form a group within the square's eight, so there are 1, 2, 4 or 8 of them.
  switch (count) {
    case 1: HashImages<1>(position, MoverKeys.data(), OtherKeys.data(), hashes); break;
    case 2: HashImages<2>(position, MoverKeys.data(), OtherKeys.data(), hashes); break;
    case 4: HashImages<4>(position, MoverKeys.data(), OtherKeys.data(), hashes); break;
    default: HashImages<8>(position, MoverKeys.data(), OtherKeys.data(), hashes); break;
  }
  size_t best = 0;
  for (size_t s = 1; s < count; ++s)
    if (hashes[s] < hashes[best]) best = s;
  hash = hashes[best] ^ (uint64_t(uint32_t(position.Spare)) * 0x9e3779b97f4a7c15ull);
  if (best == 0) return position;
  return TSolvePositionOf<WordCount>{MapSet(int32_t(best), position.Mover), MapSet(int32_t(best), position.Other),
                                     position.Spare};
}

template TSolvePositionOf<2> TSymmetries::Canonical(const TSolvePositionOf<2>&, uint64_t&) const;
template TSolvePositionOf<3> TSymmetries::Canonical(const TSolvePositionOf<3>&, uint64_t&) const;
template TSolvePositionOf<4> TSymmetries::Canonical(const TSolvePositionOf<4>&, uint64_t&) const;
template TSolvePositionOf<8> TSymmetries::Canonical(const TSolvePositionOf<8>&, uint64_t&) const;
template TSolvePositionOf<16> TSymmetries::Canonical(const TSolvePositionOf<16>&, uint64_t&) const;
template TSolvePositionOf<32> TSymmetries::Canonical(const TSolvePositionOf<32>&, uint64_t&) const;
template TSolvePositionOf<144> TSymmetries::Canonical(const TSolvePositionOf<144>&, uint64_t&) const;

}  // namespace vexa
