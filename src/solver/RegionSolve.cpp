#include "solver/RegionSolve.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <map>
#include <memory>
#include <optional>

#include "board/RasterField.h"
#include "players/Player.h"
#include "solver/GameValues.h"
#include "solver/LineGraph.h"
#include "solver/LineTables.h"
#include "solver/RegionValues.h"
#include "solver/Regions.h"
#include "solver/SearchedBounds.h"
#include "solver/SumSearch.h"
#include "solver/Thermographs.h"

namespace vexa {

// Why a position may be solved region by region. The items are each player's open lines
// and the regions the sets of items closed under interaction (argued in Regions.cpp): a
// move in one region strikes nothing outside it, so the position is the sum of its
// regions as games, and its outcome follows from the values of the regions (GameValues):
// a region may be replaced by any game of its value. Left is the mover.
// - A region where one player alone can move is worth MostMoves of it to him, an
//   integer (Regions.cpp argues that it plays as that many spare moves).
// - A region of both players small enough to value by trying every move (RegionValues)
//   gets its canonical value. Where that is an integer, the region counts as that many
//   spare moves for one player, which is exactly what the search's spare count is.
// - The integers are added up into the spare count; the other regions are searched
//   together (as the search always did), with that spare count, when some region has no
//   value; when every region has one, the sum of the values decides: the mover wins
//   exactly when not sum ≤ 0.
// - A first line in a region changes only that region: the line wins exactly when the
//   other, to move in the sum with that region's value replaced by the value after the
//   line, loses (0 ≤ that sum). Where the region was counted in the spare count and the
//   value after the line is an integer too, the spare count changes by the difference;
//   else the region after the line is searched with the others.

namespace {

using TClock = std::chrono::steady_clock;

// Regions of both players valued by trying every move (TSolveOptions::ItemsValued) give
// up after so many positions (of connected parts) or comparisons of values each, and are
// then searched.
constexpr int64_t PositionsValued = 20000;
constexpr int64_t ComparisonsPerRegion = 2000000;
// Positions of a sum of values played out (SumSearch) before the sum is added up instead.
constexpr int64_t SumPositions = 200000;

// A search for a bound of a region alone (SearchedBounds) that takes longer leaves the
// bound as it was: the regions for which it pays are small, and the search of every
// region left open together comes next anyway.
constexpr double BoundSearchSeconds = 0.2;

// One region: its lines for each player, numbered on their own, and its value.
struct TRegion {
  std::vector<TMove> Lines[2];
  std::unique_ptr<TLineTables> Tables;
  std::unique_ptr<TStrikesOf<LineSetWords>> Strikes;
  // For a region with a value where both players can move: the value after each of the
  // mover's lines, by its number (none where it took too much work).
  std::vector<std::optional<int32_t>> After;
  TLineSet Left, Right;
  std::optional<int32_t> Value;  // canonical, in the shared store
  TValueBounds Bounds;           // on the value, for a region without one
  // The same or sharper, by searches of the region alone (SearchedBounds). Unlike Bounds,
  // they need not hold after a line in the region.
  TValueBounds Proven;

