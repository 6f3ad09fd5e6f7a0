/*
 * Plays a series of games between two computer strengths and prints win rates and move times as
 * text or JSON. RunMatch reads all settings first, so that bad arguments end the command before
 * any game starts. It then gives PlayInWorkers a callback that plays one game; worker threads call
 * it while the progress bar is drawn from the calling thread. The settings are shared by those
 * threads and stay const during play. Summarise reduces the ordered results to one summary, from
 * which either report is built.
 */
#include "Match.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "Args.h"
#include "GameMemory.h"
#include "Json.h"
#include "MatchGame.h"
#include "MatchRecord.h"
#include "MatchStats.h"
#include "MatchWorkers.h"
#include "Commands.h"
#include "Position.h"
#include "StrongOptions.h"

namespace vexa {

namespace {

constexpr int64_t MaxGames = 1000000;
// Bounds --threads as well as the processor count used by default.
constexpr int64_t MaxJobs = 256;

struct TMatchSettings {
  TRaster Board{1, 1};
  TMatchPlayers Players;
  int32_t Games = 100;
  uint64_t Seed = 1;
  int32_t Jobs = 1;
  std::string RecordFolder;  // empty: no records
  TRecordHeader Record;
};

int32_t ProcessorCount() {
  // sysconf gives -1 when the number is not known, which counts as one processor. The cap is
  // applied while the value is still a long, so the narrowing cannot change it.
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count < 1 ? 1 : int32_t(std::min<long>(count, MaxJobs));
}

// As many games at once as there are processors, unless the longest games' histories
// would then not fit in the memory the system has: a match on a big board must not
// push the machine into swapping or the out-of-memory killer.
int32_t JobsThatFit(const TRaster& board, int32_t processors) {
  const size_t perGame = WorstGameHistoryBytes(board);
  const size_t available = AvailableMemory();
  const int32_t jobs = GamesThatFit(processors, perGame, available);
  // Speaks up only when memory lowered the number. The shift by 20 gives whole MB, rounded down:
  // 5767168 bytes, or 5.5 MB, are printed as 5.
  if (jobs < processors)
    std::fprintf(stderr,
                 "vexa-cli: playing %d games at once, not %d: a game on this board may keep %zu MB of history\n", jobs,
                 processors, perGame >> 20);
  return jobs;
}

TMatchSettings ReadSettings(const TParsedArgs& parsed) {
  if (!parsed.Has("--first")) throw TCliError("match needs --first");
  if (!parsed.Has("--second")) throw TCliError("match needs --second");
  TMatchSettings settings;
  int32_t* strengths = settings.Players.Strengths;
  strengths[0] = int32_t(ParseInteger(parsed.Value("--first"), 0, StrongLevel, "strength of --first"));
  strengths[1] = int32_t(ParseInteger(parsed.Value("--second"), 0, StrongLevel, "strength of --second"));
  const TStrongSides strong = StrongSettingsFromOptions(parsed);
  settings.Players.Strong[0] = strong.Sides[0];
  settings.Players.Strong[1] = strong.Sides[1];
  settings.Games = int32_t(ParseInteger(parsed.Value("--games", "100"), 1, MaxGames, "number of games"));
  settings.Seed = ParseUnsigned(parsed.Value("--seed", "1"), "seed");
  settings.Board = LoadBoard(parsed.Positional[0]);
  if (parsed.Has("--record")) {
    settings.RecordFolder = parsed.Value("--record");
    // Checked here, before play, so that an unusable folder does not come to light only after the
    // first game has been played.
    CheckRecordFolder(settings.RecordFolder);
    settings.Record = TRecordHeader{parsed.Positional[0], {strengths[0], strengths[1]}, settings.Seed};
  }
  // A number given with --threads is taken as it is, without the memory estimate. The default
  // starts from the smaller of processors and games: 3 games on 8 processors ask for 3 jobs, so
  // the note about fewer games appears only if even 3 do not fit.
  settings.Jobs = parsed.Has("--threads")
                      ? int32_t(ParseInteger(parsed.Value("--threads"), 1, MaxJobs, "number of threads"))
                      : JobsThatFit(settings.Board, std::min(ProcessorCount(), settings.Games));
  return settings;
}

// A bar on stderr, redrawn in place; only for a terminal, so that logs stay clean.
class TProgressBar {
public:
  explicit TProgressBar(int64_t total) : Total(total), Visible(isatty(STDERR_FILENO) != 0) {}

  void Show(int64_t finished) {
    // RunMatch and the workers' wait loop both report 0, and the loop may repeat its last number
    // at the end; such repeats draw nothing. Shown starts at -1 so that the first 0 is drawn.
    if (!Visible || finished == Shown) return;
    Shown = finished;
    constexpr int Width = 40;
    // Multiplies before dividing, in 64 bits, to keep the integer fraction: 25 of 100 games fill
    // 10 of the 40 places. Total is at least 1, the lower bound given for --games.
    const int filled = int(finished * Width / Total);
    std::fprintf(stderr, "\r[%s%s] %lld/%lld games", std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(Width - filled), '.').c_str(), (long long)finished, (long long)Total);
    std::fflush(stderr);
  }

