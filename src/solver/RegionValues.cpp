#include "solver/RegionValues.h"

#include <vector>

namespace vexa {

// Why a position's value is found this way. Left's options are the positions after each
// of his open lines, Right's after each of his, and the value is the canonical form of
// the game with those options (GameValues). Where the position falls apart into parts
// that cannot affect each other (the items and their interaction as in Regions: a line
// of one player interacts with the lines of his own it strikes and with the other's
// lines it strikes, strikes going both ways), every move is a move in one part that
// leaves the others as they are, so the position is the sum of its parts and its value
// the sum of theirs. Parts recur far more often than whole positions, so each is valued
// once.

namespace {

// A part's value kept in Known, as counted against the store's memory: the map's node
// with both sets' words, and the allocator's overhead.
constexpr size_t KnownEntryBytes = 128;

// The part of the position holding Left's line start (or Right's, when forLeft is not
// set): everything reached from it through interaction.
void ConnectedPart(const TLineSet& left, const TLineSet& right, int32_t start, bool forLeft,
                   const TStrikesOf<LineSetWords>& tables, TLineSet& partLeft, TLineSet& partRight) {
  partLeft = TLineSet();
  partRight = TLineSet();
  (forLeft ? partLeft : partRight).Add(start);
  bool grew = true;
  while (grew) {
    TLineSet reachLeft = partLeft, reachRight = partRight;
    ForEachLine(partLeft, [&](int32_t line) {
      reachLeft |= tables.OwnStruck(line);
      reachRight |= tables.OtherStruck(line);
    });
    ForEachLine(partRight, [&](int32_t line) {
      reachRight |= tables.OwnStruck(line);
      reachLeft |= tables.OtherStruck(line);
    });
    reachLeft &= left;
    reachRight &= right;
    grew = !(reachLeft == partLeft) || !(reachRight == partRight);
    partLeft = reachLeft;
    partRight = reachRight;
  }
}

}  // namespace

std::optional<int32_t> TRegionValues::Value(const TLineSet& left, const TLineSet& right) {
  try {
    return ValueOf(left, right);
  } catch (const TGameValues::TOverBudget&) {
    return std::nullopt;
  }
}

int32_t TRegionValues::ValueOf(const TLineSet& left, const TLineSet& right) {
  int32_t sum = Values.Zero;
  TLineSet restLeft = left, restRight = right;
  while (!restLeft.Empty() || !restRight.Empty()) {
    const bool forLeft = !restLeft.Empty();
    TLineSet partLeft, partRight;
    ConnectedPart(restLeft, restRight, forLeft ? restLeft.First() : restRight.First(), forLeft, Tables, partLeft,
                  partRight);
    sum = Values.Sum(sum, ValueOfConnected(partLeft, partRight));
    restLeft -= partLeft;
    restRight -= partRight;
  }
  return sum;
}

TRegionValues::~TRegionValues() { Values.Release(Known.size() * KnownEntryBytes); }

int32_t TRegionValues::ValueOfConnected(const TLineSet& left, const TLineSet& right) {
  std::array<uint64_t, 2 * LineSetWords> key{};
  for (int32_t w = 0; w < LineSetWords; ++w) {
    key[size_t(w)] = left.Words[w];
    key[size_t(LineSetWords + w)] = right.Words[w];
  }
  auto it = Known.find(key);
  if (it != Known.end()) return it->second;
  if (PositionsLeft-- <= 0 || Values.OverMemory()) throw TGameValues::TOverBudget();
  ++Valued;
  std::vector<int32_t> leftOptions, rightOptions;
  ForEachLine(left, [&](int32_t line) {
    leftOptions.push_back(ValueOf(left - Tables.OwnStruck(line), right - Tables.OtherStruck(line)));
  });
  ForEachLine(right, [&](int32_t line) {
    rightOptions.push_back(ValueOf(left - Tables.OtherStruck(line), right - Tables.OwnStruck(line)));
  });
  const int32_t value = Values.Canonical(std::move(leftOptions), std::move(rightOptions));
  Known.emplace(key, value);
  Values.Charge(KnownEntryBytes);
  return value;
}

}  // namespace vexa
