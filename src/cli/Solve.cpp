#include "Solve.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "Args.h"
#include "Json.h"
#include "Lines.h"
#include "MirrorSolve.h"
#include "Commands.h"
#include "Position.h"
#include "SolveSplit.h"
#include "game/Game.h"
#include "solver/LineTables.h"
#include "solver/RegionSolve.h"
#include "solver/Solver.h"

namespace vexa {

namespace {

constexpr int32_t MaxThreads = 64;
constexpr int64_t MaxMemoryMegabytes = 1 << 20;
constexpr double MaxSeconds = 1e9;
constexpr size_t Megabyte = size_t(1) << 20;

struct TSolveRequest {
  TSolveOptions Options;
  bool Json = false;
};

double ParseSeconds(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value <= 0 || value > MaxSeconds)
    throw TCliError("time limit must be a number of seconds above 0 and at most 1e9, not '" + Echo(text) + "'");
  return value;
}

void Note(const std::string& text) { std::fprintf(stderr, "vexa-cli: %s\n", text.c_str()); }

// A table larger than the machine's memory would be granted as address space and then
// end the program when it fills; it is cut to the memory there is, and the user told.
size_t WithinPhysicalMemory(size_t bytes) {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return bytes;
  const size_t physical = size_t(pages) * size_t(pageSize) / Megabyte * Megabyte;
  if (bytes <= physical) return bytes;
  Note("--memory " + std::to_string(bytes / Megabyte) + " MB is more than this system's " +
       std::to_string(physical / Megabyte) + " MB of memory; the table takes at most " +
       std::to_string(physical / Megabyte) + " MB");
  return physical;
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
  request.Options.MemoryBytes = WithinPhysicalMemory(size_t(megabytes) * Megabyte);
  return request;
}

// Ctrl+C during a solve ends it as the time limit does, so hours of search still give
// what they proved; the handler only sets the flag the solve looks at.
std::atomic<bool> Interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

extern "C" void NoteInterrupt(int /*signal*/) { Interrupted.store(true); }

class TInterruptScope {
public:
  TInterruptScope() {
    sigaction(SIGINT, nullptr, &Previous);
    // A solve started with Ctrl+C ignored (in the background of a script) keeps ignoring it.
    if (Previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    // The handler is used once: a second Ctrl+C ends the program at once.
    action.sa_flags = SA_RESETHAND;
    Installed = sigaction(SIGINT, &action, nullptr) == 0;
  }
  ~TInterruptScope() {
    if (Installed) sigaction(SIGINT, &Previous, nullptr);
  }
  TInterruptScope(const TInterruptScope&) = delete;
  TInterruptScope& operator=(const TInterruptScope&) = delete;

private:
  struct sigaction Previous {};
  bool Installed = false;
};

// The terminal's width for the progress line: the terminal's own, else $COLUMNS, else 80.
int TerminalColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  const char* columns = std::getenv("COLUMNS");
  const int fromEnvironment = columns ? std::atoi(columns) : 0;
  return fromEnvironment > 0 ? fromEnvironment : 80;
}

// The progress in at most columns characters: when space is short the line being worked
// on is left out first, then the end is cut.
std::string ProgressText(const TSolveProgress& progress, size_t columns) {
  std::string now;
  if (progress.Line.Direction != 0) {
    now = ", now " + FormatLine(progress.Line);
    if (progress.Replies > 0)
      now += " (" + std::to_string(progress.RepliesRefuted) + " of " + std::to_string(progress.Replies) +
             " replies refuted)";
  }
  char head[128];
  std::snprintf(head, sizeof head, "solving: %lld nodes, %d of %d first lines decided", (long long)progress.Nodes,
                progress.FirstLinesDecided, progress.FirstLines);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, ", %.0f s", progress.Seconds);
  std::string text = std::string(head) + now + seconds;
  if (text.size() > columns) text = std::string(head) + seconds;
  text.resize(std::min(text.size(), columns));
  return text;
}

// One line on stderr, redrawn in place; only for a terminal, so that logs stay clean.
class TProgressLine {
public:
  TProgressLine() : Visible(isatty(STDERR_FILENO) != 0) {}

  void Show(const TSolveProgress& progress) {
    if (!Visible) return;
    // A line as wide as the terminal would wrap and leave the cursor on the next row,
    // so every redraw would start a new one: the last column stays free. \033[K clears
    // what a longer line before left behind.
    const std::string line = ProgressText(progress, size_t(std::max(1, TerminalColumns() - 1)));
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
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

std::string TextReport(int32_t toMove, const TSolveReport& report, bool all, const char* stopReason) {
  std::string text = "Player to move: " + std::to_string(toMove) + " (" + std::to_string(report.FirstLines) +
                     (report.FirstLines == 1 ? " open line)\n" : " open lines)\n");
  text += "Result: " + std::string(ResultName(report.Result));
  if (report.Result == TSolveResult::Unknown)
    text += " (" + std::string(stopReason) + "; proven so far: " + std::to_string(report.FirstLinesLosing) + " of " +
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

// The system may grant less than the machine has (ulimit -v, other programs): the table
// is halved until it is granted, and the user told, instead of ending without an answer.
TSolveReport SolveInMemory(const TGame& game, int32_t toMove, TSolveOptions& options) {
  // A large position that the mirror answers settle, such as a symmetric board, takes
  // them a few milliseconds, where a search of that many lines may never end.
  const TPlayer& mover = *game.Players[toMove];
  const TPlayer& other = *game.Players[toMove ^ 1];
  if (OpenLineCount(mover.RemainingField, other.RemainingField) > MostLinesSolvedWhole)
    if (std::optional<TSolveReport> mirrored = SolveByMirror(game, toMove, options.AllWinningLines)) return *mirrored;
  for (;;) {
    try {
      return SolvePosition(*game.Raster, mover, other, options);
    } catch (const TTooManyLines& error) {
      throw TCliError(std::string("position too large to solve: ") + error.what());
    } catch (const std::bad_alloc&) {
      if (options.MemoryBytes <= Megabyte) throw TCliFailure("not enough memory for the solve");
      options.MemoryBytes /= 2;
      Note("the system grants no table that large; trying " + std::to_string(options.MemoryBytes / Megabyte) + " MB");
    }
  }
}

}  // namespace

int RunSolve(const std::vector<std::string>& args) {
  const std::optional<TParsedArgs> parsed = ParseCommand(args, CommandInfo("solve"));
  if (!parsed) return ExitOk;
  if (parsed->Has("--split")) return RunSolveSplit(*parsed);
  TSolveRequest request = ReadRequest(*parsed);
  const TCommandGame position(*parsed);
  const TGame& game = position.Game();
  const int32_t toMove = game.Current;
  TProgressLine progress;
  request.Options.OnProgress = [&progress](const TSolveProgress& p) { progress.Show(p); };
  request.Options.StopRequest = &Interrupted;
  TSolveReport report;
  {
    const TInterruptScope interrupts;
    report = SolveInMemory(game, toMove, request.Options);
  }
  progress.Finish();
  const bool all = request.Options.AllWinningLines;
  const char* stopReason = Interrupted.load()   ? "interrupted"
                           : report.StackRanOut ? "a line of play went deeper than the search has room for"
                                                : "time limit reached";
  const std::string out =
      request.Json ? JsonReport(toMove, report, all).Dump() : TextReport(toMove, report, all, stopReason);
  std::fputs(out.c_str(), stdout);
  return ExitOk;
}

}  // namespace vexa
