#include "solver/Solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "board/RasterField.h"
#include "players/Player.h"
#include "solver/LineTables.h"
#include "solver/Mirror.h"
#include "solver/RegionSolve.h"
#include "solver/Search.h"
#include "solver/SearchOrder.h"
#include "solver/SearchThread.h"
#include "solver/Symmetries.h"
#include "solver/TranspositionTable.h"
#include "solver/Untouchable.h"

namespace vexa {

// How the threads share a solve. The first lines of the player to move are put in the
// search's order, and every thread proves the positions after them in that order, one
// after the other, all through the one transposition table; in the position after a
// line the threads share out the replies (TSharedLines, TSearch::ProveByMoves), so when
// every reply must be refuted they split that work. The first thread to prove a
// line decides it and the others move on. A result in the table is a proven fact about a
// position, whichever thread found it, so no result depends on the number of threads.
// Without AllWinningLines the answer is the first line in the order that wins: a thread
// gives up a line only once an earlier one is known to win, so by the end every line
// before the answer is proven to lose, with one thread or with many.

namespace {

using TClock = std::chrono::steady_clock;

template <int32_t WordCount>
struct TRootWork {
  TRootWork(const TStrikesOf<WordCount>& tables, const TSymmetries& symmetries, TTranspositionTable<WordCount>& table)
      : Tables(tables), Symmetries(symmetries), Table(table) {}

