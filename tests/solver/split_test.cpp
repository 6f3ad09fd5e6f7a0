// The work units of a split proof, solved one by one and combined by the game's rule,
// against the solver's own answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "reference_game.h"
#include "solver/Solver.h"
#include "solver/Split.h"

namespace vexa {

namespace {

using TPath = std::vector<int32_t>;

// The mover's lines go in first and the opponent's second, so the result reads as a win or loss
// for the player to move. The exclusive or with 1 picks the other player, which needs ToMove to be
// 0 or 1. The memory limit is 4 MiB.
TSolveReport Solve(const TReferenceGame& game, bool all) {
  TSolveOptions options;
  options.AllWinningLines = all;
  options.MemoryBytes = size_t(4) << 20;
  return SolvePosition(game.Raster, game.Players[game.ToMove], game.Players[game.ToMove ^ 1], options);
}

// Plays on a copy, so the start can serve every unit. The expectations don't stop the run: a line
// of the wrong player is reported and still played.
TReferenceGame GameAfter(const TReferenceGame& start, const std::vector<TMove>& lines) {
  TReferenceGame game = start;
  for (const TMove& line : lines) {
    EXPECT_EQ(line.Player, game.ToMove);
    EXPECT_TRUE(game.Play(line));
  }
  return game;
}

// The path {0, 2} gives ".0.2", and the empty path gives an empty text.
std::string Text(const TPath& path) {
  std::string text;
  for (int32_t rank : path) text += "." + std::to_string(rank);
  return text;
}

// The proof's and/or tree over the units: a node's value is for its player to move.
class TProofTree {
public:
  explicit TProofTree(const TSplit& split) : Split(split) {
    for (size_t i = 0; i < split.Units.size(); ++i) {
      const TPath& path = split.Units[i].Path;
      UnitAt[path] = i;
      // Enters the proper prefixes: {0, 2, 1} adds {0} and {0, 2}. The empty root is left out, so
      // Value has to accept it separately.
      for (size_t ply = 1; ply < path.size(); ++ply) Inner[TPath(path.begin(), path.begin() + long(ply))] = true;
    }
  }

  // What solving the units gives, each unit solved on its own; every settled unit and
  // every twin is solved too, and must agree.
  void SolveUnits(const TReferenceGame& start, const std::string& name) {
    for (const TSplitUnit& unit : Split.Units) {
      const TSolveResult result = Solve(GameAfter(start, unit.Lines), false).Result;
      Solved[unit.Path] = result;
      if (unit.Result != TSolveResult::Unknown) {
        EXPECT_EQ(unit.Result, result) << name << " settled " << Text(unit.Path);
      }
    }
    // A second pass, because the value of a representative may rest on any entry of Solved, and
    // the first pass must have filled them all.
    for (const TSplitUnit& unit : Split.Units) {
      if (!unit.TwinOf.empty()) {
        EXPECT_EQ(Value(unit.TwinOf), Solved[unit.Path]) << name << " twin " << Text(unit.Path);
      }
    }
  }

  // The units' answers as a driver takes them: settled and twin units from the split.
  TSolveResult Value(const TPath& path) const {
    const auto unit = UnitAt.find(path);
    if (unit != UnitAt.end()) {
      const TSplitUnit& listed = Split.Units[unit->second];
      // The split's own answers come before the solved ones, so a wrong one shows in the combined
      // value too.
      if (listed.Result != TSolveResult::Unknown) return listed.Result;
      if (!listed.TwinOf.empty()) return Value(listed.TwinOf);
      // Throws std::out_of_range if SolveUnits has not run yet.
      return Solved.at(path);
    }
    EXPECT_TRUE(Inner.count(path) || path.empty()) << Text(path);
    bool allWin = true;
    // Children are ranked from 0 without gaps, so the first rank that is neither a unit nor an
    // inner node ends the loop.
    for (TPath child = Child(path, 0); UnitAt.count(child) || Inner.count(child); ++child.back()) {
      const TSolveResult value = Value(child);
      // A child's value is for the opponent, so his loss is a win here, even after an Unknown
      // sibling.
      if (value == TSolveResult::Loss) return TSolveResult::Win;
      allWin = allWin && value == TSolveResult::Win;
    }
    // Children Win, Win give Loss, while Win, Unknown give Unknown. A node without children gives
    // Loss: its player has no line to play.
    return allWin ? TSolveResult::Loss : TSolveResult::Unknown;
  }

private:
  // Held by reference, so the split must outlive the tree.
  const TSplit& Split;
  std::map<TPath, size_t> UnitAt;
  std::map<TPath, bool> Inner;
  std::map<TPath, TSolveResult> Solved;

