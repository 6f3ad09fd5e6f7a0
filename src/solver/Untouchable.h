#pragma once
// Each player's lines that the other can never take away, worked out for a position from
// scratch or, much cheaper, from those of the position before the last line.

#include "solver/LineSet.h"
#include "solver/LineTables.h"
#include "solver/Symmetries.h"

namespace vexa {

// Each player's lines of a position that no open line of the other strikes: the other can
// never take them away, only the player's own moves can.
struct TUntouchable {
  TLineSet Mover;
  TLineSet Other;
};

TUntouchable UntouchableIn(const TSolvePosition& position, const TLineTables& tables);

// next.Other's untouchable lines, where next is the position after the mover of a
// position drew the line, from the mover's untouchable lines of that position.
TLineSet DrawerUntouchableAfter(const TSolvePosition& next, const TLineSet& drawerUntouchableBefore, int32_t line,
                                const TLineTables& tables);

// The untouchable lines after each of many lines of one position, both sides, at a fraction of its cost per line: the
// position's touchable lines are sorted once by their lowest threat, and only those whose lowest threat a line takes
// away are looked at after it. Large (16 KiB); meant to live on the stack of one node.
class TUntouchableAfterLines {
public:
  TUntouchableAfterLines(const TSolvePosition& position, const TUntouchable& before, const TLineTables& tables);

  // The untouchable lines of next, the position after the mover drew the line: those of
  // next's mover and of next's other (the drawer), each by itself.
  TLineSet MoverAfter(const TSolvePosition& next, int32_t line) const;
  TLineSet OtherAfter(const TSolvePosition& next, int32_t line) const;
  TUntouchable After(const TSolvePosition& next, int32_t line) const {
    return TUntouchable{MoverAfter(next, line), OtherAfter(next, line)};
  }

private:
  // Touchable lines of one player by their lowest threat (a line of the other player).
  // Rows are filled only for threats in Used, so the whole never needs clearing.
  struct TByLowestThreat {
    TLineSet Used;
    uint64_t Lines[MaxSolveLines][LineSetWords];

    void Fill(const TLineSet& touchable, const TLineSet& threats, const TLineTables& tables);
    // The lines whose lowest threat is one of these.
    TLineSet Of(const TLineSet& threats) const;
  };

  const TLineTables& Tables;
  TUntouchable Before;
  TByLowestThreat MoverLines;  // the mover's touchable lines, by a line of the other
  TByLowestThreat OtherLines;  // the other's touchable lines, by a line of the mover
};

}  // namespace vexa
