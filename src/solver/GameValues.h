#pragma once
// Values of short partizan games under normal play (the last to move wins), in canonical
// form, for summing independent regions of a position by value instead of searching them
// together. Left is one fixed player (the mover of the whole solve), Right the other.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <stdexcept>
#include <optional>
#include <utility>
#include <vector>

namespace vexa {

// A store of game forms by number. Every form put in is kept, canonical or not; the
// comparisons work on any form, and Canonical gives the one simplest form of each value,
// so two canonical numbers are equal as values exactly when they are the same number.
class TGameValues {
public:
  // Thrown by the work below when the work allowed is used up, or when asked to stop.
  struct TOverBudget : std::runtime_error {
    TOverBudget() : std::runtime_error("the values take too much work") {}
  };
  struct TStopped : std::runtime_error {
    TStopped() : std::runtime_error("stopped") {}
  };

  TGameValues();

  // The canonical form of the game whose options are these (any forms of this store).
  int32_t Canonical(std::vector<int32_t> left, std::vector<int32_t> right);
  // The canonical form of a + b, for canonical a and b.
  int32_t Sum(int32_t a, int32_t b);
  // Whether a ≤ b as values: Right, moving second in a - b, wins.
  bool LessEqual(int32_t a, int32_t b);
  // Whether Left wins the game moving first (not g ≤ 0), or Right does (not 0 ≤ g).
  bool LeftWinsFirst(int32_t g) { return !LessEqual(g, Zero); }
  bool RightWinsFirst(int32_t g) { return !LessEqual(Zero, g); }
  // The integer a canonical form stands for, if it is one.
  std::optional<int32_t> Integer(int32_t g) const;
  // The canonical form of the integer n.
  int32_t FromInteger(int32_t n);
  // The canonical form of -g, for canonical g: the roles of the players turned.
  int32_t Negative(int32_t g);
  // The canonical form of the sum of all these canonical forms (see the definition).
  int32_t SumAll(std::vector<int32_t> games);

  // A form's options for each player.
  const std::vector<int32_t>& LeftOptions(int32_t g) const { return Games[size_t(g)].Left; }
  const std::vector<int32_t>& RightOptions(int32_t g) const { return Games[size_t(g)].Right; }

  // The depth of the form's tree of options, a measure of how hard it is to add.
  int32_t Birthday(int32_t g);

  // Comparisons worked out so far (the measure of the work), the most allowed before
  // TOverBudget, and a test of whether to stop, made every few thousand comparisons.
  int64_t Work = 0;
  int64_t WorkAllowed = INT64_MAX;
  // The memory the store takes, an estimate from what it keeps, and the most allowed:
  // beyond it comparisons and new sums throw TOverBudget too.
  size_t Bytes() const { return BytesUsed; }
  // The most it took at any time, as memory given back (Release) may leave it lower now.
  size_t MostBytes() const { return std::max(BytesUsed, MostUsed); }
  size_t BytesAllowed = SIZE_MAX;
  // Counts memory kept elsewhere for the store's work (a region's values by position),
  // and gives it back when that is freed.
  void Charge(size_t bytes) { BytesUsed += bytes; }
  void Release(size_t bytes) {
    MostUsed = std::max(MostUsed, BytesUsed);
    BytesUsed -= std::min(bytes, BytesUsed);
  }
  // Forgets the comparisons and sums worked out so far, which can be worked out again,
  // and gives their memory back; the forms stay.
  void ForgetWorkings();
  bool OverMemory() const { return BytesUsed > BytesAllowed; }
  std::function<bool()> ShouldStop;
  int32_t Forms() const { return int32_t(Games.size()); }

  int32_t Zero = 0;

private:
  struct TGame {
    std::vector<int32_t> Left;
    std::vector<int32_t> Right;
  };
  // Forms by their options, for interning: the options of both players, Right's after
  // Left's and a -1 between.
  struct TOptionsHash {
    size_t operator()(const std::vector<int32_t>& options) const;
  };
  std::vector<TGame> Games;
  std::unordered_map<std::vector<int32_t>, int32_t, TOptionsHash> Known;
  // Results by a pair of forms (PairKey) or by one form. Millions of them come up in large
  // sums, where hash maps take less memory and time than ordered ones.
  std::unordered_map<uint64_t, bool> Comparisons;
  std::unordered_map<uint64_t, int32_t> Sums;
  std::unordered_map<int32_t, int32_t> Negatives;
  std::unordered_map<int32_t, int32_t> Birthdays;
  size_t BytesUsed = 0;
  size_t MostUsed = 0;

  int32_t Intern(std::vector<int32_t> left, std::vector<int32_t> right);
  bool BypassReversible(int32_t g, std::vector<int32_t>& options, bool forLeft);
  void DropDominated(std::vector<int32_t>& options, bool forLeft);
};

}  // namespace vexa