  void Finish() {
    // The bar is drawn without a line break, so this one keeps the report from starting on its
    // line.
    if (Visible) std::fputs("\n", stderr);
  }

private:
  int64_t Total;
  bool Visible;
  int64_t Shown = -1;
};

std::string Percent(double fraction) {
  char text[32];
  // The doubled percent sign prints one: 0.525 becomes "52.5%".
  std::snprintf(text, sizeof text, "%.1f%%", 100 * fraction);
  return text;
}

std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f ms", 1000 * seconds);
  return text;
}

std::string TextReport(const TMatchSettings& settings, const TMatchSummary& summary) {
  std::string text = std::to_string(summary.Games) + " games, seed " + std::to_string(settings.Seed) +
                     ": player 0 strength " + std::to_string(settings.Players.Strengths[0]) +
                     " against player 1 strength " + std::to_string(settings.Players.Strengths[1]) + "\n";
  for (int side = 0; side < 2; ++side) {
    const TSideSummary& s = summary.Sides[side];
    text += "Player " + std::to_string(side) + " (strength " + std::to_string(settings.Players.Strengths[side]) +
            "): " + std::to_string(s.Wins) + " wins, " + Percent(double(s.Wins) / double(summary.Games)) + " (95% CI " +
            Percent(s.WinInterval.Low) + " to " + Percent(s.WinInterval.High) + ")\n";
  }
  char mean[64];
  std::snprintf(mean, sizeof mean, "%.2f", summary.MeanGameMoves);
  text += "Mean game length: " + std::string(mean) + " moves\n";
  for (int side = 0; side < 2; ++side) {
    const TSideSummary& s = summary.Sides[side];
    text += "Moves of player " + std::to_string(side) + ": ";
    // Without moves the mean and the longest time are only their initial 0, which would read as a
    // measured time.
    text += s.Moves == 0 ? std::string("none\n")
                         : std::to_string(s.Moves) + ", mean " + Milliseconds(s.MeanMoveSeconds) + ", longest " +
                               Milliseconds(s.LongestMoveSeconds) + "\n";
  }
  return text;
}

TJson SideJson(const TMatchSettings& settings, const TMatchSummary& summary, int side) {
  const TSideSummary& s = summary.Sides[side];
  // A side without moves gets null for both times, so the keys are present in every report and 0
  // is not mistaken for a measurement.
  const bool moved = s.Moves > 0;
  return TJson::Object()
      .Set("player", side)
      .Set("strength", settings.Players.Strengths[side])
      .Set("wins", s.Wins)
      .Set("win_rate", double(s.Wins) / double(summary.Games))
      .Set("ci95_low", s.WinInterval.Low)
      .Set("ci95_high", s.WinInterval.High)
      .Set("moves", s.Moves)
      .Set("mean_move_seconds", moved ? TJson(s.MeanMoveSeconds) : TJson())
      .Set("longest_move_seconds", moved ? TJson(s.LongestMoveSeconds) : TJson());
}

TJson JsonReport(const TMatchSettings& settings, const TMatchSummary& summary) {
  return TJson::Object()
      .Set("games", summary.Games)
      .Set("seed", settings.Seed)
      .Set("mean_game_moves", summary.MeanGameMoves)
      .Set("players", TJson::Array().Push(SideJson(settings, summary, 0)).Push(SideJson(settings, summary, 1)));
}

}  // namespace

int RunMatch(const std::vector<std::string>& args) {
  const std::optional<TParsedArgs> parsed = ParseCommand(args, CommandInfo("match"));
  if (!parsed) return ExitOk;
  const TMatchSettings settings = ReadSettings(*parsed);
  TProgressBar bar(settings.Games);
  bar.Show(0);
  // Runs on several threads at once. The reference to settings stays valid because PlayInWorkers
  // joins its threads before it returns or throws. The seed depends only on the match seed and the
  // index, so a game gets the same one whichever thread takes it and however many there are.
  const auto play = [&settings](int32_t index, const std::atomic<bool>& abandon) {
    if (settings.RecordFolder.empty())
      return PlayMatchGame(settings.Board, settings.Players, GameSeed(settings.Seed, index), index, abandon);
    std::vector<TMove> lines;
    const TGameResult result =
        PlayMatchGame(settings.Board, settings.Players, GameSeed(settings.Seed, index), index, abandon, &lines);
    // Written by the worker as soon as its game ends, so records of finished games stay in the
    // folder if a later game fails. A TCliFailure from here counts as a failure of this game and
    // ends the match.
    WriteRecord(settings.RecordFolder, index, RecordText(settings.Record, index, lines));
    return result;
  };
  const std::vector<TGameResult> results =
      PlayInWorkers(settings.Games, settings.Jobs, play, [&bar](int64_t finished) { bar.Show(finished); });
  bar.Finish();
  const TMatchSummary summary = Summarise(results);
  const std::string out = parsed->Has("--json") ? JsonReport(settings, summary).Dump() : TextReport(settings, summary);
  std::fputs(out.c_str(), stdout);
  return ExitOk;
}

}  // namespace vexa
