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

void SortUnique(std::vector<int32_t>& options) {
  std::sort(options.begin(), options.end());
  options.erase(std::unique(options.begin(), options.end()), options.end());
}

}  // namespace

TGameValues::TGameValues() { Zero = Intern({}, {}); }

int32_t TGameValues::Intern(std::vector<int32_t> left, std::vector<int32_t> right) {
  SortUnique(left);
  SortUnique(right);
  auto key = std::make_pair(left, right);
  auto it = Known.find(key);
  if (it != Known.end()) return it->second;
  const int32_t id = int32_t(Games.size());
  Games.push_back(TGame{std::move(left), std::move(right)});
  Known.emplace(std::move(key), id);
  return id;
}

bool TGameValues::LessEqual(int32_t a, int32_t b) {
  if (a == b) return true;
  auto it = Comparisons.find({a, b});
  if (it != Comparisons.end()) return it->second;
  bool lessEqual = true;
  // Copies: the recursion may add forms and so move the store.
  const std::vector<int32_t> aLeft = Games[size_t(a)].Left;
  const std::vector<int32_t> bRight = Games[size_t(b)].Right;
  for (int32_t option : aLeft)
    if (LessEqual(b, option)) lessEqual = false;
  if (lessEqual)
    for (int32_t option : bRight)
      if (LessEqual(option, a)) lessEqual = false;
  Comparisons[{a, b}] = lessEqual;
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
  const auto key = std::minmax(a, b);
  auto it = Sums.find(key);
  if (it != Sums.end()) return it->second;
  std::vector<int32_t> left, right;
  const TGame ga = Games[size_t(a)], gb = Games[size_t(b)];
  for (int32_t option : ga.Left) left.push_back(Sum(option, b));
  for (int32_t option : gb.Left) left.push_back(Sum(a, option));
  for (int32_t option : ga.Right) right.push_back(Sum(option, b));
  for (int32_t option : gb.Right) right.push_back(Sum(a, option));
  const int32_t sum = Canonical(std::move(left), std::move(right));
  Sums[key] = sum;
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

int32_t TGameValues::FromInteger(int32_t n) {
  int32_t g = Zero;
  for (int32_t i = 0; i < n; ++i) g = Intern({g}, {});
  for (int32_t i = 0; i > n; --i) g = Intern({}, {g});
  return g;
}

}  // namespace vexa
