#include "players/StrongPlayer.h"

#include <chrono>

#include "game/Game.h"
#include "players/StrongSearch.h"
#include "solver/LineTables.h"

namespace vexa {

namespace {

using TClock = std::chrono::steady_clock;

// The most open lines the solver searches together. A position with a larger contested
// group cannot settle, and on a large board the solver takes a good part of a short
// budget to find that out, so it is not asked.
constexpr int32_t SolverMostLines = 256;
// The part of a timed move's budget the solver may take before the search starts.
constexpr double SolveShare = 0.25;
// With a budget in nodes the solver runs without a time limit (a limit would make the
// choice depend on the machine), so it only gets positions this small, which it settles
// in milliseconds. By the clock it takes any position that might settle: it splits it
// into independent regions and values the small ones, so late positions of large boards
// are played exactly.
constexpr int32_t UntimedSolverLines = 40;
// The search ends this much before the budget, for the work after it.
constexpr double SearchShare = 0.98;
// The solver's table: a few megabytes settle what a small slice of a second can.
constexpr size_t SolverTableBytes = size_t(16) << 20;

double SecondsSince(TClock::time_point start) { return std::chrono::duration<double>(TClock::now() - start).count(); }

TClock::time_point After(TClock::time_point start, double seconds) {
  return start + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

std::optional<TMove> TStrongPlayer::ChooseMove(TGame& game, const TPlayer& player) {
  const TStrongChoice choice = Choose(game, player);
  if (!choice.Found) return std::nullopt;
  return choice.Line;
}

TStrongChoice TStrongPlayer::Choose(TGame& game, const TPlayer& player) {
  const TClock::time_point start = TClock::now();
  TStrongChoice choice;
  const TField& field = player.RemainingField;
  if (!Geometry || Geometry->Width() != field.Width || Geometry->Height() != field.Height) {
    Geometry = std::make_unique<TLineGeometry>(field.Width, field.Height);
    Mirror = std::make_unique<TMirrorAnswer>(*Geometry);
  }
  Board.Load(*Geometry, *game.Players[0], *game.Players[1]);
  if (Board.OpenLines(player.Id) == 0) return choice;
  game.Stop = false;
  TGameView& view = game.View();
  view.BeginThinking();
  view.ShowProgress(100);
  AnswerByMirror(player, choice);
  if (choice.Exact != TSolveResult::Win) SolveExactly(game, player, choice);
  if (choice.Exact != TSolveResult::Win) Search(game, player, start, choice);
  view.HideProgress();
  view.EndThinking();
  choice.Seconds = SecondsSince(start);
  return choice;
}

int32_t TStrongPlayer::LinesOpenToEither() const {
  int32_t count = 0;
  for (int32_t line = 0; line < Geometry->Count(); ++line)
    if (Board.IsOpen(0, line) || Board.IsOpen(1, line)) ++count;
  return count;
}

// The mirror answers need no search and hold on boards of any size, so they are looked
// for first; the line board checks them in a few milliseconds even on 50x50.
void TStrongPlayer::AnswerByMirror(const TPlayer& player, TStrongChoice& choice) {
  const int32_t line = Mirror->Find(Board, player.Id);
  if (line < 0) return;
  choice.Found = true;
  choice.Line = Geometry->Line(line, player.Id);
  choice.Exact = TSolveResult::Win;
  choice.Value = StrongWin;
}

void TStrongPlayer::SolveExactly(TGame& game, const TPlayer& player, TStrongChoice& choice) {
  const bool timed = Settings.MoveNodes <= 0;
  if (!timed && LinesOpenToEither() > UntimedSolverLines) return;
  if (timed && Board.LargestContestedGroup() > SolverMostLines) return;
  TSolveOptions options;
  options.Threads = 1;
  options.SecondsLimit = timed ? Settings.MoveSeconds * SolveShare : 0;
  options.StopRequest = &game.Stop;
  options.MemoryBytes = SolverTableBytes;
  TGameView& view = game.View();
  options.OnProgress = [&view](const TSolveProgress&) { view.ProcessEvents(); };
  try {
    const TSolveReport report = SolvePosition(*game.Raster, player, *game.Players[player.Id ^ 1], options);
    choice.SolverNodes = report.Nodes;
    choice.Exact = report.Result;
    if (report.Result == TSolveResult::Win) {
      choice.Found = true;
      choice.Line = report.Line;
      choice.Value = StrongWin;
    }
  } catch (const TTooManyLines&) {
    // More lines than the solver numbers, which no board the game accepts has: not
    // settled, and the search decides.
  }
}

void TStrongPlayer::Search(TGame& game, const TPlayer& player, TClock::time_point start, TStrongChoice& choice) {
  TStrongBudget budget;
  budget.Nodes = Settings.MoveNodes;
  budget.Start = start;
  budget.Deadline = After(start, Settings.MoveSeconds * SearchShare);
  TStrongSearch search(Board, budget, game.Stop, game.View());
  const TStrongResult result = search.Run(player.Id, game.Generator);
  choice.SearchNodes = result.Nodes;
  choice.Depth = result.Depth;
  if (!result.Found) return;
  choice.Found = true;
  choice.Line = Geometry->Line(result.Line, player.Id);
  choice.Value = result.Value;
}

}  // namespace vexa
