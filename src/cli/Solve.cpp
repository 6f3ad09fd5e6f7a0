#include "Solve.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "Args.h"
#include "Json.h"
#include "Lines.h"
#include "Commands.h"
#include "Position.h"
#include "game/Game.h"
#include "solver/LineTables.h"
#include "solver/Solver.h"

namespace vexa {

namespace {

constexpr int32_t MaxThreads = 64;
constexpr int64_t MaxMemoryMegabytes = 1 << 20;
constexpr double MaxSeconds = 1e9;

struct TSolveRequest {
  TSolveOptions Options;
  bool Json = false;
};

double ParseSeconds(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value <= 0 || value > MaxSeconds)
    throw TCliError("time limit must be a number of seconds above 0 and at most 1e9, not '" + text + "'");
  return value;
}

int32_t ProcessorCount() {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count < 1 ? 1 : int32_t(std::min<long>(count, MaxThreads));
}

TSolveRequest ReadRequest(const TParsedArgs& parsed) {
  TSolveRequest request;
  request.Json = parsed.Has("--json");
  request.Options.AllWinningLines = parsed.Has("--all");
  if (parsed.Has("--time-limit")) request.Options.SecondsLimit = ParseSeconds(parsed.Value("--time-limit"));
  request.Options.Threads = parsed.Has("--threads")
                                ? int32_t(ParseInteger(parsed.Value("--threads"), 1, MaxThreads, "number of threads"))
                                : ProcessorCount();
  const int64_t megabytes = ParseInteger(parsed.Value("--memory", "256"), 1, MaxMemoryMegabytes, "memory in MB");
  request.Options.TableBytes = size_t(megabytes) << 20;
  return request;
}

// One line on stderr, redrawn in place; only for a terminal, so that logs stay clean.
class TProgressLine {
public:
  TProgressLine() : Visible(isatty(STDERR_FILENO) != 0) {}

  void Show(const TSolveProgress& progress) {
    if (!Visible) return;
    std::string line;
    if (progress.Line.Direction != 0) {
      line = ", now " + FormatLine(progress.Line);
      if (progress.Replies > 0)
        line += " (" + std::to_string(progress.RepliesRefuted) + " of " + std::to_string(progress.Replies) +
                " replies refuted)";
    }
    // \033[K clears what a longer line before left behind.
    std::fprintf(stderr, "\rsolving: %lld nodes, %d of %d first lines decided%s, %.0f s\033[K",
                 (long long)progress.Nodes, progress.FirstLinesDecided, progress.FirstLines, line.c_str(),
                 progress.Seconds);
    std::fflush(stderr);
    Shown = true;
  }
  void Finish() {
    if (Shown) std::fputs("\n", stderr);
  }

private:
  bool Visible;
  bool Shown = false;
};

const char* ResultName(TSolveResult result) {
  switch (result) {
    case TSolveResult::Win: return "win";
    case TSolveResult::Loss: return "loss";
    default: return "unknown";
  }
}

std::string TextReport(int32_t toMove, const TSolveReport& report, bool all) {
  std::string text = "Player to move: " + std::to_string(toMove) + " (" + std::to_string(report.FirstLines) +
                     (report.FirstLines == 1 ? " open line)\n" : " open lines)\n");
  text += "Result: " + std::string(ResultName(report.Result));
  if (report.Result == TSolveResult::Unknown)
    text += " (time limit reached; proven so far: " + std::to_string(report.FirstLinesLosing) + " of " +
            std::to_string(report.FirstLines) + " first lines lose, " + std::to_string(report.FirstLinesWinning) +
            " win)";
  text += "\n";
  if (report.Line.Direction != 0) text += "Winning line: " + FormatLine(report.Line) + "\n";
  if (all) {
    text += report.Result == TSolveResult::Unknown ? "Winning lines proven so far (" : "Winning lines (";
    text += std::to_string(report.WinningLines.size()) + "):";
    for (const TMove& line : report.WinningLines) {
      text += ' ';
      text += FormatLine(line);
    }
    text += report.WinningLines.empty() ? " none\n" : "\n";
  }
  char figures[160];
  std::snprintf(figures, sizeof figures, "Nodes: %lld, table hits: %lld, time: %.3f s\n", (long long)report.Nodes,
                (long long)report.TableHits, report.Seconds);
  return text + figures;
}

TJson JsonReport(int32_t toMove, const TSolveReport& report, bool all) {
  TJson json = TJson::Object()
                   .Set("to_move", toMove)
                   .Set("result", ResultName(report.Result))
                   .Set("line", LineJson(report.Line));
  if (all) {
    TJson lines = TJson::Array();
    for (const TMove& line : report.WinningLines) lines.Push(LineJson(line));
    json.Set("winning_lines", lines);
  }
  return json.Set("nodes", report.Nodes).Set("table_hits", report.TableHits).Set("seconds", report.Seconds);
}

}  // namespace

int RunSolve(const std::vector<std::string>& args) {
  const std::optional<TParsedArgs> parsed = ParseCommand(args, CommandInfo("solve"));
  if (!parsed) return ExitOk;
  TSolveRequest request = ReadRequest(*parsed);
  const TCommandGame position(*parsed);
  const TGame& game = position.Game();
  const int32_t toMove = game.Current;
  TProgressLine progress;
  request.Options.OnProgress = [&progress](const TSolveProgress& p) { progress.Show(p); };
  TSolveReport report;
  try {
    report = SolvePosition(*game.Raster, *game.Players[toMove], *game.Players[toMove ^ 1], request.Options);
  } catch (const TTooManyLines& error) {
    throw TCliError(std::string("position too large to solve: ") + error.what());
  }
  progress.Finish();
  const bool all = request.Options.AllWinningLines;
  const std::string out = request.Json ? JsonReport(toMove, report, all).Dump() : TextReport(toMove, report, all);
  std::fputs(out.c_str(), stdout);
  return ExitOk;
}

}  // namespace vexa
