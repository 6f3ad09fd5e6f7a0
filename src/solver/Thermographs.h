#pragma once
// Mean values and temperatures of the games in a store of values (GameValues), found from
// their thermographs, to decide sums of many regions without adding them up: a sum whose
// means add up to more than 0 is won by Left moving first, and to more than its
// hottest part's temperature, whoever starts; likewise for Right (see Winner).

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "solver/GameValues.h"

namespace vexa {

// A dyadic number in units of 2^-32: exact for every value and temperature the games of a
// region reach (they are born within a few dozen moves), with room for sums of thousands.
using TDyadic = int64_t;
constexpr TDyadic DyadicOne = TDyadic(1) << 32;

// A wall of a thermograph: a function of the temperature τ ≥ 0, linear between the points
// and going on after the last with FinalSlope (an integer: walls slope by whole units).
struct TWall {
  struct TPoint {
    TDyadic Tau;
    TDyadic X;
  };
  std::vector<TPoint> Points;  // Tau ascending, the first at 0
  int32_t FinalSlope = 0;

  TDyadic At(TDyadic tau) const;
};

// A game's mean value and temperature; for a number, its value and temperature 0 (its true
// temperature is below 0, and 0 bounds it, which is all the sums need).
struct TMeanAndTemperature {
  TDyadic Mean = 0;
  TDyadic Temperature = 0;
};

class TThermographs {
public:
  explicit TThermographs(TGameValues& values) : Values(values) {}

  // The mean and temperature of a canonical form; none where the thermograph cannot be
  // worked out exactly in TDyadic, or a side without options leaves its wall open.
  std::optional<TMeanAndTemperature> Of(int32_t g);
  // The value of a canonical form that is a number, or none.
  std::optional<TDyadic> NumberOf(int32_t g);

  // Who wins a sum of games with the given player to move, as the means tell, given the
  // sum of the parts' means and the highest of their temperatures: 1 when Left does, -1
  // when Right does, 0 when they do not tell.
  static int32_t Winner(TDyadic meanSum, TDyadic hottest, bool leftToMove);

private:
  struct TThermograph {
    TWall Left, Right;
    TMeanAndTemperature Mast;
  };
  TGameValues& Values;
  std::unordered_map<int32_t, std::optional<TThermograph>> Known;
  std::unordered_map<int32_t, std::optional<TDyadic>> Numbers;

  const std::optional<TThermograph>& Thermograph(int32_t g);
  std::optional<TThermograph> WorkOut(int32_t g);
};

}  // namespace vexa
