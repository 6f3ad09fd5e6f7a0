#include "solver/SearchedBounds.h"

namespace vexa {

namespace {

// Whether value >= m, or none when the search gave up. value >= m exactly when
// value - m >= 0, that is when Right, to move in value - m, loses. The integer -m is a
// pile of m moves for Right (of -m for Left when m is negative): spare moves m for him.
std::optional<bool> AtLeast(const TSearchAlone& search, int32_t m) {
  const TSolveResult result = search(false, m);
  if (result == TSolveResult::Unknown) return std::nullopt;
  return result == TSolveResult::Loss;
}

// Whether value <= n, or none: exactly when Left, to move in value - n, loses; there the
// pile of n moves for Right is spare moves -n for Left.
std::optional<bool> AtMost(const TSearchAlone& search, int32_t n) {
  const TSolveResult result = search(true, -n);
  if (result == TSolveResult::Unknown) return std::nullopt;
  return result == TSolveResult::Loss;
}

}  // namespace

// Both are found by halving: value >= m holds for every m up to the largest and for none
// beyond, and value <= n for every n from the smallest on. known.Low <= value is given,
// and value <= known.High, so the largest m lies in [known.Low, known.High] and the
// smallest n in [Low, known.High], as Low <= value <= n. A search that gives up ends the
// halving with the bound proven so far.
TValueBounds SearchedBounds(const TValueBounds& known, const TSearchAlone& search) {
  TValueBounds bounds = known;
  int32_t beyond = known.High + 1;  // value >= beyond is not known
  while (beyond - bounds.Low > 1) {
    const int32_t m = bounds.Low + (beyond - bounds.Low) / 2;
    const std::optional<bool> atLeast = AtLeast(search, m);
    if (!atLeast) break;
    if (*atLeast) bounds.Low = m;
    else beyond = m;
  }
  int32_t below = bounds.Low - 1;  // value <= below does not hold, or is not known
  while (bounds.High - below > 1) {
    const int32_t n = below + (bounds.High - below) / 2;
    const std::optional<bool> atMost = AtMost(search, n);
    if (!atMost) break;
    if (*atMost) bounds.High = n;
    else below = n;
  }
  return bounds;
}

}  // namespace vexa