  // The value after the mover draws this line of the region, if known.
  std::optional<int32_t> ValueAfter(const TMove& line, TGameValues& store) const {
    const int32_t number = Tables->NumberOf(line);
    if (Right.Empty()) return store.FromInteger(MostMoves(Left - Strikes->OwnStruck(number), *Strikes));
    return number < int32_t(After.size()) ? After[size_t(number)] : std::nullopt;
  }
};

void ValueRegion(const TRaster& raster, const TField& mover, const TField& other, int32_t itemsValued, TRegion& region,
                 TGameValues& store, int64_t& positions) {
  // A region of more lines than a valued region's sets hold is told so before its tables
  // are made, which for thousands of lines take much of a second and tens of MB.
  if (std::max(region.Lines[0].size(), region.Lines[1].size()) > size_t(TLineSet::Capacity))
    throw TTooManyLines("more lines than a valued region's sets hold");
  const TField left = OnlyOpen(mover, region.Lines[0]), right = OnlyOpen(other, region.Lines[1]);
  region.Tables = std::make_unique<TLineTables>(raster, left, right);
  region.Strikes = std::make_unique<TStrikesOf<LineSetWords>>(*region.Tables);
  region.Left = region.Tables->OpenIn<LineSetWords>(left);
  region.Right = region.Tables->OpenIn<LineSetWords>(right);
  if (region.Right.Empty()) {
    region.Value = store.FromInteger(MostMoves(region.Left, *region.Strikes));
  } else if (region.Left.Empty()) {
    region.Value = store.FromInteger(-MostMoves(region.Right, *region.Strikes));
  } else if (region.Left.Count() + region.Right.Count() <= itemsValued) {
    TRegionValues values(store, *region.Strikes, PositionsValued);
    store.WorkAllowed = store.Work + ComparisonsPerRegion;
    region.Value = values.Value(region.Left, region.Right);
    store.WorkAllowed = INT64_MAX;
    // What the solve asks of the region later: its value after each of the mover's lines,
    // kept here, so that its positions' values can go and leave their memory to the
    // regions valued after it.
    if (region.Value) {
      region.After.resize(size_t(region.Tables->Count()));
      ForEachLine(region.Left, [&](int32_t line) {
        region.After[size_t(line)] = values.Value(region.Left - region.Strikes->OwnStruck(line),
                                                  region.Right - region.Strikes->OtherStruck(line));
      });
    }
    positions += values.PositionsValued();
  }
}

bool InEnumerationOrder(const TMove& a, const TMove& b) {
  if (a.Y != b.Y) return a.Y < b.Y;
  if (a.X != b.X) return a.X < b.X;
  return a.Direction < b.Direction;
}

class TRegionSolve {
public:
  TRegionSolve(const TRaster& raster, const TPlayer& mover, const TPlayer& other, const TSolveOptions& options)
      : Raster(raster), Mover(mover), Other(other), Options(options), Start(TClock::now()) {}

  TSolveReport Solve();

private:
  const TRaster& Raster;
  const TPlayer& Mover;
  const TPlayer& Other;
  const TSolveOptions& Options;
  TClock::time_point Start;
  TGameValues Store;
  TThermographs Thermographs{Store};
  std::vector<TRegion> Regions;
  std::vector<size_t> Searched;  // regions without an integer value, searched together
  // Valued regions whose values add up to an integer, folded into the spare count as one
  // (GroupValue, canonical) where some region has no value.
  std::vector<size_t> Grouped;
  int32_t GroupValue = 0;
  int32_t Spare = 0;  // the integer regions' values added up
  bool AllValued = true;
  TSolveReport Report;
  std::map<int32_t, bool> WinsBySpare;  // for lines that leave the search's regions as they are

