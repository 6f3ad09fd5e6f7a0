#include "solver/GameValues.h"

#include <algorithm>

namespace vexa {

// The rules used, all standard for short partizan games under normal play:
// - G ≤ H exactly when no Left option of G is ≥ H and no Right option of H is ≤ G
//   (Right, moving second in G - H, always has an answer).
// - Left wins G moving first exactly when not G ≤ 0; Right wins moving first exactly
//   when not 0 ≤ G. A sum's value is the sum of the values, so a region may be replaced
//   by any game of the same value without changing who wins any sum it is part of.
// - A game keeps its value when a Left option that another Left option is at least as
//   good as is dropped (dominated), the same for Right with the roles turned; and when a
//   Left option G^L with a Right option G^LR ≤ G (reversible) is replaced by the Left
//   options of G^LR, the same for Right. With canonical options, doing both until nothing
//   changes gives the canonical form, which is unique: equal values, same form.
// - The integers: 0 = { | }, n + 1 = { n | } and -(n + 1) = { | -n }. An integer n is n
//   free moves for Left (for Right when negative), which is what the search's spare
//   count stands for.

namespace {

// What the store keeps, in bytes, as counted against BytesAllowed: an entry of a hash
// map (its node with the allocator's overhead, and a bucket), and a form with its options
// (the form, its options, and its entry in Known with a copy of them).
constexpr size_t EntryBytes = 48;
constexpr size_t FormBytes = 160;
constexpr size_t OptionBytes = 8;

uint64_t PairKey(int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); }

void SortUnique(std::vector<int32_t>& options) {
  std::sort(options.begin(), options.end());
  options.erase(std::unique(options.begin(), options.end()), options.end());
}

}  // namespace

TGameValues::TGameValues() { Zero = Intern({}, {}); }

size_t TGameValues::TOptionsHash::operator()(const std::vector<int32_t>& options) const {
  uint64_t hash = 0x9e3779b97f4a7c15ull;
  for (int32_t option : options) hash = (hash ^ uint32_t(option)) * 0x100000001b3ull;
  return size_t(hash ^ (hash >> 29));
}

int32_t TGameValues::Intern(std::vector<int32_t> left, std::vector<int32_t> right) {
  SortUnique(left);
  SortUnique(right);
  // Options are form numbers, never negative, so -1 keeps the two lists apart.
  std::vector<int32_t> key = left;
  key.push_back(-1);
  key.insert(key.end(), right.begin(), right.end());
  auto it = Known.find(key);
  if (it != Known.end()) return it->second;
  const int32_t id = int32_t(Games.size());
  BytesUsed += FormBytes + OptionBytes * key.size();
  Games.push_back(TGame{std::move(left), std::move(right)});
  Known.emplace(std::move(key), id);
  return id;
}

bool TGameValues::LessEqual(int32_t a, int32_t b) {
  if (a == b) return true;
  auto it = Comparisons.find(PairKey(a, b));
  if (it != Comparisons.end()) return it->second;
  if (++Work > WorkAllowed || OverMemory()) throw TOverBudget();
  if (Work % 4096 == 0 && ShouldStop && ShouldStop()) throw TStopped();
  bool lessEqual = true;
  // Copies: the recursion may add forms and so move the store.
  const std::vector<int32_t> aLeft = Games[size_t(a)].Left;
  const std::vector<int32_t> bRight = Games[size_t(b)].Right;
  for (int32_t option : aLeft)
    if (LessEqual(b, option)) lessEqual = false;
  if (lessEqual)
    for (int32_t option : bRight)
      if (LessEqual(option, a)) lessEqual = false;
  Comparisons[PairKey(a, b)] = lessEqual;
  BytesUsed += EntryBytes;
  return lessEqual;
}

// Replaces each reversible option of g, one of the given player's, by the options that
// reverse it; whether any was. A Left option is reversed by a Right option of it that is
// ≤ g and replaced by that option's Left options; the same for Right with roles turned.
bool TGameValues::BypassReversible(int32_t g, std::vector<int32_t>& options, bool forLeft) {
  bool changed = false;
  std::vector<int32_t> bypassedOptions;
  for (int32_t option : options) {
    bool bypassed = false;
    const std::vector<int32_t> replies = forLeft ? Games[size_t(option)].Right : Games[size_t(option)].Left;
    for (int32_t reply : replies) {
      if (!(forLeft ? LessEqual(reply, g) : LessEqual(g, reply))) continue;
      const std::vector<int32_t>& through = forLeft ? Games[size_t(reply)].Left : Games[size_t(reply)].Right;
      bypassedOptions.insert(bypassedOptions.end(), through.begin(), through.end());
      bypassed = true;
      break;
    }
    if (!bypassed) bypassedOptions.push_back(option);
    changed = changed || bypassed;
  }
  options = std::move(bypassedOptions);
  return changed;
}

// Left keeps the options no other of his is at least as good as; Right those no other of
// his is at most as good as. Equal canonical options are one number, so two options are
// never dropped for each other.
void TGameValues::DropDominated(std::vector<int32_t>& options, bool forLeft) {
  SortUnique(options);
  std::vector<int32_t> kept;
  for (int32_t option : options) {
    bool dominated = false;
    for (int32_t better : options)
      if (better != option && (forLeft ? LessEqual(option, better) : LessEqual(better, option))) dominated = true;
    if (!dominated) kept.push_back(option);
  }
  options = std::move(kept);
}