  const TStrikesOf<WordCount>& Tables;
  const TSymmetries& Symmetries;
  TTranspositionTable<WordCount>& Table;
  TSolvePositionOf<WordCount> Root;
  bool AllLines = false;
  std::vector<int32_t> Lines;  // the first lines, in the search's order (rank)
  std::vector<TMove> Moves;    // the same as the mover's moves
  // By rank, for the player to move; Stopped: undecided.
  std::unique_ptr<std::atomic<TProof>[]> Outcomes;
  std::unique_ptr<std::atomic<bool>[]> RankDecided;
  std::unique_ptr<std::atomic<bool>[]> RankTaken;  // by a thread, when the line likely loses
  // By rank: the lines of the position after it, shared out among the threads. Made when
  // the line is first proven: a position of thousands of lines proves few of its first
  // lines in any time, and each table holds every line.
  std::vector<std::unique_ptr<TSharedLines>> SharedLines;
  mutable std::mutex SharedLinesLock;
  TSharedLines& SharedLinesAt(int32_t rank) {
    std::lock_guard<std::mutex> lock(SharedLinesLock);
    std::unique_ptr<TSharedLines>& shared = SharedLines[size_t(rank)];
    if (!shared) shared = std::make_unique<TSharedLines>(Tables.Count());
    return *shared;
  }
  // The same, or none while no thread has proven the line.
  const TSharedLines* SharedLinesIfAny(int32_t rank) const {
    std::lock_guard<std::mutex> lock(SharedLinesLock);
    return SharedLines[size_t(rank)].get();
  }
  std::atomic<int32_t> FirstWinningRank{INT32_MAX};
  std::atomic<int32_t> Decided{0};
  std::atomic<bool> Stop{false};
  std::mutex DoneLock;
  std::condition_variable DoneSignal;
  int32_t ThreadsDone = 0;
};

void NoteWinningRank(std::atomic<int32_t>& first, int32_t rank) {
  int32_t seen = first.load();
  while (rank < seen && !first.compare_exchange_weak(seen, rank)) {
  }
}

// One pass over the first lines, in the search's order. leaveTakenLines: leave the lines
// likely to lose that another thread has taken up.
template <int32_t WordCount>
void ProveLinesInTurn(TRootWork<WordCount>& work, TSearch<WordCount>& search, bool leaveTakenLines) {
  const int32_t count = int32_t(work.Lines.size());
  bool winLikely = true;
  for (int32_t rank = 0; rank < count && !work.Stop.load(); ++rank) {
    if (!work.AllLines && work.FirstWinningRank.load() < rank) break;
    const TProof decided = work.Outcomes[size_t(rank)].load();
    if (decided != TProof::Stopped) winLikely = decided == TProof::Win;
    if (work.RankDecided[size_t(rank)].load()) continue;
    if (leaveTakenLines && !winLikely && work.RankTaken[size_t(rank)].exchange(true)) continue;
    const int32_t line = work.Lines[size_t(rank)];
    const TSolvePositionOf<WordCount> next{work.Root.Other - work.Tables.OtherStruck(line),
                                           work.Root.Mover - work.Tables.OwnStruck(line), -work.Root.Spare};
    const TStopRule rule{&work.Stop, work.AllLines ? nullptr : &work.FirstWinningRank, rank,
                         &work.RankDecided[size_t(rank)]};
    const TProof reply = search.Prove(next, rule, &work.SharedLinesAt(rank), winLikely);
    if (reply == TProof::Stopped) {
      // Most often another thread has proven the line meanwhile.
      const TProof decidedMeanwhile = work.Outcomes[size_t(rank)].load();
      if (decidedMeanwhile != TProof::Stopped) winLikely = decidedMeanwhile == TProof::Win;
      continue;
    }
    const TProof outcome = reply == TProof::Loss ? TProof::Win : TProof::Loss;
    winLikely = outcome == TProof::Win;
    TProof undecided = TProof::Stopped;
    if (!work.Outcomes[size_t(rank)].compare_exchange_strong(undecided, outcome)) continue;
    work.RankDecided[size_t(rank)] = true;
    ++work.Decided;
    if (outcome == TProof::Win) NoteWinningRank(work.FirstWinningRank, rank);
  }
}

template <int32_t WordCount>
void NoteThreadDone(TRootWork<WordCount>& work) {
  std::lock_guard<std::mutex> lock(work.DoneLock);
  ++work.ThreadsDone;
  work.DoneSignal.notify_all();
}

// Each line is proven with a guess at its outcome, which only decides how much work the
// proof takes: that it wins, as the line the search puts first usually does, until a line
// turns out otherwise. Then the next line likely ends as the last one did: where the
// player to move loses, every line loses.
//
// A line likely to win is proven by all threads together, as they share out the replies
// to it. A line likely to lose needs one winning reply, which the first the search tries
// nearly always is, so there is nothing to share: such lines are taken up by one thread
// each, and a second pass proves again those another thread is still on.
template <int32_t WordCount>
void ProveFirstLines(TRootWork<WordCount>& work, TSearch<WordCount>& search) {
  for (int32_t pass = 0; pass < 2; ++pass) ProveLinesInTurn(work, search, pass == 0);
  NoteThreadDone(work);
}

TMove MoveOf(const TLineTables& tables, int32_t line, int32_t moverId) {
  TMove move = tables.Line(line);
  move.Player = moverId;
  return move;
}

double SecondsSince(TClock::time_point start) { return std::chrono::duration<double>(TClock::now() - start).count(); }

template <int32_t WordCount>
void NoteFirstUndecided(const TRootWork<WordCount>& work, TSolveProgress& progress) {
  for (size_t rank = 0; rank < work.Lines.size(); ++rank) {
    if (work.RankDecided[rank].load()) continue;
    progress.Line = work.Moves[rank];
    const TSharedLines* shared = work.SharedLinesIfAny(int32_t(rank));
    progress.Replies = shared ? std::max(0, shared->LinesToRefute()) : 0;
    progress.RepliesRefuted = shared ? shared->LinesRefuted() : 0;
    return;
  }
}

// Waits for so many threads, stopping them at the time limit or on request and reporting
// progress.
template <int32_t WordCount>
void Watch(TRootWork<WordCount>& work, const std::vector<std::unique_ptr<TSearch<WordCount>>>& searches,
           int32_t threads, const TSolveOptions& options, TClock::time_point start) {
  std::unique_lock<std::mutex> lock(work.DoneLock);
  // A short time limit is kept to within a few milliseconds, a long one to a quarter second.
  auto interval = std::chrono::milliseconds(250);
  if (options.SecondsLimit > 0 && options.SecondsLimit < 2.5)
    interval = std::chrono::milliseconds(std::max(1, int(options.SecondsLimit * 100)));
  double lastProgress = 0;
  while (!work.DoneSignal.wait_for(lock, interval, [&] { return work.ThreadsDone == threads; })) {
    const double seconds = SecondsSince(start);
    if (options.SecondsLimit > 0 && seconds >= options.SecondsLimit) work.Stop = true;
    if (options.StopRequest && options.StopRequest->load()) work.Stop = true;
    if (!options.OnProgress || seconds - lastProgress < 0.25) continue;
    lastProgress = seconds;
    TSolveProgress progress;
    for (const auto& search : searches) progress.Nodes += search->NodesShown.load(std::memory_order_relaxed);
    progress.FirstLinesDecided = work.Decided.load();
    progress.FirstLines = int32_t(work.Lines.size());
    NoteFirstUndecided(work, progress);
    progress.Seconds = seconds;
    options.OnProgress(progress);
  }
}

// The stack of a thread for the search, which learns how much of it it may take.
template <int32_t WordCount>
size_t SearchStackBytes(TSearch<WordCount>& search, int32_t lines) {
  const size_t bytes = TSearch<WordCount>::StackBytesFor(lines);
  // What the thread keeps above Prove and a ply's frames between two looks at the room.
  search.StackRoom = bytes - (size_t(1) << 20);
  return bytes;
}

template <int32_t WordCount>
void RunThreads(TRootWork<WordCount>& work, std::vector<std::unique_ptr<TSearch<WordCount>>>& searches,
                const TSolveOptions& options, TClock::time_point start) {
  std::vector<std::unique_ptr<TSearchThread>> threads;
  for (auto& search : searches) {
    TSearch<WordCount>* own = search.get();
    threads.push_back(std::make_unique<TSearchThread>(SearchStackBytes(*own, work.Tables.Count()),
                                                      [&work, own] { ProveFirstLines<WordCount>(work, *own); }));
  }
  Watch(work, searches, int32_t(searches.size()), options, start);
  for (auto& thread : threads) thread->Join();
}

// The answer from the outcomes of the first lines, in the search's order.
template <int32_t WordCount>
void Conclude(const TRootWork<WordCount>& work, const TLineTables& tables, int32_t moverId, TSolveReport& report) {
  report.FirstLines = int32_t(work.Lines.size());
  bool allDecided = true;
  int32_t firstWin = -1;
  bool lossesBeforeFirstWin = true;
  std::vector<int32_t> winning;
  for (size_t rank = 0; rank < work.Lines.size(); ++rank) {
    const TProof outcome = work.Outcomes[rank].load();
    if (outcome == TProof::Loss) ++report.FirstLinesLosing;
    if (outcome == TProof::Stopped) {
      allDecided = false;
      if (firstWin < 0) lossesBeforeFirstWin = false;
    }
    if (outcome == TProof::Win) {
      ++report.FirstLinesWinning;
      winning.push_back(work.Lines[rank]);
      if (firstWin < 0) firstWin = work.Lines[rank];
    }
  }
  auto asMove = [&](int32_t line) { return MoveOf(tables, line, moverId); };
  if (work.AllLines) {
    std::sort(winning.begin(), winning.end(), [&](int32_t a, int32_t b) { return tables.Rank(a) < tables.Rank(b); });
    for (int32_t line : winning) report.WinningLines.push_back(asMove(line));
    if (!allDecided) return;
  } else if (firstWin >= 0 && !lossesBeforeFirstWin) {
    return;
  } else if (firstWin < 0 && !allDecided) {
    return;
  }
  report.Result = firstWin >= 0 ? TSolveResult::Win : TSolveResult::Loss;
  if (firstWin >= 0) report.Line = asMove(firstWin);
}

// A spare move of the mover, when he has one and no line wins: the search's spare count
// stands for moves he may make at any time (Regions), so passing is one of his moves. Its
// proof may be as long as any line's, so it runs watched like them, within what is left
// of the time limit.
template <int32_t WordCount>
void TrySpareMove(TRootWork<WordCount>& work, const std::vector<std::unique_ptr<TSearch<WordCount>>>& searches,
                  const TSolveOptions& options, TClock::time_point start, TSolveReport& report) {
  if (work.Stop.load() || work.Root.Spare <= 0 || report.Result != TSolveResult::Loss) return;
  const TSolvePositionOf<WordCount> passed{work.Root.Other, work.Root.Mover, -(work.Root.Spare - 1)};
  const TStopRule rule{&work.Stop, nullptr, 0, nullptr};
  TProof reply = TProof::Stopped;
  work.ThreadsDone = 0;
  TSearchThread thread(SearchStackBytes(*searches[0], work.Tables.Count()), [&] {
    reply = searches[0]->Prove(passed, rule);
    NoteThreadDone(work);
  });
  Watch(work, searches, 1, options, start);
  thread.Join();
  if (reply == TProof::Loss) report.Result = TSolveResult::Win;
  if (reply == TProof::Stopped) report.Result = TSolveResult::Unknown;
}

// The transposition table's share of the solve's memory. A search of more than 256 lines
// also keeps what its nodes work with at each depth it reaches, up to 270 KiB a depth
// with sixteen words; for that, a depth for every other line of its sets is kept back
// from the table, at most a quarter of the memory. Smaller searches keep a few KiB a
// depth, which the table's size, a power of two, leaves room for.
template <int32_t WordCount>
size_t TableBytes(const TSolveOptions& options, int32_t threads) {
  if (WordCount <= LineSetWords) return options.MemoryBytes;
  const size_t kept =
      size_t(threads) * size_t(TLineSetOf<WordCount>::Capacity / 2) * TSearch<WordCount>::WorkBytesPerDepth();
  return options.MemoryBytes - std::min(kept, options.MemoryBytes / 4);
}

// The solve with sets of lines of WordCount words.
template <int32_t WordCount>
TSolveReport SolveWith(const TRaster& raster, const TLineTables& lineTables, const TRootFields& root,
                       const TSolveOptions& options, TClock::time_point start) {
  const TStrikesOf<WordCount> tables(lineTables);
  const TSymmetries symmetries(lineTables);
  TMirrorsOf<WordCount> mirrors(tables);
  mirrors.AddFor(raster, lineTables, symmetries);
  const TSolvePositionOf<WordCount> rootPosition{lineTables.OpenIn<WordCount>(root.Mover),
                                                 lineTables.OpenIn<WordCount>(root.Other), root.Spare};
  const int32_t threads = std::max(1, std::min(options.Threads, std::max<int32_t>(1, rootPosition.Mover.Count())));
  TTranspositionTable<WordCount> table(TableBytes<WordCount>(options, threads));
  TRootWork<WordCount> work(tables, symmetries, table);
  work.Root = rootPosition;
  work.AllLines = options.AllWinningLines;
  std::vector<std::unique_ptr<TSearch<WordCount>>> searches;
  for (int32_t i = 0; i < threads; ++i)
    searches.push_back(std::make_unique<TSearch<WordCount>>(tables, symmetries, table, &mirrors));
  int32_t order[TLineSetOf<WordCount>::Capacity];
  bool winsAtOnce = false;
  work.Lines.assign(order, order + LinesInSearchOrder(*searches[0], tables, work.Root, order, winsAtOnce));
  for (int32_t line : work.Lines) work.Moves.push_back(MoveOf(lineTables, line, root.MoverId));
  work.Outcomes.reset(new std::atomic<TProof>[work.Lines.size()]);
  work.RankDecided.reset(new std::atomic<bool>[work.Lines.size()]);
  work.RankTaken.reset(new std::atomic<bool>[work.Lines.size()]);
  for (size_t rank = 0; rank < work.Lines.size(); ++rank) {
    work.Outcomes[rank] = TProof::Stopped;
    work.RankDecided[rank] = false;
    work.RankTaken[rank] = false;
  }
  work.SharedLines.resize(work.Lines.size());
  for (size_t i = 0; i < searches.size(); ++i) {
    searches[i]->Variation = int32_t(i);
    searches[i]->Variations = int32_t(searches.size());
  }
  if (!work.Lines.empty()) RunThreads(work, searches, options, start);

  TSolveReport report;
  report.Symmetries = symmetries.Count();
  report.Nodes = 1;  // the position itself
  for (const auto& search : searches) {
    report.Nodes += search->Nodes;
    report.TableHits += search->TableHits;
  }
  const int64_t nodesBeforePass = searches[0]->Nodes;
  Conclude(work, lineTables, root.MoverId, report);
  TrySpareMove(work, searches, options, start, report);
  report.Nodes += searches[0]->Nodes - nodesBeforePass;
  report.StackRanOut = report.Result == TSolveResult::Unknown &&
                       std::any_of(searches.begin(), searches.end(), [](const auto& s) { return s->StackRanOut; });
  report.Seconds = SecondsSince(start);
  return report;
}

}  // namespace

TSolveReport SolveFields(const TRaster& raster, const TRootFields& root, const TSolveOptions& options) {
  const TClock::time_point start = TClock::now();
  const TLineTables tables(raster, root.Mover, root.Other);
  switch (std::max(WordsFor(tables.Count()), options.SetWords)) {
    case 2: return SolveWith<2>(raster, tables, root, options, start);
    case 3: return SolveWith<3>(raster, tables, root, options, start);
    case 4: return SolveWith<4>(raster, tables, root, options, start);
    case 8: return SolveWith<8>(raster, tables, root, options, start);
    case 16: return SolveWith<16>(raster, tables, root, options, start);
    case 32: return SolveWith<32>(raster, tables, root, options, start);
    default: return SolveWith<SearchWordsMost>(raster, tables, root, options, start);
  }
}

TSolveReport SolvePosition(const TRaster& raster, const TPlayer& mover, const TPlayer& other,
                           const TSolveOptions& options) {
  if (options.ByRegions || OpenLineCount(mover.RemainingField, other.RemainingField) > MostLinesSolvedWhole ||
      SplitsIntoValuedRegions(raster, mover.RemainingField, other.RemainingField, options.ItemsValued))
    return SolveByRegions(raster, mover, other, options);
  return SolveFields(raster, TRootFields{mover.RemainingField, other.RemainingField, mover.Id, 0}, options);
}

}  // namespace vexa
