/*
 * Tries to settle a position without search: both players' lines are loaded into one board, which
 * the mirror answers test first for a loss and then for a winning line. When neither is found,
 * nullopt leaves the position to the caller.
 */
#include "MirrorSolve.h"

#include <chrono>

#include "players/LineBoard.h"
#include "players/MirrorAnswer.h"

namespace vexa {

std::optional<TSolveReport> SolveByMirror(const TGame& game, int32_t toMove, bool allLines) {
  const auto start = std::chrono::steady_clock::now();
  const TLineGeometry geometry(game.Field->Width, game.Field->Height);
  const TMirrorAnswer mirror(geometry);
  TLineBoard board;
  board.Load(geometry, *game.Players[0], *game.Players[1]);
  TSolveReport report;
  report.FirstLines = board.OpenLines(toMove);
  if (mirror.MoverLoses(board, toMove)) {
    report.Result = TSolveResult::Loss;
    // A lost position has no winning first line, so all the open lines count as losing.
    report.FirstLinesLosing = report.FirstLines;
  } else if (const int32_t line = allLines ? -1 : mirror.Find(board, toMove); line >= 0) {
    report.Result = TSolveResult::Win;
    report.Line = geometry.Line(line, toMove);
    report.FirstLinesWinning = 1;
  } else {
    return std::nullopt;
  }
  report.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}

}  // namespace vexa
