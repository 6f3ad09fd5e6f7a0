#include "solver/Thermographs.h"

#include <algorithm>

namespace vexa {

// Why the means decide (standard for short partizan games, e.g. Winning Ways, chapter 6):
// - A game that is not a number has a thermograph: walls L_τ and R_τ for τ ≥ 0, starting
//   at its left and right stops and meeting at its temperature t ≥ 0 in a mast at its
//   mean m. The left wall never slopes by more than a unit (it is a maximum of walls of
//   the options, less τ), nor does the right, so the left stop is at most m + t and the
//   right stop at least m - t. A number x has both stops, and the mean, at x.
// - Means add up over sums, and a sum is no hotter than its hottest part.
// - A game whose right stop is above 0 is above 0: Left wins it whoever starts; one whose
//   left stop is below 0 is below 0.
// So for a sum S of games with means m_i and temperatures at most T (T ≥ 0): the right
// stop of S is at least Σ m_i - T, and when that is above 0 Left wins S whoever starts;
// the left stop is at most Σ m_i + T, and when that is below 0 Right does.
// - The mean keeps order: G ≤ H gives m(G) ≤ m(H) (the mean is the limit of the stops of
//   n·G over n, and stops keep order). Left, moving first, loses S exactly when S ≤ 0,
//   which needs m(S) ≤ m(0) = 0. So when Σ m_i is above 0, Left wins S moving first;
//   when it is below 0, Right wins S moving first. The first player needs no margin.
//
// The thermograph of G = {G^L | G^R}: the left scaffold is the highest right wall of a
// Left option less τ, the right scaffold the lowest left wall of a Right option plus τ;
// the walls follow the scaffolds up to the lowest τ where they meet, the mast above.
// A wall is worked out exactly, as the points where its slope changes, or not at all.

int32_t TThermographs::Winner(TDyadic meanSum, TDyadic hottest, bool leftToMove) {
  if (meanSum - hottest > 0 || (leftToMove && meanSum > 0)) return 1;
  if (meanSum + hottest < 0 || (!leftToMove && meanSum < 0)) return -1;
  return 0;
}

TDyadic TWall::At(TDyadic tau) const {
  size_t i = 0;
  while (i + 1 < Points.size() && Points[i + 1].Tau <= tau) ++i;
  if (i + 1 == Points.size()) return Points[i].X + FinalSlope * (tau - Points[i].Tau);
  const TPoint& from = Points[i];
  const TPoint& to = Points[i + 1];
  return from.X + (to.X - from.X) / (to.Tau - from.Tau) * (tau - from.Tau);
}

namespace {

TWall Constant(TDyadic x) { return TWall{{{0, x}}, 0}; }

// The wall plus slope · τ.
TWall Sloped(TWall wall, int32_t slope) {
  for (TWall::TPoint& point : wall.Points) point.X += slope * point.Tau;
  wall.FinalSlope += slope;
  return wall;
}

// A wall's slope on the stretch from tau on (up to its next point).
int32_t SlopeFrom(const TWall& wall, TDyadic tau) {
  for (size_t i = 0; i + 1 < wall.Points.size(); ++i)
    if (wall.Points[i].Tau <= tau && tau < wall.Points[i + 1].Tau)
      return int32_t((wall.Points[i + 1].X - wall.Points[i].X) / (wall.Points[i + 1].Tau - wall.Points[i].Tau));
  return wall.FinalSlope;
}

// Where a difference of d at some τ, changing by slope per unit of τ, reaches 0 after it:
// d / -slope beyond; none when that is no TDyadic.
std::optional<TDyadic> Reach(TDyadic d, int32_t slope) {
  if (d % slope != 0) return std::nullopt;
  return -d / slope;
}

// The higher (or lower) of two walls at every τ; none when a crossing is no TDyadic.
std::optional<TWall> Extreme(const TWall& a, const TWall& b, bool higher) {
  std::vector<TDyadic> taus;
  for (const TWall* wall : {&a, &b})
    for (const TWall::TPoint& point : wall->Points) taus.push_back(point.Tau);
  std::sort(taus.begin(), taus.end());
  taus.erase(std::unique(taus.begin(), taus.end()), taus.end());
  // Where the two cross between points, or after the last, that is a point too.
  const size_t given = taus.size();
  for (size_t i = 0; i < given; ++i) {
    const TDyadic d = a.At(taus[i]) - b.At(taus[i]);
    const int32_t slope = SlopeFrom(a, taus[i]) - SlopeFrom(b, taus[i]);
    if (d == 0 || slope == 0 || (d > 0) == (slope > 0)) continue;
    const std::optional<TDyadic> beyond = Reach(d, slope);
    if (!beyond) return std::nullopt;
    if (i + 1 == given || taus[i] + *beyond < taus[i + 1]) taus.push_back(taus[i] + *beyond);
  }
  std::sort(taus.begin(), taus.end());
  TWall wall;
  for (TDyadic tau : taus)
    wall.Points.push_back({tau, higher ? std::max(a.At(tau), b.At(tau)) : std::min(a.At(tau), b.At(tau))});
  const TDyadic last = taus.back();
  const TDyadic d = a.At(last) - b.At(last);
  const bool aBeyond = d != 0 ? (d > 0) == higher : (a.FinalSlope > b.FinalSlope) == higher;
  wall.FinalSlope = aBeyond ? a.FinalSlope : b.FinalSlope;
  return wall;
}

// The part of the wall below tau, then a mast at x.
TWall UpTo(const TWall& wall, TDyadic tau, TDyadic x) {
  TWall cut;
  for (const TWall::TPoint& point : wall.Points)
    if (point.Tau < tau) cut.Points.push_back(point);
  cut.Points.push_back({tau, x});
  return cut;
}

// The simplest dyadic number strictly between low and high (either may be missing: no
// bound there), for 0 ≤ low: the least whole number above low when it is below high,
// else the one of fewest halvings.
std::optional<TDyadic> SimplestAbove(TDyadic low, std::optional<TDyadic> high) {
  const TDyadic whole = (low / DyadicOne + 1) * DyadicOne;
  if (!high || whole < *high) return whole;
  for (TDyadic step = DyadicOne / 2; step > 0; step /= 2) {
    const TDyadic next = (low / step + 1) * step;
    if (next < *high) return next;
  }
  return std::nullopt;
}

std::optional<TDyadic> Simplest(std::optional<TDyadic> low, std::optional<TDyadic> high) {
  if ((!low || *low < 0) && (!high || *high > 0)) return 0;
  if (low && *low >= 0) return SimplestAbove(*low, high);
  const std::optional<TDyadic> mirrored = SimplestAbove(-*high, low ? std::optional<TDyadic>(-*low) : std::nullopt);
  if (!mirrored) return std::nullopt;
  return -*mirrored;
}

}  // namespace

// A canonical form is a number when all its options are and each of Left's is below each
// of Right's; it is then the simplest number between them.
std::optional<TDyadic> TThermographs::NumberOf(int32_t g) {
  auto it = Numbers.find(g);
  if (it != Numbers.end()) return it->second;
  std::optional<TDyadic> low, high, number;
  bool numbers = true;
  for (int32_t option : Values.LeftOptions(g)) {
    const std::optional<TDyadic> x = NumberOf(option);
    numbers = numbers && x;
    if (x) low = low ? std::max(*low, *x) : *x;
  }
  for (int32_t option : Values.RightOptions(g)) {
    const std::optional<TDyadic> x = NumberOf(option);
    numbers = numbers && x;
    if (x) high = high ? std::min(*high, *x) : *x;
  }
  if (numbers && (!low || !high || *low < *high)) number = Simplest(low, high);
  Numbers[g] = number;
  return number;
}

std::optional<TMeanAndTemperature> TThermographs::Of(int32_t g) {
  if (const std::optional<TDyadic> x = NumberOf(g)) return TMeanAndTemperature{*x, 0};
  const std::optional<TThermograph>& thermograph = Thermograph(g);
  if (!thermograph) return std::nullopt;
  return thermograph->Mast;
}

const std::optional<TThermographs::TThermograph>& TThermographs::Thermograph(int32_t g) {
  auto it = Known.find(g);
  if (it != Known.end()) return it->second;
  std::optional<TThermograph> thermograph = WorkOut(g);
  return Known.emplace(g, std::move(thermograph)).first->second;
}

std::optional<TThermographs::TThermograph> TThermographs::WorkOut(int32_t g) {
  if (const std::optional<TDyadic> x = NumberOf(g)) return TThermograph{Constant(*x), Constant(*x), {*x, 0}};
  const std::vector<int32_t> left = Values.LeftOptions(g), right = Values.RightOptions(g);
  if (left.empty() || right.empty()) return std::nullopt;
  // The scaffolds: the options' walls, the highest for Left and the lowest for Right.
  std::optional<TWall> leftScaffold, rightScaffold;
  for (int32_t option : left) {
    const std::optional<TThermograph>& of = Thermograph(option);
    if (!of) return std::nullopt;
    leftScaffold = leftScaffold ? Extreme(*leftScaffold, of->Right, true) : of->Right;
    if (!leftScaffold) return std::nullopt;
  }
  for (int32_t option : right) {
    const std::optional<TThermograph>& of = Thermograph(option);
    if (!of) return std::nullopt;
    rightScaffold = rightScaffold ? Extreme(*rightScaffold, of->Left, false) : of->Left;
    if (!rightScaffold) return std::nullopt;
  }
  const TWall leftWall = Sloped(*leftScaffold, -1), rightWall = Sloped(*rightScaffold, 1);
  // Their distance only shrinks as τ grows; the temperature is where it reaches 0.
  std::vector<TDyadic> taus;
  for (const TWall* wall : {&leftWall, &rightWall})
    for (const TWall::TPoint& point : wall->Points) taus.push_back(point.Tau);
  std::sort(taus.begin(), taus.end());
  for (size_t i = 0; i < taus.size(); ++i) {
    const TDyadic d = leftWall.At(taus[i]) - rightWall.At(taus[i]);
    // Stops that meet make a game of temperature 0 (such as a star). A game that is not
    // a number never has its left stop below its right stop, and later the walls are
    // followed only up to where they meet.
    if (d == 0 && i == 0) {
      const TDyadic m = rightWall.At(0);
      return TThermograph{UpTo(leftWall, 0, m), UpTo(rightWall, 0, m), {m, 0}};
    }
    if (d <= 0) return std::nullopt;
    const int32_t slope = SlopeFrom(leftWall, taus[i]) - SlopeFrom(rightWall, taus[i]);
    if (slope >= 0) continue;
    const std::optional<TDyadic> beyond = Reach(d, slope);
    if (!beyond) return std::nullopt;
    if (i + 1 < taus.size() && taus[i] + *beyond > taus[i + 1]) continue;
    const TDyadic t = taus[i] + *beyond;
    const TDyadic m = leftWall.At(t);
    return TThermograph{UpTo(leftWall, t, m), UpTo(rightWall, t, m), {m, t}};
  }
  return std::nullopt;
}

}  // namespace vexa
