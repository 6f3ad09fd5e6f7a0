#include "players/StrongSearch.h"

#include <algorithm>
#include <numeric>

#include "game/Globals.h"

namespace vexa {

namespace {

constexpr int32_t Infinity = StrongWin + 1;
// Progress the view shows for one choice: per cent of the budget spent.
constexpr int32_t ProgressUnits = 100;

// Lines tried at a node below the root: wide near the root, where a miss costs most,
// narrow further down, so the search still looks many plies ahead. Each second deeper
// iteration tries one line more at every node: with fixed widths a longer search only
// looked deeper along the same few lines and came back with the same choice.
constexpr int32_t MaxWidth = 40;
int32_t WidthAt(int32_t ply, int32_t depth) {
  constexpr int32_t Widths[] = {0, 10, 8, 6};
  return std::min(MaxWidth, (ply < 4 ? Widths[ply] : 5) + (depth - 1) / 2);
}

// When nothing but reserves is left the game is decided: the side to move wins exactly
// when he has more sure moves, and the game lasts until the loser's run out.
int32_t DecidedValue(const TLineBoard& board, int32_t player, int32_t ply) {
  const int32_t mine = board.SureMoves(player), theirs = board.SureMoves(player ^ 1);
  if (mine > theirs) return StrongWin - (ply + 2 * theirs + 1);
  return -(StrongWin - (ply + 2 * mine));
}

// Shuffles each group of lines with the same threat count (they come grouped, highest
// first), so that the order among equals follows the generator.
void ShuffleTies(const TLineBoard& board, int32_t player, std::vector<int32_t>& lines, TRandom& generator) {
  size_t begin = 0;
  while (begin < lines.size()) {
    size_t end = begin + 1;
    while (end < lines.size() && board.Threats(player, lines[end]) == board.Threats(player, lines[begin])) ++end;
    for (size_t i = end - 1; i > begin; --i)
      std::swap(lines[i], lines[begin + size_t(generator.Next(int32_t(i - begin + 1)))]);
    begin = end;
  }
}

// One of the lines with the best value of the last full search, by the generator, so
// that games from different seeds may differ. The lines are sorted by value, best first;
// their values come through order.
int32_t AmongBest(const std::vector<int32_t>& lines, const std::vector<int32_t>& values,
                  const std::vector<size_t>& order, TRandom& generator) {
  size_t ties = 1;
  while (ties < lines.size() && values[order[ties]] == values[order[0]]) ++ties;
  return lines[size_t(generator.Next(int32_t(ties)))];
}

}  // namespace

int32_t RatePosition(const TLineBoard& board, int32_t player) {
  const int32_t other = player ^ 1;
  return 3 * (board.SureMoves(player) - board.SureMoves(other)) + (board.OpenLines(player) - board.OpenLines(other));
}

TStrongSearch::TStrongSearch(TLineBoard& board, const TStrongBudget& budget, std::atomic<bool>& stop, TGameView& view)
    : Board(board), Budget(budget), Stop(stop), View(view) {}

bool TStrongSearch::OutOfBudget() {
  ShowSpent();
  View.ProcessEvents();
  if (Budget.Nodes > 0) return Nodes >= Budget.Nodes;
  return std::chrono::steady_clock::now() >= Budget.Deadline;
}

void TStrongSearch::ShowSpent() {
  int32_t spent = ProgressShown;
  if (Budget.Nodes > 0) {
    spent = int32_t(std::min<int64_t>(ProgressUnits, Nodes * ProgressUnits / Budget.Nodes));
  } else {
    const double whole = std::chrono::duration<double>(Budget.Deadline - Budget.Start).count();
    const double gone = std::chrono::duration<double>(std::chrono::steady_clock::now() - Budget.Start).count();
    spent = whole <= 0 ? ProgressUnits : int32_t(std::clamp(gone / whole, 0.0, 1.0) * ProgressUnits);
  }
  if (spent > ProgressShown) {
    View.StepProgress(spent - ProgressShown);
    ProgressShown = spent;
  }
}

int32_t TStrongSearch::Node(int32_t player, int32_t depth, int32_t ply, int32_t alpha, int32_t beta) {
  ++Nodes;
  if ((Nodes % CheckEvery == 0 && OutOfBudget()) || Stop.load(std::memory_order_relaxed)) {
    Aborted = true;
    return 0;
  }
  if (Board.OpenLines(player) == 0) return -(StrongWin - ply);
  if (Board.OnlyReserves(player)) return DecidedValue(Board, player, ply);
  if (depth <= 0) {
    ReachedHorizon = true;
    return RatePosition(Board, player);
  }
  int32_t lines[MaxWidth];
  const int32_t count = Board.Contested(player, std::span<int32_t>(lines, size_t(WidthAt(ply, IterationDepth))));
  int32_t best = -Infinity;
  for (int32_t i = 0; i < count; ++i) {
    Board.Play(player, lines[i]);
    const int32_t value = -Node(player ^ 1, depth - 1, ply + 1, -beta, -alpha);
    Board.Undo();
    if (Aborted) return 0;
    best = std::max(best, value);
    alpha = std::max(alpha, value);
    if (alpha >= beta) break;
  }
  return best;
}

// Only reserves are left, so the game is decided; the winner keeps every sure move but
// the one he plays by drawing the first line of a run.
TStrongResult TStrongSearch::ReserveChoice(int32_t player) {
  TStrongResult result;
  result.Line = Board.RunStart(player);
  if (result.Line < 0) return result;
  result.Found = true;
  result.Value = DecidedValue(Board, player, 0);
  return result;
}

TStrongResult TStrongSearch::Run(int32_t player, TRandom& generator) {
  TStrongResult result;
  std::vector<int32_t> lines(RootWidth);
  lines.resize(size_t(Board.Contested(player, lines)));
  if (lines.empty()) return ReserveChoice(player);
  ShuffleTies(Board, player, lines, generator);
  result.Found = true;
  result.Line = lines[0];
  result.Value = RatePosition(Board, player);
  std::vector<int32_t> values(lines.size());
  std::vector<size_t> order(lines.size());
  for (int32_t depth = 1; depth <= MaxPlies; ++depth) {
    IterationDepth = depth;
    ReachedHorizon = false;
    int32_t alpha = -Infinity, best = -Infinity;
    size_t completed = 0, bestAt = 0;
    for (; completed < lines.size(); ++completed) {
      Board.Play(player, lines[completed]);
      // A window open just below the best so far, so that a line as good as the best
      // gets its exact value and the tie can be broken at the end.
      const int32_t value = -Node(player ^ 1, depth - 1, 1, -Infinity, 1 - alpha);
      Board.Undo();
      if (Aborted) break;
      values[completed] = value;
      if (value > best) {
        best = value;
        bestAt = completed;
      }
      alpha = std::max(alpha, value);
    }
    // The previous best comes first, so any line finished at this depth that beats it
    // is a better choice than stopping with the last depth's.
    if (completed > 0) {
      result.Line = lines[bestAt];
      result.Value = best;
    }
    if (Aborted) break;
    result.Depth = depth;
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] > values[b]; });
    std::vector<int32_t> sorted(lines.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = lines[order[i]];
    lines.swap(sorted);
    result.Line = AmongBest(lines, values, order, generator);
    // Deeper searches would see the same: the tree ended before the horizon everywhere,
    // or the result is proven within it.
    if (!ReachedHorizon || std::abs(best) >= StrongDecided) break;
  }
  result.Nodes = Nodes;
  return result;
}

}  // namespace vexa