int32_t TGameValues::Canonical(std::vector<int32_t> left, std::vector<int32_t> right) {
  DropDominated(left, true);
  DropDominated(right, false);
  for (;;) {
    const int32_t g = Intern(left, right);
    const bool leftChanged = BypassReversible(g, left, true);
    if (!BypassReversible(g, right, false) && !leftChanged) return g;
    DropDominated(left, true);
    DropDominated(right, false);
  }
}

int32_t TGameValues::Sum(int32_t a, int32_t b) {
  if (a == Zero) return b;
  if (b == Zero) return a;
  const uint64_t key = PairKey(std::min(a, b), std::max(a, b));
  auto it = Sums.find(key);
  if (it != Sums.end()) return it->second;
  if (OverMemory()) throw TOverBudget();
  std::vector<int32_t> left, right;
  const TGame ga = Games[size_t(a)], gb = Games[size_t(b)];
  for (int32_t option : ga.Left) left.push_back(Sum(option, b));
  for (int32_t option : gb.Left) left.push_back(Sum(a, option));
  for (int32_t option : ga.Right) right.push_back(Sum(option, b));
  for (int32_t option : gb.Right) right.push_back(Sum(a, option));
  const int32_t sum = Canonical(std::move(left), std::move(right));
  Sums[key] = sum;
  BytesUsed += EntryBytes;
  return sum;
}

std::optional<int32_t> TGameValues::Integer(int32_t g) const {
  const TGame& game = Games[size_t(g)];
  if (game.Left.empty() && game.Right.empty()) return 0;
  if (game.Left.size() == 1 && game.Right.empty()) {
    const std::optional<int32_t> below = Integer(game.Left[0]);
    if (below && *below >= 0) return *below + 1;
  }
  if (game.Right.size() == 1 && game.Left.empty()) {
    const std::optional<int32_t> above = Integer(game.Right[0]);
    if (above && *above <= 0) return *above - 1;
  }
  return std::nullopt;
}

int32_t TGameValues::Negative(int32_t g) {
  if (g == Zero) return g;
  auto it = Negatives.find(g);
  if (it != Negatives.end()) return it->second;
  if (OverMemory()) throw TOverBudget();
  const TGame game = Games[size_t(g)];
  std::vector<int32_t> left, right;
  for (int32_t option : game.Right) left.push_back(Negative(option));
  for (int32_t option : game.Left) right.push_back(Negative(option));
  // The negative of a canonical form is canonical: turning the roles turns dominated and
  // reversible options into dominated and reversible options.
  const int32_t negative = Intern(std::move(left), std::move(right));
  Negatives[g] = negative;
  Negatives[negative] = g;
  BytesUsed += 2 * EntryBytes;
  return negative;
}

// The order of the additions decides the work, not the sum. A game and its negative add up
// to nought, so they are taken out in pairs first; equal games are added by doubling (G +
// G, then that twice, ...), which for the switches and stars most regions are worth gives
// a number or nought at once; the parts are then added up simplest first.
int32_t TGameValues::SumAll(std::vector<int32_t> games) {
  std::map<int32_t, int32_t> counts;
  for (int32_t g : games)
    if (g != Zero) ++counts[g];
  for (auto& [g, count] : counts) {
    auto negative = counts.find(Negative(g));
    if (negative == counts.end() || negative->first == g) continue;
    const int32_t cancelled = std::min(count, negative->second);
    count -= cancelled;
    negative->second -= cancelled;
  }
  std::vector<int32_t> parts;
  for (auto [g, count] : counts) {
    int32_t multiple = g, sum = Zero;
    for (; count > 0; count >>= 1) {
      if (count & 1) sum = Sum(sum, multiple);
      if (count > 1) multiple = Sum(multiple, multiple);
    }
    parts.push_back(sum);
  }
  std::sort(parts.begin(), parts.end(), [&](int32_t a, int32_t b) { return Birthday(a) < Birthday(b); });
  int32_t total = Zero;
  for (int32_t part : parts) total = Sum(total, part);
  return total;
}

int32_t TGameValues::Birthday(int32_t g) {
  auto it = Birthdays.find(g);
  if (it != Birthdays.end()) return it->second;
  if (OverMemory()) throw TOverBudget();
  int32_t birthday = 0;
  for (int32_t option : Games[size_t(g)].Left) birthday = std::max(birthday, Birthday(option) + 1);
  for (int32_t option : Games[size_t(g)].Right) birthday = std::max(birthday, Birthday(option) + 1);
  Birthdays[g] = birthday;
  BytesUsed += EntryBytes;
  return birthday;
}

int32_t TGameValues::FromInteger(int32_t n) {
  int32_t g = Zero;
  for (int32_t i = 0; i < n; ++i) g = Intern({g}, {});
  for (int32_t i = 0; i > n; --i) g = Intern({}, {g});
  return g;
}

void TGameValues::ForgetWorkings() {
  Release((Comparisons.size() + Sums.size()) * EntryBytes);
  Comparisons = {};
  Sums = {};
}

}  // namespace vexa