  static TPath Child(TPath path, int32_t rank) {
    path.push_back(rank);
    return path;
  }
};

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string LineText(const TMove& line) {
  return std::to_string(line.X) + "," + std::to_string(line.Y) + "/" + std::to_string(line.Direction);
}

// Compares the number of first lines, the set of winning ones and the result at the root with a
// direct solve that asks for all winning lines.
void ExpectSplitAgrees(const TReferenceGame& game, int32_t depth, const std::string& name) {
  const TSolveReport expected = Solve(game, true);
  const TSplit split = SplitPosition(game.Raster, game.Players[game.ToMove], game.Players[game.ToMove ^ 1], depth);
  ASSERT_EQ(int32_t(split.FirstLines.size()), expected.FirstLines) << name;
  for (const TSplitUnit& unit : split.Units) {
    EXPECT_LE(unit.Path.size(), size_t(depth)) << name;
    // Only a settled unit stops short of the depth asked for.
    if (unit.Result == TSolveResult::Unknown && unit.TwinOf.empty()) {
      EXPECT_EQ(unit.Path.size(), size_t(depth)) << name;
    }
  }
  TProofTree tree(split);
  tree.SolveUnits(game, name);
  std::vector<std::string> winning;
  // After a first line the opponent is to move, so the line wins exactly when its node is a Loss.
  for (int32_t rank = 0; rank < int32_t(split.FirstLines.size()); ++rank)
    if (tree.Value({rank}) == TSolveResult::Loss) winning.push_back(LineText(split.FirstLines[size_t(rank)]));
  std::vector<std::string> expectedWinning;
  for (const TMove& line : expected.WinningLines) expectedWinning.push_back(LineText(line));
  EXPECT_EQ(Sorted(winning), Sorted(expectedWinning)) << name << " depth " << depth;
  EXPECT_EQ(tree.Value({}), expected.Result) << name << " depth " << depth;
  // The first line of the split is the one the solve tries first.
  const TSolveReport one = Solve(game, false);
  // Only a winning first line can be compared, since a solve that finds it losing goes on to
  // others.
  if (!split.FirstLines.empty() && tree.Value({0}) == TSolveResult::Loss) {
    EXPECT_EQ(LineText(split.FirstLines[0]), LineText(one.Line)) << name;
  }
}

TReferenceGame Played(const TRaster& raster, const std::vector<size_t>& picks) {
  TReferenceGame game(raster);
  // Each pick indexes the lines open at that moment to the player then to move, so changing one
  // pick can change what the later ones mean. An index out of range throws.
  for (size_t pick : picks) game.Play(game.OpenLines(game.ToMove).at(pick));
  return game;
}

}  // namespace

TEST(SolverSplit, UnitsCombinedGiveTheSolversAnswer) {
  struct TCase {
    const char* Name;
    TReferenceGame Game;
    int32_t MaxDepth;
  };
  const std::vector<TCase> cases = {
      {"no line at all", Played(TRaster(3, 3), {}), 2},
      {"empty 5x4, settled at once", Played(TRaster(5, 4), {}), 3},
      {"6x5 after four lines", Played(TRaster(6, 5), {7, 10, 3, 11}), 3},
      {"empty 7x6, a win", Played(TRaster(7, 6), {}), 2},
      {"7x6 after a line", Played(TRaster(7, 6), {0}), 2},
      {"holes keeping every symmetry",
       Played(RasterFromRows({".......", ".##.##.", ".#...#.", ".##.##.", "......."}), {}), 2},
      {"unequal blocks after two lines",
       Played(RasterFromRows({".........", ".##...#..", ".##..###.", "........."}), {4, 2}), 2},
  };
  for (const TCase& c : cases)
    for (int32_t depth = 1; depth <= c.MaxDepth; ++depth) ExpectSplitAgrees(c.Game, depth, c.Name);
}

TEST(SolverSplit, TwinsAreListedOnceAndUnitsKeepTheSearchsOrder) {
  const TReferenceGame game = Played(TRaster(7, 6), {});
  const TSplit split = SplitPosition(game.Raster, game.Players[0], game.Players[1], 2);
  // A rectangle with unequal sides maps onto itself in four ways: identity, two reflections and
  // the half turn.
  EXPECT_EQ(split.Symmetries, 4);
  size_t twins = 0;
  for (size_t i = 0; i < split.Units.size(); ++i) {
    const TSplitUnit& unit = split.Units[i];
    if (i > 0) {
      // Vectors compare rank by rank, so {0, 5} comes before {1, 0}. The strict order also rules
      // out a path listed twice.
      EXPECT_LT(split.Units[i - 1].Path, unit.Path);  // depth first, in order
    }
    if (unit.TwinOf.empty()) continue;
    ++twins;
    EXPECT_LT(unit.TwinOf, unit.Path);  // the representative comes first
  }
  // Without a single twin, the check of their order above would pass without testing anything.
  EXPECT_GT(twins, 0u);
}

TEST(SolverSplit, RefusesDepthsOutOfRange) {
  const TReferenceGame game = Played(TRaster(5, 4), {});
  // One below the smallest depth, then one above the largest.
  EXPECT_THROW(SplitPosition(game.Raster, game.Players[0], game.Players[1], 0), std::invalid_argument);
  EXPECT_THROW(SplitPosition(game.Raster, game.Players[0], game.Players[1], MaxSplitDepth + 1), std::invalid_argument);
}

}  // namespace vexa
