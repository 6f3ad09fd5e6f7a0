#include "solver/Split.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "board/RasterField.h"
#include "players/Player.h"
#include "solver/LineTables.h"
#include "solver/Mirror.h"
#include "solver/Search.h"
#include "solver/SearchOrder.h"
#include "solver/Symmetries.h"
#include "solver/TranspositionTable.h"
#include "solver/Untouchable.h"

namespace vexa {

namespace {

// The split only orders lines and tries the bounds; the search it asks never proves
// anything, so its table stays empty.
constexpr size_t UnusedTableBytes = size_t(1) << 12;

// Walks the proof's tree depth first, in the search's order at every ply.
template <int32_t WordCount>
class TSplitter {
public:
  using TPosition = TSolvePositionOf<WordCount>;

  TSplitter(const TRaster& raster, const TLineTables& lineTables, const int32_t playerIds[2])
      : LineTables(lineTables),
        Tables(lineTables),
        Symmetries(lineTables),
        Mirrors(Tables),
        Table(UnusedTableBytes),
        Search(Tables, Symmetries, Table, &Mirrors),
        PlayerIds{playerIds[0], playerIds[1]} {
    Mirrors.AddFor(raster, lineTables, Symmetries);
  }

  void Run(const TPosition& root, int32_t depth, TSplit& split) {
    split.Symmetries = Symmetries.Count();
    int32_t order[TLineSetOf<WordCount>::Capacity];
    bool winsAtOnce = false;
    const int32_t count = LinesInSearchOrder(Search, Tables, root, order, winsAtOnce);
    for (int32_t rank = 0; rank < count; ++rank) {
      split.FirstLines.push_back(MoveOf(order[rank], 0));
      split.FirstLineRanks.push_back(Tables.Rank(order[rank]));
    }
    Visit(root, depth, true, split);
  }

private:
  const TLineTables& LineTables;
  const TStrikesOf<WordCount> Tables;
  const TSymmetries Symmetries;
  TMirrorsOf<WordCount> Mirrors;
  TTranspositionTable<WordCount> Table;
  TSearch<WordCount> Search;
  const int32_t PlayerIds[2];
  std::vector<TMove> Lines;  // from the root to the position visited
  std::vector<int32_t> Path;
  // The positions met so far, by their canonical form's hash: the canonical form and the path.
  std::unordered_map<uint64_t, std::vector<std::pair<TPosition, std::vector<int32_t>>>> Seen;

  TMove MoveOf(int32_t line, size_t ply) const {
    TMove move = LineTables.Line(line);
    move.Player = PlayerIds[ply % 2];
    return move;
  }

  // What the bounds and the mirrors make of the position after the line, for its mover:
  // the search's ordering of that one line tells, as it leaves out a line after which the
  // other wins at once and reports one after which he loses at once.
  TSolveResult SettledAfter(const TPosition& position, int32_t line,
                            const TUntouchableAfterLines<WordCount>& afterLines) {
    TLineSetOf<WordCount> single;
    single.Add(line);
    int32_t order[1];
    bool winsAtOnce = false;
    if (Search.OrderMoves(position, single, order, true, winsAtOnce, afterLines) == 0) return TSolveResult::Win;
    return winsAtOnce ? TSolveResult::Loss : TSolveResult::Unknown;
  }

  // The path of an earlier position that is this one up to a symmetry; registers it
  // when there is none.
  const std::vector<int32_t>* TwinOrNote(const TPosition& position) {
    uint64_t hash = 0;
    const TPosition key = Symmetries.Canonical(position, hash);
    auto& bucket = Seen[hash];
    for (const auto& [seen, path] : bucket)
      if (seen.Mover == key.Mover && seen.Other == key.Other && seen.Spare == key.Spare) return &path;
    bucket.emplace_back(key, Path);
    return nullptr;
  }

