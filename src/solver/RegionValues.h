#pragma once
// The value (GameValues) of a small region of a position, found by trying every move in
// it, with Left the mover of the whole solve.

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "solver/GameValues.h"
#include "solver/LineTables.h"

namespace vexa {

class TRegionValues {
public:
  // positionsAllowed: the most positions valued before Value gives up.
  TRegionValues(TGameValues& values, const TStrikesOf<LineSetWords>& tables, int64_t positionsAllowed)
      : Values(values), Tables(tables), PositionsLeft(positionsAllowed) {}
  // Gives the memory of the positions' values back to the store.
  ~TRegionValues();
  TRegionValues(const TRegionValues&) = delete;
  TRegionValues& operator=(const TRegionValues&) = delete;

  // The canonical value of the position where Left has these open lines and Right
  // those, or none when it takes more positions, or more work of the store, than allowed.
  std::optional<int32_t> Value(const TLineSet& left, const TLineSet& right);
  int64_t PositionsValued() const { return Valued; }

private:
  TGameValues& Values;
  const TStrikesOf<LineSetWords>& Tables;
  int64_t PositionsLeft;
  int64_t Valued = 0;
  std::map<std::array<uint64_t, 2 * LineSetWords>, int32_t> Known;  // by both sets' words

  int32_t ValueOf(const TLineSet& left, const TLineSet& right);
  int32_t ValueOfConnected(const TLineSet& left, const TLineSet& right);
};

}  // namespace vexa