  void Split();
  void FoldValuedGroup();
  // Runs one way of deciding the position; where it does not decide, the report is left
  // as it was before.
  template <typename Attempt>
  bool Tried(Attempt attempt) {
    const TSolveReport before = Report;
    if (attempt()) return true;
    Report = before;
    return false;
  }
  bool DecidedByMeans();
  bool DecidedByMeansWithinBounds();
  bool SharpenedBounds();
  bool SolvedByPlay();
  std::vector<int32_t> ValuesAtBounds(bool lower);
  bool PlayedOut(TSumSearch& play);
  bool AddedUp();
  void SolveByValues();
  void SolveBySearch();
  std::optional<bool> LineWinsOutside(size_t index, const TMove& line);
  TSolveReport SubSolve(const std::vector<const TRegion*>& regions, const TMove* line, bool moverToMove, int32_t spare,
                        bool allLines, double secondsAllowed = 0);
  void Note(const TMove& line, bool wins);
  bool TimeLeft(TSolveOptions& options) const;
};

void TRegionSolve::Split() {
  const TLineGraph graph(Raster, Mover.RemainingField, Other.RemainingField);
  int64_t positions = 0;
  std::vector<uint8_t> scratch(graph.Lines.size(), 0);
  for (const std::vector<int32_t>& items : RegionsOf(graph)) {
    TRegion& region = Regions.emplace_back();
    for (int32_t item : items) region.Lines[item & 1].push_back(graph.Lines[size_t(item >> 1)]);
    region.Bounds = ValueBoundsOf(graph, items, scratch);
    region.Proven = region.Bounds;
  }
  // The smallest regions are valued first: each takes little of the store's memory and
  // work, and many are needed for the means to decide. Where a large region used up the
  // store's memory first, every region after it was left without a value.
  std::vector<size_t> bySize(Regions.size());
  std::iota(bySize.begin(), bySize.end(), size_t(0));
  auto size = [&](size_t r) { return Regions[r].Lines[0].size() + Regions[r].Lines[1].size(); };
  std::stable_sort(bySize.begin(), bySize.end(), [&](size_t a, size_t b) { return size(a) < size(b); });
  for (size_t r : bySize) {
    // The comparisons and sums worked out so far may have filled much of the store; they
    // are forgotten only then, as the regions after often ask the same again.
    if (Store.Bytes() > Store.BytesAllowed / 2) Store.ForgetWorkings();
    // A region of more lines than a valued region's sets hold gets no value; it takes
    // part by its bounds, or is searched.
    try {
      ValueRegion(Raster, Mover.RemainingField, Other.RemainingField, Options.ItemsValued, Regions[r], Store,
                  positions);
    } catch (const TTooManyLines&) {
    }
  }
  for (size_t r = 0; r < Regions.size(); ++r) {
    const std::optional<int32_t> integer = Regions[r].Value ? Store.Integer(*Regions[r].Value) : std::nullopt;
    if (integer) {
      Spare += *integer;
      continue;
    }
    Searched.push_back(r);
    AllValued = AllValued && Regions[r].Value.has_value();
  }
  Report.Nodes += positions;
  for (const TRegion& region : Regions) Report.FirstLines += int32_t(region.Lines[0].size());
}

// Where some region has no value, the valued regions without an integer value would have
// to be searched with it; but when their values add up to an integer, they are together
// worth that many spare moves, as one region of that value would be. Often they do: equal
// regions of opposite roles cancel, and switches pair up. The sum is given up on when it
// takes too much work, and the regions are then searched.
void TRegionSolve::FoldValuedGroup() {
  std::vector<size_t> valued;
  std::vector<int32_t> values;
  for (size_t index : Searched)
    if (Regions[index].Value) {
      valued.push_back(index);
      values.push_back(*Regions[index].Value);
    }
  if (valued.empty()) return;
  std::optional<int32_t> sum;
  Store.WorkAllowed = Store.Work + ComparisonsPerRegion;
  try {
    sum = Store.SumAll(values);
  } catch (const TGameValues::TOverBudget&) {
  }
  Store.WorkAllowed = INT64_MAX;
  const std::optional<int32_t> integer = sum ? Store.Integer(*sum) : std::nullopt;
  if (!integer) return;
  Grouped = valued;
  GroupValue = *sum;
  Spare += *integer;
  std::erase_if(Searched, [&](size_t index) { return Regions[index].Value.has_value(); });
}

void TRegionSolve::Note(const TMove& line, bool wins) {
  TMove move = line;
  move.Player = Mover.Id;
  if (wins) {
    ++Report.FirstLinesWinning;
    Report.WinningLines.push_back(move);
    if (Report.Line.Direction == 0 || InEnumerationOrder(move, Report.Line)) Report.Line = move;
  } else {
    ++Report.FirstLinesLosing;
  }
}

// Every region valued: the sum decides, and each first line by the sum after it.
// Adding a game of many options to others is where the work of sums blows up, while
// comparing two games costs about the product of their sizes; so the hardest value H
// (the region with the oldest birthday) is left out of the sum A of the others and only
// compared: A + H ≤ 0 exactly when A ≤ -H, and 0 ≤ A + H exactly when -H ≤ A. The sum
// without another region R is A and R's negative, as R + -R = 0.
void TRegionSolve::SolveByValues() {
  size_t hard = 0;
  for (size_t r = 0; r < Regions.size(); ++r)
    if (Store.Birthday(*Regions[r].Value) > Store.Birthday(*Regions[hard].Value)) hard = r;
  std::vector<int32_t> values;
  for (size_t r = 0; r < Regions.size(); ++r)
    if (r != hard) values.push_back(*Regions[r].Value);
  const int32_t others = Store.SumAll(values);
  const int32_t hardValue = Regions.empty() ? Store.Zero : *Regions[hard].Value;
  const int32_t hardNegative = Store.Negative(hardValue);
  Report.Result = Store.LessEqual(others, hardNegative) ? TSolveResult::Loss : TSolveResult::Win;
  // Where the mover loses, every line loses; only the count is wanted then.
  if (Report.Result == TSolveResult::Loss && !Options.AllWinningLines) {
    Report.FirstLinesLosing = Report.FirstLines;
    return;
  }
  // A line's outcome depends only on the region's value before and after it (and on
  // whether the region is the hard one), and most regions share a few values.
  std::map<std::pair<int32_t, int32_t>, bool> known;
  for (size_t r = 0; r < Regions.size(); ++r) {
    const TRegion& region = Regions[r];
    if (region.Lines[0].empty()) continue;
    const int32_t rest = r == hard ? others : Store.Sum(others, Store.Negative(*region.Value));
    for (const TMove& line : region.Lines[0]) {
      const std::optional<int32_t> after = region.ValueAfter(line, Store);
      // Valued regions value every position within them, unless the store ran out of
      // memory adding up its parts; otherwise a missing one is a fault.
      if (!after && Store.OverMemory()) throw TGameValues::TOverBudget();
      if (!after) throw std::logic_error("a valued region lacks the value after a line");
      const std::pair<int32_t, int32_t> key{r == hard ? -1 : *region.Value, *after};
      auto it = known.find(key);
      // The other, to move in rest + after (+ H), loses exactly when 0 ≤ that sum.
      if (it == known.end())
        it = known
                 .emplace(key, r == hard ? Store.LessEqual(Store.Negative(rest), *after)
                                         : Store.LessEqual(hardNegative, Store.Sum(rest, *after)))
                 .first;
      Note(line, it->second);
      if (!Options.AllWinningLines && Report.FirstLinesWinning > 0) return;
    }
  }
}

// Before the values are added up, which for many hot regions takes the most work: the
// means of the values decide the sum at once (Thermographs argues it). The mover wins
// when they add up to more than 0, and loses when they add up to less than minus the
// hottest region's temperature. A line then wins when the other, to move in the sum
// after it, loses by the same tests: when the means after it add up to more than the
// hottest temperature; it loses when they add up to less than 0. Where the means leave
// the answer open (or, for every winning line, some line), nothing is noted, and the sum
// is played out or added up.
//
// Regions without a value (too large to value or to number) take part by bounds on it
// (ValueBoundsOf: between -b and a, where the mover can make at most a moves there and
// the other at most b), and sums keep order. So the sum is positive when the valued
// regions' sum plus every other region's lower bound is, and negative when that plus
// every upper bound is. Where these bounds leave the sum open, they are sharpened by
// searches of each such region alone (SearchedBounds), and the means asked again; but
// not where that region is all there is besides integers, as the search of it with the
// spare count, which comes next, answers the question at once.
bool TRegionSolve::DecidedByMeans() {
  if (Tried([this] { return DecidedByMeansWithinBounds(); })) return true;
  return Searched.size() > 1 && SharpenedBounds() && DecidedByMeansWithinBounds();
}

// Whether searches of the regions without a value made any of their bounds sharper.
bool TRegionSolve::SharpenedBounds() {
  bool sharper = false;
  for (TRegion& region : Regions) {
    if (region.Value) continue;
    auto search = [&](bool leftToMove, int32_t spare) {
      try {
        return SubSolve({&region}, nullptr, leftToMove, spare, false, BoundSearchSeconds).Result;
      } catch (const TTooManyLines&) {
        return TSolveResult::Unknown;
      }
    };
    const TValueBounds before = region.Proven;
    region.Proven = SearchedBounds(before, search);
    sharper = sharper || region.Proven.Low != before.Low || region.Proven.High != before.High;
  }
  return sharper;
}

// The means' test with the regions without a value at their proven bounds. A line of
// the mover in such a region leaves its b as it was or lower, so after it the region is
// still at least -b, while its sharper bounds may no longer hold; the test after the line
// takes the region at its bounds from the moves.
bool TRegionSolve::DecidedByMeansWithinBounds() {
  std::vector<TMeanAndTemperature> parts(Regions.size());
  TDyadic meanSum = 0, lowest = 0, highest = 0;  // the regions without a value at their bounds
  for (size_t r = 0; r < Regions.size(); ++r) {
    if (!Regions[r].Value) {
      lowest += Regions[r].Proven.Low * DyadicOne;
      highest += Regions[r].Proven.High * DyadicOne;
      continue;
    }
    const std::optional<TMeanAndTemperature> of = Thermographs.Of(*Regions[r].Value);
    if (!of) return false;
    parts[r] = *of;
    meanSum += of->Mean;
  }
  // The verdict on the whole for valued regions of these means and temperatures, with
  // the given player to move: 1 when the mover wins, -1 when the other does.
  auto verdictOn = [&](TDyadic means, TDyadic hottest, bool moverToMove) {
    if (TThermographs::Winner(means + lowest, hottest, moverToMove) > 0) return 1;
    if (TThermographs::Winner(means + highest, hottest, moverToMove) < 0) return -1;
    return 0;
  };
  // The highest temperature of the regions other than this one (all, for none).
  auto hottestBut = [&](size_t skipped) -> TDyadic {
    TDyadic hottest = 0;
    for (size_t r = 0; r < parts.size(); ++r)
      if (r != skipped) hottest = std::max(hottest, parts[r].Temperature);
    return hottest;
  };
  const int32_t verdict = verdictOn(meanSum, hottestBut(parts.size()), true);
  if (verdict == 0) return false;
  if (verdict < 0) {
    Report.Result = TSolveResult::Loss;
    Report.FirstLinesLosing = Report.FirstLines;
    return true;
  }
  // 1 when the line wins by the means, -1 when it loses, 0 when they do not tell.
  auto afterLine = [&](size_t r, const TMove& line) {
    if (!Regions[r].Value) {
      const TDyadic atMoves = (Regions[r].Bounds.Low - Regions[r].Proven.Low) * DyadicOne;
      return TThermographs::Winner(meanSum + lowest + atMoves, hottestBut(parts.size()), false) > 0 ? 1 : 0;
    }
    const std::optional<int32_t> after = Regions[r].ValueAfter(line, Store);
    const std::optional<TMeanAndTemperature> of = after ? Thermographs.Of(*after) : std::nullopt;
    if (!of) return 0;
    return verdictOn(meanSum - parts[r].Mean + of->Mean, std::max(hottestBut(r), of->Temperature), false);
  };
  for (size_t r = 0; r < Regions.size(); ++r)
    for (const TMove& line : Regions[r].Lines[0]) {
      const int32_t outcome = afterLine(r, line);
      if (outcome != 0) Note(line, outcome > 0);
      if (outcome > 0 && !Options.AllWinningLines) {
        Report.Result = TSolveResult::Win;
        return true;
      }
      if (outcome == 0 && Options.AllWinningLines) return false;
    }
  Report.Result = TSolveResult::Win;
  return Report.FirstLinesWinning > 0;
}

// Where the means leave a sum of values open, it is played out (SumSearch), which most
// often decides within a few moves where the means do again; a line wins when the other,
// to move in the sum after it, loses. Where that takes too long, nothing is noted, and
// the sum is added up or the regions searched.
//
// Regions without a value take part at their integer bounds, as sums keep order: the
// whole lies between the sum with every such region at its lower bound and the sum with
// every one at its upper bound. The mover, to move first, wins the whole when he wins the
// lower sum, and loses it when he loses the higher. After his line in a valued region the
// other, to move, loses the whole when he loses the lower sum after it, and wins it when
// he wins the higher. After a line in a region without a value, only that region's bound
// from the moves still holds (see DecidedByMeansWithinBounds): the line wins when the
// other loses the lower sum with that region there; a loss is not told.
bool TRegionSolve::SolvedByPlay() {
  TSumSearch play(Store, Thermographs, SumPositions);
  const bool solved = Tried([&] { return PlayedOut(play); });
  Report.Nodes += play.Positions();
  return solved;
}

std::vector<int32_t> TRegionSolve::ValuesAtBounds(bool lower) {
  std::vector<int32_t> values;
  for (const TRegion& region : Regions)
    values.push_back(region.Value ? *region.Value : Store.FromInteger(lower ? region.Proven.Low : region.Proven.High));
  return values;
}

bool TRegionSolve::PlayedOut(TSumSearch& play) {
  const std::vector<int32_t> lower = ValuesAtBounds(true), higher = ValuesAtBounds(false);
  const bool exact = lower == higher;  // every region valued, or its bounds met
  const std::optional<bool> winsLower = play.MoverWins(lower, true);
  if (!winsLower) return false;
  if (!*winsLower) {
    const std::optional<bool> winsHigher = exact ? winsLower : play.MoverWins(higher, true);
    if (winsHigher != false) return false;
    Report.Result = TSolveResult::Loss;
    Report.FirstLinesLosing = Report.FirstLines;
    return true;
  }
  Report.Result = TSolveResult::Win;
  // Whether a line of region r wins, none when not told.
  auto lineWins = [&](size_t r, int32_t valueAfter) -> std::optional<bool> {
    std::vector<int32_t> after = lower;
    after[r] = valueAfter;
    const std::optional<bool> otherWinsLower = play.MoverWins(after, false);
    if (!otherWinsLower) return std::nullopt;
    if (!*otherWinsLower) return true;
    if (!Regions[r].Value) return std::nullopt;
    if (exact) return false;
    after = higher;
    after[r] = valueAfter;
    const std::optional<bool> otherWinsHigher = play.MoverWins(after, false);
    if (otherWinsHigher != true) return std::nullopt;
    return false;
  };
  // A line's outcome depends only on its region's value before and after it (for a region
  // without a value, on the region).
  std::map<std::pair<int64_t, int32_t>, std::optional<bool>> known;
  for (size_t r = 0; r < Regions.size(); ++r)
    for (const TMove& line : Regions[r].Lines[0]) {
      const std::optional<int32_t> after =
          Regions[r].Value ? Regions[r].ValueAfter(line, Store) : Store.FromInteger(Regions[r].Bounds.Low);
      if (!after) return false;
      const std::pair<int64_t, int32_t> key{Regions[r].Value ? *Regions[r].Value : -1 - int64_t(r), *after};
      auto it = known.find(key);
      if (it == known.end()) it = known.emplace(key, lineWins(r, *after)).first;
      if (!it->second) {
        if (Options.AllWinningLines) return false;
        continue;
      }
      Note(line, *it->second);
      if (*it->second && !Options.AllWinningLines) return true;
    }
  return Report.FirstLinesWinning > 0;
}

// The sum decides when the store has the memory to add it up; else the regions are
// searched instead.
bool TRegionSolve::AddedUp() {
  try {
    SolveByValues();
    return true;
  } catch (const TGameValues::TOverBudget&) {
    return false;
  }
}

bool TRegionSolve::TimeLeft(TSolveOptions& options) const {
  if (Options.SecondsLimit <= 0) return true;
  options.SecondsLimit = Options.SecondsLimit - std::chrono::duration<double>(TClock::now() - Start).count();
  return options.SecondsLimit > 0;
}

// The search on these regions together, after the mover's line when given (which lies in
// one of them), with the player to move as given and spare moves for him.
TSolveReport TRegionSolve::SubSolve(const std::vector<const TRegion*>& regions, const TMove* line, bool moverToMove,
                                    int32_t spare, bool allLines, double secondsAllowed) {
  std::vector<TMove> lines[2];
  for (const TRegion* region : regions)
    for (int32_t side = 0; side < 2; ++side)
      lines[side].insert(lines[side].end(), region->Lines[side].begin(), region->Lines[side].end());
  TPlayer mover = Mover, other = Other;
  mover.RemainingField = OnlyOpen(Mover.RemainingField, lines[0]);
  other.RemainingField = OnlyOpen(Other.RemainingField, lines[1]);
  if (line) {
    TMove move = *line;
    move.Player = Mover.Id;
    mover.RegisterMove(move, true);
    other.RegisterMove(move, true);
  }
  TSolveOptions options = Options;
  options.AllWinningLines = allLines;
  // The store keeps its values while the search runs; the table gets the rest.
  options.MemoryBytes = Options.MemoryBytes - std::min(Store.Bytes(), Options.MemoryBytes / 2);
  if (!moverToMove || secondsAllowed > 0) options.OnProgress = nullptr;
  TSolveReport report;
  if (!TimeLeft(options)) return report;
  if (secondsAllowed > 0 && (options.SecondsLimit <= 0 || options.SecondsLimit > secondsAllowed))
    options.SecondsLimit = secondsAllowed;
  const TField& toMove = moverToMove ? mover.RemainingField : other.RemainingField;
  const TField& waiting = moverToMove ? other.RemainingField : mover.RemainingField;
  report = SolveFields(Raster, TRootFields{toMove, waiting, moverToMove ? Mover.Id : Other.Id, spare}, options);
  Report.Nodes += report.Nodes;
  Report.TableHits += report.TableHits;
  return report;
}

// Whether the mover's line in a region counted in the spare count wins; none when the
// solve ran out of time. The line changes only what its region (or the group of regions
// it is part of) is worth: when that is an integer again, the spare count changes by the
// difference; else the region, or the whole group, is searched after the line with the
// regions searched anyway.
std::optional<bool> TRegionSolve::LineWinsOutside(size_t index, const TMove& line) {
  const TRegion& region = Regions[index];
  const bool grouped = std::find(Grouped.begin(), Grouped.end(), index) != Grouped.end();
  const int32_t before = grouped ? GroupValue : *region.Value;
  std::optional<int32_t> after = region.ValueAfter(line, Store);
  try {
    if (after && grouped) after = Store.Sum(Store.Sum(GroupValue, Store.Negative(*region.Value)), *after);
  } catch (const TGameValues::TOverBudget&) {
    after.reset();
  }
  const std::optional<int32_t> integer = after ? Store.Integer(*after) : std::nullopt;
  std::vector<const TRegion*> searched;
  for (size_t other : Searched) searched.push_back(&Regions[other]);
  const int32_t spareBefore = Spare - *Store.Integer(before);
  TSolveReport reply;
  if (integer) {
    const int32_t spare = spareBefore + *integer;
    auto known = WinsBySpare.find(spare);
    if (known != WinsBySpare.end()) return known->second;
    reply = SubSolve(searched, nullptr, false, -spare, false);
    if (reply.Result != TSolveResult::Unknown) WinsBySpare[spare] = reply.Result == TSolveResult::Loss;
  } else {
    if (grouped)
      for (size_t member : Grouped) searched.push_back(&Regions[member]);
    else searched.push_back(&region);
    reply = SubSolve(searched, &line, false, -spareBefore, false);
  }
  if (reply.Result == TSolveResult::Unknown) return std::nullopt;
  return reply.Result == TSolveResult::Loss;
}

// Some region without a value: the search takes those regions together, with the
// integers as spare moves; lines elsewhere are tried one by one.
void TRegionSolve::SolveBySearch() {
  std::vector<const TRegion*> searched;
  for (size_t index : Searched) searched.push_back(&Regions[index]);
  const TSolveReport main = SubSolve(searched, nullptr, true, Spare, Options.AllWinningLines);
  Report.Symmetries = main.Symmetries;
  Report.StackRanOut = main.StackRanOut;
  Report.FirstLinesWinning = main.FirstLinesWinning;
  Report.FirstLinesLosing = main.FirstLinesLosing;
  Report.WinningLines = main.WinningLines;
  if (main.Line.Direction != 0) Report.Line = main.Line;
  bool undecided = main.Result == TSolveResult::Unknown;
  for (size_t index = 0; index < Regions.size(); ++index) {
    if (std::find(Searched.begin(), Searched.end(), index) != Searched.end()) continue;
    for (const TMove& line : Regions[index].Lines[0]) {
      if (!Options.AllWinningLines && Report.Line.Direction != 0) break;
      const std::optional<bool> wins = LineWinsOutside(index, line);
      if (wins) Note(line, *wins);
      undecided = undecided || !wins;
    }
  }
  if (Report.Line.Direction != 0) Report.Result = TSolveResult::Win;
  else if (!undecided) Report.Result = TSolveResult::Loss;
  if (Report.Line.Direction != 0 && main.Line.Direction != 0) Report.Line = main.Line;
}

TSolveReport TRegionSolve::Solve() {
  Store.ShouldStop = [this] {
    TSolveOptions left = Options;
    return !TimeLeft(left) || (Options.StopRequest && Options.StopRequest->load());
  };
  // The store may take half the solve's memory; the searches get what it leaves.
  Store.BytesAllowed = Options.MemoryBytes / 2;
  try {
    Split();
    if (!Tried([this] { return DecidedByMeans(); }) && !SolvedByPlay() &&
        !(AllValued && Tried([this] { return AddedUp(); }))) {
      FoldValuedGroup();
      SolveBySearch();
    }
  } catch (const TGameValues::TStopped&) {
    Report.Result = TSolveResult::Unknown;
  }
  if (!Options.AllWinningLines) {
    Report.WinningLines.clear();
  } else {
    std::sort(Report.WinningLines.begin(), Report.WinningLines.end(), InEnumerationOrder);
    if (Report.Result == TSolveResult::Win && !Report.WinningLines.empty()) Report.Line = Report.WinningLines[0];
  }
  Report.StackRanOut = Report.StackRanOut && Report.Result == TSolveResult::Unknown;
  Report.Nodes += 1;  // the position itself
  Report.ValueBytes = Store.MostBytes();
  Report.Seconds = std::chrono::duration<double>(TClock::now() - Start).count();
  return Report;
}

}  // namespace

TField OnlyOpen(const TField& field, const std::vector<TMove>& lines) {
  TField only = field;
  for (TGridPoint& point : only.Points) point.FreeLines = 0;
  for (const TMove& line : lines) only.Points[size_t(line.X + line.Y * only.Width)].FreeLines |= line.Direction;
  return only;
}

int32_t OpenLineCount(const TField& open0, const TField& open1) {
  int32_t count = 0;
  for (int32_t y = 0; y < open0.Height; ++y)
    for (int32_t x = 0; x < open0.Width; ++x)
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1)
        if (IsOpenIn(open0, x, y, d) || IsOpenIn(open1, x, y, d)) ++count;
  return count;
}

bool SplitsIntoValuedRegions(const TRaster& raster, const TField& mover, const TField& other, int32_t itemsValued) {
  const TLineGraph graph(raster, mover, other);
  int32_t valued = 0;
  for (const std::vector<int32_t>& items : RegionsOf(graph)) {
    const bool both = std::any_of(items.begin(), items.end(), [](int32_t item) { return (item & 1) == 0; }) &&
                      std::any_of(items.begin(), items.end(), [](int32_t item) { return (item & 1) == 1; });
    if (!both) continue;
    if (int32_t(items.size()) > itemsValued) return false;
    ++valued;
  }
  return valued >= 2;
}

TSolveReport SolveByRegions(const TRaster& raster, const TPlayer& mover, const TPlayer& other,
                            const TSolveOptions& options) {
  return TRegionSolve(raster, mover, other, options).Solve();
}

}  // namespace vexa
