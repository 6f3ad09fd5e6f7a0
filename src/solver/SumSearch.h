#pragma once
// Who wins a sum of many region values when their means leave it open: the sum is played
// out move by move, each move in one part, with the means asked again at every position
// reached, which mostly decide a few moves in. Cheaper than adding up canonical forms of
// many hot values, whose size grows with every value added.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "solver/GameValues.h"
#include "solver/Thermographs.h"

namespace vexa {

class TSumSearch {
public:
  // positionsAllowed: the most positions of the sum looked at before giving up.
  TSumSearch(TGameValues& values, TThermographs& thermographs, int64_t positionsAllowed)
      : Values(values), Thermographs(thermographs), PositionsLeft(positionsAllowed) {}

  // Whether the player to move wins the sum of these canonical forms (Left is the mover
  // of the whole solve); none when it takes more positions or memory than allowed.
  std::optional<bool> MoverWins(const std::vector<int32_t>& parts, bool leftToMove);
  int64_t Positions() const { return Looked; }

private:
  // A sum as its parts that are no numbers, in order, and one number for all the others.
  struct TSum {
    std::vector<int32_t> Parts;
    int32_t Number = 0;
  };

  TGameValues& Values;
  TThermographs& Thermographs;
  int64_t PositionsLeft;
  int64_t Looked = 0;
  // Won or lost for the player to move, by the sum (its number first, then its parts)
  // and that player (the last entry: 1 for Left).
  std::map<std::vector<int32_t>, bool> Known;

  TSum SumOf(const std::vector<int32_t>& parts);
  bool Wins(const TSum& sum, bool leftToMove);
  std::optional<bool> ByMeans(const TSum& sum, bool leftToMove);
  TSum After(const TSum& sum, size_t part, int32_t option);
};

}  // namespace vexa