  void AddUnit(TSplit& split, TSolveResult result, const std::vector<int32_t>* twinOf = nullptr) {
    if (split.Units.size() >= MaxSplitUnits)
      throw TSplitTooLarge("more than " + std::to_string(MaxSplitUnits) + " units; split less deep");
    split.Units.push_back(TSplitUnit{Lines, Path, result, twinOf ? *twinOf : std::vector<int32_t>()});
  }

  void Visit(const TPosition& position, int32_t depthLeft, bool isRoot, TSplit& split) {
    int32_t order[TLineSetOf<WordCount>::Capacity];
    bool winsAtOnce = false;
    const int32_t count = LinesInSearchOrder(Search, Tables, position, order, winsAtOnce);
    const TUntouchableAfterLines<WordCount> afterLines(position, UntouchableIn(position, Tables), Tables,
                                                       TListedByMakers::None);
    TSolveResult settled[TLineSetOf<WordCount>::Capacity];
    bool wonAtOnce = false;
    for (int32_t rank = 0; rank < count; ++rank) {
      settled[rank] = SettledAfter(position, order[rank], afterLines);
      wonAtOnce = wonAtOnce || settled[rank] == TSolveResult::Loss;
    }
    // Below the root one line that wins at once is the whole proof; at the root every
    // first line is listed, for a table of all winning lines.
    if (!isRoot && (wonAtOnce || count == 0)) {
      AddUnit(split, count == 0 ? TSolveResult::Loss : TSolveResult::Win);
      return;
    }
    for (int32_t rank = 0; rank < count; ++rank)
      VisitAfter(position, order[rank], rank, settled[rank], depthLeft, split);
  }

  void VisitAfter(const TPosition& position, int32_t line, int32_t rank, TSolveResult settled, int32_t depthLeft,
                  TSplit& split) {
    Lines.push_back(MoveOf(line, Lines.size()));
    Path.push_back(rank);
    const TPosition next{position.Other - Tables.OtherStruck(line), position.Mover - Tables.OwnStruck(line),
                         -position.Spare};
    if (settled != TSolveResult::Unknown) {
      AddUnit(split, settled);
    } else if (const std::vector<int32_t>* twin = TwinOrNote(next)) {
      AddUnit(split, TSolveResult::Unknown, twin);
    } else if (depthLeft == 1) {
      AddUnit(split, TSolveResult::Unknown);
    } else {
      Visit(next, depthLeft - 1, false, split);
    }
    Lines.pop_back();
    Path.pop_back();
  }
};

template <int32_t WordCount>
TSplit SplitWith(const TRaster& raster, const TLineTables& lineTables, const TPlayer& mover, const TPlayer& other,
                 int32_t depth) {
  const TSolvePositionOf<WordCount> root{lineTables.OpenIn<WordCount>(mover.RemainingField),
                                         lineTables.OpenIn<WordCount>(other.RemainingField), 0};
  const int32_t playerIds[2] = {mover.Id, other.Id};
  auto splitter = std::make_unique<TSplitter<WordCount>>(raster, lineTables, playerIds);
  TSplit split;
  splitter->Run(root, depth, split);
  return split;
}

}  // namespace

TSplit SplitPosition(const TRaster& raster, const TPlayer& mover, const TPlayer& other, int32_t depth) {
  if (depth < 1 || depth > MaxSplitDepth) throw std::invalid_argument("split depth out of range");
  const TLineTables tables(raster, mover.RemainingField, other.RemainingField);
  switch (WordsFor(tables.Count())) {
    case 2: return SplitWith<2>(raster, tables, mover, other, depth);
    case 3: return SplitWith<3>(raster, tables, mover, other, depth);
    case 4: return SplitWith<4>(raster, tables, mover, other, depth);
    case 8: return SplitWith<8>(raster, tables, mover, other, depth);
    case 16: return SplitWith<16>(raster, tables, mover, other, depth);
    case 32: return SplitWith<32>(raster, tables, mover, other, depth);
    default: return SplitWith<SearchWordsMost>(raster, tables, mover, other, depth);
  }
}

}  // namespace vexa
