#include "solver/Untouchable.h"

#include <bit>

namespace vexa {

namespace {

// The lines that no line of threats strikes, by everything the threats strike.
template <int32_t WordCount>
TLineSetOf<WordCount> UntouchableAmong(const TLineSetOf<WordCount>& lines, const TLineSetOf<WordCount>& threats,
                                       const TStrikesOf<WordCount>& tables) {
  TLineSetOf<WordCount> reach;
  ForEachLine(threats, [&](int32_t line) { reach |= tables.OtherStruck(line); });
  return lines - reach;
}

// The candidates that no line of threats strikes, each looked at by itself: cheaper than
// UntouchableAmong when the candidates are few and the threats many. Without a branch
// per candidate, as whether one is struck is no better than a coin toss to the
// processor's branch prediction.
template <int32_t WordCount>
TLineSetOf<WordCount> UnstruckAmong(const TLineSetOf<WordCount>& candidates, const TLineSetOf<WordCount>& threats,
                                    const TStrikesOf<WordCount>& tables) {
  TLineSetOf<WordCount> unstruck;
  for (int32_t w = 0; w < WordCount; ++w) {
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

template <int32_t WordCount>
TUntouchableOf<WordCount> UntouchableIn(const TSolvePositionOf<WordCount>& position,
                                        const TStrikesOf<WordCount>& tables) {
  return TUntouchableOf<WordCount>{UntouchableAmong(position.Mover, position.Other, tables),
                                   UntouchableAmong(position.Other, position.Mover, tables)};
}

// The drawer's untouchable lines after the line, from his before it. Lines only leave
// open sets, so a line untouchable before stays so while it is open. A line of the drawer
// that was not untouchable becomes so only when the other lost every line striking it: one
// of the lines the move struck for the other, so it lies in ReachOfOtherStruck. Strikes go
// both ways (LineTables), which makes "strikes x" and "x strikes" the same. Only those few
// candidates are looked at, instead of every threat of the position.
template <int32_t WordCount>
TLineSetOf<WordCount> DrawerUntouchableAfter(const TSolvePositionOf<WordCount>& next,
                                             const TLineSetOf<WordCount>& drawerUntouchableBefore, int32_t line,
                                             const TStrikesOf<WordCount>& tables) {
  const TLineSetOf<WordCount> candidates = (next.Other & tables.ReachOfOtherStruck(line)) - drawerUntouchableBefore;
  return (drawerUntouchableBefore & next.Other) | UnstruckAmong(candidates, next.Mover, tables);
}

template <int32_t WordCount>
void TUntouchableAfterLines<WordCount>::TByLowestThreat::Fill(const TLines& touchable, const TLines& threats,
                                                              const TStrikesOf<WordCount>& tables) {
  Used = TLines();
  Lines.MakeFor(tables.Count());
  ForEachLine(touchable, [&](int32_t line) {
    const int32_t lowest = (tables.OtherStruck(line) & threats).First();
    if (!Used.Has(lowest)) {
      Used.Add(lowest);
      for (int32_t w = 0; w < WordCount; ++w) Lines.At(lowest, w) = 0;
    }
    Lines.At(lowest, line >> 6) |= uint64_t(1) << (line & 63);
  });
}

template <int32_t WordCount>
TLineSetOf<WordCount> TUntouchableAfterLines<WordCount>::TByLowestThreat::Of(const TLines& threats) const {
  TLines lines;
  ForEachLine(threats & Used, [&](int32_t threat) {
    for (int32_t w = 0; w < WordCount; ++w) lines.Words[w] |= Lines.At(threat, w);
  });
  return lines;
}

// A touchable line becomes untouchable after a line of its player exactly when that line
// strikes every threat it has. Strikes go both ways, so the lines that do are those that
// every threat strikes: the threats' strike sets, intersected. They are few, and are
// found once for the position instead of once for every line drawn.
template <int32_t WordCount>
void TMadeUntouchable<WordCount>::Fill(const TLines& own, const TLines& touchable, const TLines& threats,
                                       const TStrikesOf<WordCount>& tables) {
  Lines.MakeFor(tables.Count());
  ForEachLine(own, [&](int32_t maker) {
    for (int32_t w = 0; w < WordCount; ++w) Lines.At(maker, w) = 0;
  });
  ForEachLine(touchable, [&](int32_t line) { AddMakersOf(line, own, threats, tables); });
}

// Lines only leave open sets, so the player's touchable lines now were touchable before,
// with the same threats or fewer, and each has the makers it had (those still open) and
// maybe more. Only a line that one of the threats gone strikes can have more; the others
// keep theirs. A row copied may also hold lines that are no longer open or touchable: the
// first drop out by openAfter in UntouchableAfter, the second are among
// untouchableBefore there.
template <int32_t WordCount>
void TMadeUntouchable<WordCount>::FillFrom(const TMadeUntouchable& before, const TLines& threatsBefore,
                                           const TLines& own, const TLines& touchable, const TLines& threats,
                                           const TStrikesOf<WordCount>& tables) {
  Lines.MakeFor(tables.Count());
  ForEachLine(own, [&](int32_t maker) { Lines.CopyRow(maker, before.Lines); });
  TLines changed;
  ForEachLine(threatsBefore - threats, [&](int32_t gone) { changed |= tables.OtherStruck(gone); });
  ForEachLine(touchable & changed, [&](int32_t touched) { AddMakersOf(touched, own, threats, tables); });
}

template <int32_t WordCount>
void TMadeUntouchable<WordCount>::AddMakersOf(int32_t line, const TLines& own, const TLines& threats,
                                              const TStrikesOf<WordCount>& tables) {
  // Drawing a line that overlaps this one takes it away instead.
  TLines makers = own - tables.OwnStruck(line);
  ForEachLine(tables.OtherStruck(line) & threats, [&](int32_t threat) { makers &= tables.OtherStruck(threat); });
  ForEachLine(makers, [&](int32_t maker) { Lines.At(maker, line >> 6) |= uint64_t(1) << (line & 63); });
}

template <int32_t WordCount>
void TUntouchableAfterLines<WordCount>::Reset(const TPosition& position, const TUntouchableOf<WordCount>& before,
                                              TListedByMakers listed, const TListingOf<WordCount>& derivedFrom) {
  Position = position;
  Before = before;
  Listed = listed;
  OtherLinesFilled = false;
  // The rows of the tables are left unset on purpose: only those filled are ever read.
  if (listed == TListedByMakers::None) return;
  const bool mover = listed == TListedByMakers::MoverLines;
  const TLines& own = mover ? position.Mover : position.Other;
  const TLines& threats = mover ? position.Other : position.Mover;
  const TLines touchable = own - (mover ? before.Mover : before.Other);
  if (derivedFrom.Made) ByMaker.FillFrom(*derivedFrom.Made, derivedFrom.Threats, own, touchable, threats, Tables);
  else ByMaker.Fill(own, touchable, threats, Tables);
}

template <int32_t WordCount>
const typename TUntouchableAfterLines<WordCount>::TByLowestThreat&
TUntouchableAfterLines<WordCount>::OtherLinesByThreat() const {
  if (!OtherLinesFilled) {
    OtherLines.Fill(Position.Other - Before.Other, Position.Mover, Tables);
    OtherLinesFilled = true;
  }
  return OtherLines;
}

template <int32_t WordCount>
TLineSetOf<WordCount> TUntouchableAfterLines<WordCount>::OtherTouchableThreatenedBy(const TLines& threats) const {
  if constexpr (KeepsSetsByLine<WordCount>) {
    return OtherLinesByThreat().Of(threats);
  } else {
    TLines struck;
    ForEachLine(threats & Position.Mover, [&](int32_t threat) { struck |= Tables.OtherStruck(threat); });
    return struck & (Position.Other - Before.Other);
  }
}

// As DrawerUntouchableAfter, for both sides and with fewer candidates: a touchable line
// becomes untouchable only
// when the move takes away every threat it had, its lowest among them. For the drawer's
// lines the threats taken are the other's lines the line strikes; for the other's lines,
// the drawer's own lines the line strikes.
template <int32_t WordCount>
TLineSetOf<WordCount> TUntouchableAfterLines<WordCount>::MoverAfter(const TPosition& next, int32_t line) const {
  const TLines candidates = OtherTouchableThreatenedBy(Tables.OwnStruck(line)) & next.Mover;
  return (Before.Other & next.Mover) | UnstruckAmong(candidates, next.Other, Tables);
}

// A line of the other that is touchable after the line but not after the reply lost
// every threat it had to one of the two moves, its lowest threat in this position among
// them: the line struck it as the mover's own, or the reply struck it as the other's.
template <int32_t WordCount>
TLineSetOf<WordCount> TUntouchableAfterLines<WordCount>::OtherAfterReply(const TPosition& afterReply, int32_t line,
                                                                         int32_t reply,
                                                                         const TLines& otherAfterLine) const {
  const TLines struckThreats = Tables.OwnStruck(line) | Tables.OtherStruck(reply);
  const TLines stillOpen = otherAfterLine & afterReply.Other;
  const TLines candidates = (OtherTouchableThreatenedBy(struckThreats) & afterReply.Other) - stillOpen;
  return stillOpen | UnstruckAmong(candidates, afterReply.Mover, Tables);
}

template TUntouchableOf<2> UntouchableIn(const TSolvePositionOf<2>&, const TStrikesOf<2>&);
template TUntouchableOf<3> UntouchableIn(const TSolvePositionOf<3>&, const TStrikesOf<3>&);
template TUntouchableOf<4> UntouchableIn(const TSolvePositionOf<4>&, const TStrikesOf<4>&);
template TUntouchableOf<8> UntouchableIn(const TSolvePositionOf<8>&, const TStrikesOf<8>&);
template TUntouchableOf<16> UntouchableIn(const TSolvePositionOf<16>&, const TStrikesOf<16>&);
template TUntouchableOf<32> UntouchableIn(const TSolvePositionOf<32>&, const TStrikesOf<32>&);
template TUntouchableOf<144> UntouchableIn(const TSolvePositionOf<144>&, const TStrikesOf<144>&);
template TLineSetOf<2> DrawerUntouchableAfter(const TSolvePositionOf<2>&, const TLineSetOf<2>&, int32_t,
                                              const TStrikesOf<2>&);
template TLineSetOf<3> DrawerUntouchableAfter(const TSolvePositionOf<3>&, const TLineSetOf<3>&, int32_t,
                                              const TStrikesOf<3>&);
template TLineSetOf<4> DrawerUntouchableAfter(const TSolvePositionOf<4>&, const TLineSetOf<4>&, int32_t,
                                              const TStrikesOf<4>&);
template TLineSetOf<8> DrawerUntouchableAfter(const TSolvePositionOf<8>&, const TLineSetOf<8>&, int32_t,
                                              const TStrikesOf<8>&);
template TLineSetOf<16> DrawerUntouchableAfter(const TSolvePositionOf<16>&, const TLineSetOf<16>&, int32_t,
                                               const TStrikesOf<16>&);
template TLineSetOf<32> DrawerUntouchableAfter(const TSolvePositionOf<32>&, const TLineSetOf<32>&, int32_t,
                                               const TStrikesOf<32>&);
template TLineSetOf<144> DrawerUntouchableAfter(const TSolvePositionOf<144>&, const TLineSetOf<144>&, int32_t,
                                                const TStrikesOf<144>&);
template class TMadeUntouchable<2>;
template class TMadeUntouchable<3>;
template class TMadeUntouchable<4>;
template class TMadeUntouchable<8>;
template class TMadeUntouchable<16>;
template class TMadeUntouchable<32>;
template class TMadeUntouchable<144>;
template class TUntouchableAfterLines<2>;
template class TUntouchableAfterLines<3>;
template class TUntouchableAfterLines<4>;
template class TUntouchableAfterLines<8>;
template class TUntouchableAfterLines<16>;
template class TUntouchableAfterLines<32>;
template class TUntouchableAfterLines<144>;

}  // namespace vexa
