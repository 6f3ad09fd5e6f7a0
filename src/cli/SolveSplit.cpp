/*
 * Turns parsed arguments into a printed list of work units, as JSON or as text. The request holds
 * the given moves, the depth and the player to move; it is filled first, then passed with the
 * finished split to one of the two writers. Both writers build paths and move lists with the same
 * helpers, so the two formats agree. Nothing is printed until the split has succeeded, so a
 * refused command line leaves no partial list.
 */
#include "SolveSplit.h"

#include <iostream>
#include <string>
#include <vector>

#include "Json.h"
#include "Lines.h"
#include "Output.h"
#include "Position.h"
#include "game/Game.h"
#include "solver/LineTables.h"
#include "solver/Split.h"

namespace vexa {

namespace {

// The options that tune a solve mean nothing to a list of units; refused rather than
// ignored, so that nobody believes they reach the units' solves.
void RefuseSolveOptions(const TParsedArgs& parsed) {
  // The first match in this order is the one named: with both --threads and --memory given, the
  // message speaks of --threads.
  for (const char* option : {"--all", "--time-limit", "--threads", "--memory"})
    if (parsed.Has(option))
      throw TCliError(std::string("--split lists the work units without solving them; ") + option +
                      " does not go with it");
}

// The given moves come first, so the text replays from the board's start through the unit's own
// lines.
std::string MovesText(const std::vector<TMove>& given, const std::vector<TMove>& lines) {
  std::string text;
  for (const std::vector<TMove>* part : {&given, &lines})
    for (const TMove& move : *part) text += (text.empty() ? "" : " ") + FormatLine(move);
  return text;
}

// "0.3.1": the place among its position's lines at each ply; one string keeps a unit on
// one line of the JSON.
std::string PathText(const std::vector<int32_t>& path) {
  std::string text;
  for (int32_t rank : path) text += (text.empty() ? "" : ".") + std::to_string(rank);
  return text;
}

// Both callers test for Unknown beforehand, so the default only backs up the two named results.
const char* ResultName(TSolveResult result) {
  switch (result) {
    case TSolveResult::Win: return "win";
    case TSolveResult::Loss: return "loss";
    default: return "unknown";
  }
}

struct TSplitRequest {
  std::vector<TMove> Moves;
  int32_t Depth = 1;
  int32_t ToMove = 0;
};

// Players alternate with each ply of the path: with ToMove 1, path "0.3" leaves 1 to move, and
// "0.3.1" leaves 0.
int32_t UnitMover(const TSplitRequest& request, const TSplitUnit& unit) {
  return unit.Path.size() % 2 == 0 ? request.ToMove : request.ToMove ^ 1;
}

TJson UnitJson(const TSplitRequest& request, const TSplitUnit& unit) {
  return TJson::Object()
      .Set("path", PathText(unit.Path))
      .Set("moves", MovesText(request.Moves, unit.Lines))
      .Set("to_move", UnitMover(request, unit))
      .Set("result", unit.Result == TSolveResult::Unknown ? TJson() : TJson(ResultName(unit.Result)))
      .Set("twin_of", unit.TwinOf.empty() ? TJson() : TJson(PathText(unit.TwinOf)));
}

// Streamed: a deep split lists many thousands of units.
void WriteJson(std::ostream& out, const TSplitRequest& request, const TSplit& split) {
  TJsonStream json(out);
  json.BeginObject();
  json.Key("to_move");
  json.Value(request.ToMove);
  json.Key("depth");
  json.Value(request.Depth);
  json.Key("symmetries");
  json.Value(split.Symmetries);
  json.Key("first_lines");
  json.BeginArray();
  // FirstLines and FirstLineRanks run in parallel; one index must serve both.
  for (size_t rank = 0; rank < split.FirstLines.size(); ++rank)
    json.Value(LineJson(split.FirstLines[rank]).Set("order", split.FirstLineRanks[rank]));
  json.End();
  json.Key("units");
  json.BeginArray();
  for (const TSplitUnit& unit : split.Units) {
    json.Value(UnitJson(request, unit));
    // Checked after each unit, not just once after a list that may be very long.
    CheckStandardOutput();
  }
  // Closes the units array; the next call closes the outer object.
  json.End();
  json.End();
}

void WriteText(std::ostream& out, const TSplitRequest& request, const TSplit& split) {
  // The totals stand above the list, so they need a pass of their own. A twin counts only as a
  // twin, even if it has a result, so the three counts add up to the number of units.
  size_t toSolve = 0, settled = 0, twins = 0;
  for (const TSplitUnit& unit : split.Units) {
    if (!unit.TwinOf.empty()) ++twins;
    else if (unit.Result != TSolveResult::Unknown) ++settled;
    else ++toSolve;
  }
  out << "Player to move: " << request.ToMove << " (" << split.FirstLines.size()
      << (split.FirstLines.size() == 1 ? " open line)\n" : " open lines)\n");
  out << "Units at depth " << request.Depth << ": " << toSolve << " to solve, " << settled << " settled, " << twins
      << " twins\n";
  for (const TSplitUnit& unit : split.Units) {
    out << PathText(unit.Path) << "  " << MovesText(request.Moves, unit.Lines) << "  ";
    // Tests in the same order as the counting loop, which keeps each unit's label in line with the
    // totals.
    if (!unit.TwinOf.empty()) out << "twin of " << PathText(unit.TwinOf) << "\n";
    else if (unit.Result != TSolveResult::Unknown) out << ResultName(unit.Result) << " (settled)\n";
    else out << "solve\n";
    CheckStandardOutput();
  }
}

}  // namespace

int RunSolveSplit(const TParsedArgs& parsed) {
  RefuseSolveOptions(parsed);
  TSplitRequest request;
  request.Depth = int32_t(ParseInteger(parsed.Value("--split"), 1, MaxSplitDepth, "split depth"));
  // Read once: the moves may come from standard input.
  request.Moves = MovesFromOptions(parsed);
  // Must stay alive while the game reference below is used.
  const TCommandGame position(LoadBoard(parsed.Positional.at(0)), request.Moves);
  const TGame& game = position.Game();
  request.ToMove = game.Current;
  TSplit split;
  try {
    // The player to move goes first and the opponent second; with ToMove 1 that is Players[1],
    // then Players[0].
    split =
        SplitPosition(*game.Raster, *game.Players[request.ToMove], *game.Players[request.ToMove ^ 1], request.Depth);
  } catch (const TTooManyLines& error) {
    throw TCliError(std::string("position too large to solve: ") + error.what());
  } catch (const TSplitTooLarge& error) {
    throw TCliError(std::string("split too large: ") + error.what());
  }
  if (parsed.Has("--json")) WriteJson(std::cout, request, split);
  else WriteText(std::cout, request, split);
  CheckStandardOutput();
  return ExitOk;
}

}  // namespace vexa
