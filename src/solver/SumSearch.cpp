#include "solver/SumSearch.h"

#include <algorithm>

namespace vexa {

// Why playing the sum out is exact. A sum's outcome depends only on the values of its
// parts, so each part may be its canonical form, and a move in the sum is a move in one
// part to one of that form's options. Numbers among the parts are added into one number
// (a sum of numbers is a number), and a part next to its negative is dropped with it
// (G + -G = 0); neither changes the value. A position is won for the player to move when
// some move leads to a position lost for the other, and a player without a move loses.
// Before any of that, the means decide where they can (Thermographs), and with no parts
// left the number alone does: above 0 Left wins, below 0 Right, and at 0 whoever is to
// move loses.

namespace {

// Between two looks at whether to stop.
constexpr int64_t StopCheckPositions = 4096;
// A remembered position, as counted against the store's memory: the map's node and its
// key of one entry per part.
constexpr size_t KnownEntryBytes = 96;
constexpr size_t KnownPartBytes = 4;

}  // namespace

std::optional<bool> TSumSearch::MoverWins(const std::vector<int32_t>& parts, bool leftToMove) {
  try {
    return Wins(SumOf(parts), leftToMove);
  } catch (const TGameValues::TOverBudget&) {
    return std::nullopt;
  }
}

TSumSearch::TSum TSumSearch::SumOf(const std::vector<int32_t>& parts) {
  TSum sum;
  sum.Number = Values.Zero;
  for (int32_t part : parts) {
    if (Thermographs.NumberOf(part)) {
      sum.Number = Values.Sum(sum.Number, part);
      continue;
    }
    auto negative = std::find(sum.Parts.begin(), sum.Parts.end(), Values.Negative(part));
    if (negative != sum.Parts.end()) sum.Parts.erase(negative);
    else sum.Parts.push_back(part);
  }
  std::sort(sum.Parts.begin(), sum.Parts.end());
  return sum;
}

// The sum after a move in one part (an index into its parts, or Parts.size() for the
// number) to one of its options.
TSumSearch::TSum TSumSearch::After(const TSum& sum, size_t part, int32_t option) {
  TSum after = sum;
  if (part == sum.Parts.size()) {
    after.Number = option;
    return after;
  }
  after.Parts.erase(after.Parts.begin() + std::ptrdiff_t(part));
  if (Thermographs.NumberOf(option)) {
    after.Number = Values.Sum(after.Number, option);
    return after;
  }
  auto negative = std::find(after.Parts.begin(), after.Parts.end(), Values.Negative(option));
  if (negative != after.Parts.end()) after.Parts.erase(negative);
  else after.Parts.insert(std::upper_bound(after.Parts.begin(), after.Parts.end(), option), option);
  return after;
}

// Whether the player to move wins as the means tell, or none when they do not.
std::optional<bool> TSumSearch::ByMeans(const TSum& sum, bool leftToMove) {
  TDyadic meanSum = *Thermographs.NumberOf(sum.Number), hottest = 0;
  for (int32_t part : sum.Parts) {
    const std::optional<TMeanAndTemperature> of = Thermographs.Of(part);
    if (!of) return std::nullopt;
    meanSum += of->Mean;
    hottest = std::max(hottest, of->Temperature);
  }
  const int32_t verdict = TThermographs::Winner(meanSum, hottest, leftToMove);
  if (verdict != 0) return (verdict > 0) == leftToMove;
  if (sum.Parts.empty()) return false;  // the number is 0
  return std::nullopt;
}

bool TSumSearch::Wins(const TSum& sum, bool leftToMove) {
  if (const std::optional<bool> byMeans = ByMeans(sum, leftToMove)) return *byMeans;
  std::vector<int32_t> key = sum.Parts;
  key.push_back(sum.Number);
  key.push_back(leftToMove ? 1 : 0);
  auto it = Known.find(key);
  if (it != Known.end()) return it->second;
  if (PositionsLeft-- <= 0 || Values.OverMemory()) throw TGameValues::TOverBudget();
  if (++Looked % StopCheckPositions == 0 && Values.ShouldStop && Values.ShouldStop()) throw TGameValues::TStopped();
  // Each move, with how far it moves the sum's mean the mover's way: the moves that do
  // most come first, and among those the hottest part's.
  struct TPartMove {
    size_t Part;
    int32_t Option;
    TDyadic Gain;
    TDyadic Heat;
  };
  std::vector<TPartMove> moves;
  auto meanAndHeat = [&](int32_t g) {
    const std::optional<TMeanAndTemperature> of = Thermographs.Of(g);
    return of ? *of : TMeanAndTemperature{};
  };
  for (size_t part = 0; part <= sum.Parts.size(); ++part) {
    const int32_t g = part < sum.Parts.size() ? sum.Parts[part] : sum.Number;
    if (part > 0 && part < sum.Parts.size() && g == sum.Parts[part - 1]) continue;  // the same moves again
    const TMeanAndTemperature before = meanAndHeat(g);
    for (int32_t option : leftToMove ? Values.LeftOptions(g) : Values.RightOptions(g)) {
      const TDyadic change = meanAndHeat(option).Mean - before.Mean;
      moves.push_back(TPartMove{part, option, leftToMove ? change : -change, before.Temperature});
    }
  }
  std::sort(moves.begin(), moves.end(), [](const TPartMove& a, const TPartMove& b) {
    return a.Gain != b.Gain ? a.Gain > b.Gain : a.Heat > b.Heat;
  });
  bool wins = false;
  for (const TPartMove& move : moves)
    if (!Wins(After(sum, move.Part, move.Option), !leftToMove)) {
      wins = true;
      break;
    }
  Values.Charge(KnownEntryBytes + KnownPartBytes * key.size());
  Known.emplace(std::move(key), wins);
  return wins;
}

}  // namespace vexa
