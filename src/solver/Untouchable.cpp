#include "solver/Untouchable.h"

#include <bit>

namespace vexa {

namespace {

// The lines that no line of threats strikes, by everything the threats strike.
TLineSet UntouchableAmong(const TLineSet& lines, const TLineSet& threats, const TLineTables& tables) {
  TLineSet reach;
  ForEachLine(threats, [&](int32_t line) { reach |= tables.OtherStruck(line); });
  return lines - reach;
}

// The candidates that no line of threats strikes, each looked at by itself: cheaper than
// UntouchableAmong when the candidates are few and the threats many. Without a branch
// per candidate, as whether one is struck is no better than a coin toss to the
// processor's branch prediction.
TLineSet UnstruckAmong(const TLineSet& candidates, const TLineSet& threats, const TLineTables& tables) {
  TLineSet unstruck;
  for (int32_t w = 0; w < LineSetWords; ++w) {
    uint64_t bits = candidates.Words[w];
    uint64_t kept = 0;
    while (bits) {
      const int32_t bit = std::countr_zero(bits);
      kept |= uint64_t(!tables.OtherStruck(64 * w + bit).Intersects(threats)) << bit;
      bits &= bits - 1;
    }
    unstruck.Words[w] = kept;
  }
  return unstruck;
}

}  // namespace

TUntouchable UntouchableIn(const TSolvePosition& position, const TLineTables& tables) {
  return TUntouchable{UntouchableAmong(position.Mover, position.Other, tables),
                      UntouchableAmong(position.Other, position.Mover, tables)};
}

// The drawer's untouchable lines after the line, from his before it. Lines only leave
// open sets, so a line untouchable before stays so while it is open. A line of the drawer
// that was not untouchable becomes so only when the other lost every line striking it: one
// of the lines the move struck for the other, so it lies in ReachOfOtherStruck. Strikes go
// both ways (LineTables), which makes "strikes x" and "x strikes" the same. Only those few
// candidates are looked at, instead of every threat of the position.
TLineSet DrawerUntouchableAfter(const TSolvePosition& next, const TLineSet& drawerUntouchableBefore, int32_t line,
                                const TLineTables& tables) {
  const TLineSet candidates = (next.Other & tables.ReachOfOtherStruck(line)) - drawerUntouchableBefore;
  return (drawerUntouchableBefore & next.Other) | UnstruckAmong(candidates, next.Mover, tables);
}

void TUntouchableAfterLines::TByLowestThreat::Fill(const TLineSet& touchable, const TLineSet& threats,
                                                   const TLineTables& tables) {
  ForEachLine(touchable, [&](int32_t line) {
    const int32_t lowest = (tables.OtherStruck(line) & threats).First();
    if (!Used.Has(lowest)) {
      Used.Add(lowest);
      for (uint64_t& word : Lines[lowest]) word = 0;
    }
    Lines[lowest][line >> 6] |= uint64_t(1) << (line & 63);
  });
}

TLineSet TUntouchableAfterLines::TByLowestThreat::Of(const TLineSet& threats) const {
  TLineSet lines;
  ForEachLine(threats & Used, [&](int32_t threat) {
    for (int32_t w = 0; w < LineSetWords; ++w) lines.Words[w] |= Lines[threat][w];
  });
  return lines;
}

TUntouchableAfterLines::TUntouchableAfterLines(const TSolvePosition& position, const TUntouchable& before,
                                               const TLineTables& tables)
    : Tables(tables), Before(before) {
  // Lines[] is left unset on purpose: only rows in Used, which starts empty, are ever read.
  MoverLines.Fill(position.Mover - before.Mover, position.Other, tables);
  OtherLines.Fill(position.Other - before.Other, position.Mover, tables);
}

// As DrawerUntouchableAfter, for both sides and with fewer candidates: a touchable line
// becomes untouchable only
// when the move takes away every threat it had, its lowest among them. For the drawer's
// lines the threats taken are the other's lines the line strikes; for the other's lines,
// the drawer's own lines the line strikes.
TLineSet TUntouchableAfterLines::MoverAfter(const TSolvePosition& next, int32_t line) const {
  const TLineSet candidates = OtherLines.Of(Tables.OwnStruck(line)) & next.Mover;
  return (Before.Other & next.Mover) | UnstruckAmong(candidates, next.Other, Tables);
}

TLineSet TUntouchableAfterLines::OtherAfter(const TSolvePosition& next, int32_t line) const {
  const TLineSet candidates = MoverLines.Of(Tables.OtherStruck(line)) & next.Other;
  return (Before.Mover & next.Other) | UnstruckAmong(candidates, next.Mover, Tables);
}

}  // namespace vexa
