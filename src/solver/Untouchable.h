#pragma once
// Each player's lines that the other can never take away, worked out for a position from
// scratch or, much cheaper, from those of the position before the last line.

#include <cstring>
#include <type_traits>
#include <vector>

#include "solver/LineSet.h"
#include "solver/LineTables.h"
#include "solver/Symmetries.h"

namespace vexa {

// Whether the search keeps, at each depth, tables of a set of lines for each line
// (TSetsByLine below). They pay where a set is a few words. With thousands of lines each
// would take megabytes at every depth, so the widest searches work the same sets out from
// the strike tables as they go, which gives the same untouchable lines.
template <int32_t WordCount>
constexpr bool KeepsSetsByLine = WordCount <= 16;

// A set of lines for each line of a solve, as plain words. Inline where the search keeps
// such tables at every depth (KeepsSetsByLine), as they are read in its hottest loops;
// elsewhere made when first filled and kept for the next fill, as the square of thousands
// of lines takes megabytes.
template <int32_t WordCount>
class TSetsByLine {
public:
  void MakeFor(int32_t lines) {
    if constexpr (!Inline)
      if (Words.size() < size_t(lines) * WordCount) Words.resize(size_t(lines) * WordCount);
  }
  // Gives the line the set it has in another table.
  void CopyRow(int32_t line, const TSetsByLine& from) {
    std::memcpy(&At(line, 0), &from.At(line, 0), sizeof(uint64_t) * WordCount);
  }
  // The word of the line's set.
  uint64_t& At(int32_t line, int32_t word) {
    if constexpr (Inline) return Words[line][word];
    else return Words[size_t(line) * WordCount + size_t(word)];
  }
  const uint64_t& At(int32_t line, int32_t word) const {
    if constexpr (Inline) return Words[line][word];
    else return Words[size_t(line) * WordCount + size_t(word)];
  }

private:
  static constexpr bool Inline = KeepsSetsByLine<WordCount>;
  std::conditional_t<Inline, uint64_t[TLineSetOf<WordCount>::Capacity][WordCount], std::vector<uint64_t>> Words;
};

// Each player's lines of a position that no open line of the other strikes: the other can
// never take them away, only the player's own moves can.
template <int32_t WordCount>
struct TUntouchableOf {
  TLineSetOf<WordCount> Mover;
  TLineSetOf<WordCount> Other;
};

using TUntouchable = TUntouchableOf<LineSetWords>;

template <int32_t WordCount>
TUntouchableOf<WordCount> UntouchableIn(const TSolvePositionOf<WordCount>& position,
                                        const TStrikesOf<WordCount>& tables);

// next.Other's untouchable lines, where next is the position after the mover of a
// position drew the line, from the mover's untouchable lines of that position.
template <int32_t WordCount>
TLineSetOf<WordCount> DrawerUntouchableAfter(const TSolvePositionOf<WordCount>& next,
                                             const TLineSetOf<WordCount>& drawerUntouchableBefore, int32_t line,
                                             const TStrikesOf<WordCount>& tables);

// One player's touchable lines, listed by each of his lines whose drawing makes them
// untouchable. Rows are filled only for his open lines, the only ones asked about, so the
// whole never needs clearing.
template <int32_t WordCount>
class TMadeUntouchable {
public:
  using TLines = TLineSetOf<WordCount>;

  // own: the player's open lines; touchable: those of them that threats, the opponent's
  // open lines, strike.
  void Fill(const TLines& own, const TLines& touchable, const TLines& threats, const TStrikesOf<WordCount>& tables);
  // The same for a later position, where both players' open lines are fewer, from
  // before, the listing of the earlier one with threatsBefore the opponent's lines there.
  void FillFrom(const TMadeUntouchable& before, const TLines& threatsBefore, const TLines& own, const TLines& touchable,
                const TLines& threats, const TStrikesOf<WordCount>& tables);
  // The player's untouchable lines after he drew one of his open lines: untouchableBefore
  // were those before it, openAfter are his open lines after it. The line's row may hold
  // lines it strikes, or that were untouchable already: the first are not in openAfter,
  // the second are in untouchableBefore.
  TLines UntouchableAfter(const TLines& untouchableBefore, const TLines& openAfter, int32_t line) const {
    TLines made;
    for (int32_t w = 0; w < WordCount; ++w) made.Words[w] = Lines.At(line, w);
    return (untouchableBefore | made) & openAfter;
  }

private:
  TSetsByLine<WordCount> Lines;

  void AddMakersOf(int32_t line, const TLines& own, const TLines& threats, const TStrikesOf<WordCount>& tables);
};

// A listing with the opponent's open lines it was made for, from which the listing of a
// later position is derived (TMadeUntouchable::FillFrom); none when Made is null.
template <int32_t WordCount>
struct TListingOf {
  const TMadeUntouchable<WordCount>* Made = nullptr;
  TLineSetOf<WordCount> Threats;
};

// Whose touchable lines TUntouchableAfterLines lists by the lines that make them
// untouchable: nobody's, the mover's or the other's.
enum class TListedByMakers { None, MoverLines, OtherLines };

// The listing asked for where the search keeps such tables, else none.
template <int32_t WordCount>
constexpr TListedByMakers ListedWhereKept(TListedByMakers listed) {
  return KeepsSetsByLine<WordCount> ? listed : TListedByMakers::None;
}

// The untouchable lines after each of many lines of one position, both sides, at a
// fraction of their cost from scratch: the other's touchable lines are sorted once by
// their lowest threat, and only those whose lowest threat a line takes away are looked at
// after it; one player's, when asked for, are listed once by the lines that make them
// untouchable. Large: two tables of a set of lines for each line (16 KiB with four words,
// 256 KiB with sixteen), which the widest searches do without (KeepsSetsByLine).
template <int32_t WordCount>
class TUntouchableAfterLines {
public:
  using TLines = TLineSetOf<WordCount>;
  using TPosition = TSolvePositionOf<WordCount>;

  // listed: whose touchable lines to list once, by each of that player's lines, as those
  // that drawing it makes untouchable. It pays where the untouchable lines are asked
  // after most of that player's lines: OtherAfter for the mover's lines, OtherAfterOwnLine
  // for the other's. Otherwise they are worked out for each line asked about.
  // derivedFrom: the same player's listing for an earlier position, to derive this one
  // from, or none.
  TUntouchableAfterLines(const TPosition& position, const TUntouchableOf<WordCount>& before,
                         const TStrikesOf<WordCount>& tables, TListedByMakers listed,
                         const TListingOf<WordCount>& derivedFrom = {})
      : Tables(tables) {
    Reset(position, before, listed, derivedFrom);
  }
  // One to be Reset for each position in turn, which saves making a large object anew.
  explicit TUntouchableAfterLines(const TStrikesOf<WordCount>& tables) : Tables(tables) {}
  // Now for this position, as the first constructor makes it.
  void Reset(const TPosition& position, const TUntouchableOf<WordCount>& before, TListedByMakers listed,
             const TListingOf<WordCount>& derivedFrom = {});

  // The untouchable lines of next, the position after the mover drew the line (one of his
  // open lines in the position given): those of next's mover and of next's other (the
  // drawer), each by itself.
  TLines MoverAfter(const TPosition& next, int32_t line) const;
  TLines OtherAfter(const TPosition& next, int32_t line) const {
    if (Listed == TListedByMakers::MoverLines) return ByMaker.UntouchableAfter(Before.Mover, next.Other, line);
    return DrawerUntouchableAfter(next, Before.Mover, line, Tables);
  }
  // The untouchable lines of the other in afterReply, the position after the mover drew
  // the line and the other the reply, from those of the other after the line alone.
  TLines OtherAfterReply(const TPosition& afterReply, int32_t line, int32_t reply, const TLines& otherAfterLine) const;
  // The untouchable lines of the other in afterOwnLine, the position after he drew one of
  // his open lines while the mover passed. (DrawerUntouchableAfter wants the drawer's
  // lines as Other and his opponent's as Mover, as afterOwnLine has them.)
  TLines OtherAfterOwnLine(const TPosition& afterOwnLine, int32_t line) const {
    if (Listed == TListedByMakers::OtherLines) return ByMaker.UntouchableAfter(Before.Other, afterOwnLine.Other, line);
    return DrawerUntouchableAfter(afterOwnLine, Before.Other, line, Tables);
  }
  // The listed player's listing, or none (TListedByMakers::None).
  TListingOf<WordCount> Listing() const {
    if (Listed == TListedByMakers::None) return TListingOf<WordCount>{};
    return TListingOf<WordCount>{&ByMaker, Listed == TListedByMakers::MoverLines ? Position.Other : Position.Mover};
  }
  TUntouchableOf<WordCount> After(const TPosition& next, int32_t line) const {
    return TUntouchableOf<WordCount>{MoverAfter(next, line), OtherAfter(next, line)};
  }

private:
  // Touchable lines of one player by their lowest threat (a line of the other player).
  // Rows are filled only for threats in Used, so the whole never needs clearing.
  struct TByLowestThreat {
    TLines Used;
    TSetsByLine<WordCount> Lines;

    void Fill(const TLines& touchable, const TLines& threats, const TStrikesOf<WordCount>& tables);
    // The lines whose lowest threat is one of these.
    TLines Of(const TLines& threats) const;
  };

  const TStrikesOf<WordCount>& Tables;
  TPosition Position;
  TUntouchableOf<WordCount> Before;
  TListedByMakers Listed = TListedByMakers::None;
  TMadeUntouchable<WordCount> ByMaker;  // the listed player's touchable lines
  // The other's touchable lines, by a line of the mover. Sorted when first needed: where
  // every line must be refuted, most positions need it for none.
  mutable TByLowestThreat OtherLines;
  mutable bool OtherLinesFilled = false;

  const TByLowestThreat& OtherLinesByThreat() const;
  // The other's touchable lines that lose a threat when these lines of the mover go:
  // with the table, only those whose lowest threat goes, else every one. Either holds every
  // line that losing them can make untouchable.
  TLines OtherTouchableThreatenedBy(const TLines& threats) const;
};

}  // namespace vexa
