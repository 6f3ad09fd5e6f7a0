// The five-ply look-ahead of strengths 4 and 5: its progress accounting, the stop
// button, that it leaves the game as it found it, and that it agrees, call for call,
// with the search written out plainly below.

#include <algorithm>
#include <cmath>

#include "engine_fixture.h"

namespace vexa {

namespace {

// The look-ahead exactly as the rules of the game describe it, one step after the
// other, without any shortcut. The engine's search must choose the same lines, make
// the same progress and view calls and leave the history as this one does.
namespace Plain {

constexpr int32_t ValueMax = 32767;
constexpr int32_t ValueMin = -32768;

// What the last search did: the nodes it entered and the value its root chose.
int64_t Nodes = 0;
int32_t RootValue = ValueMax;

// The progress share of a node at ply d, and of each of its children.
int32_t Share(int32_t depth) { return int32_t(std::pow(5.0, 5 - depth)); }
int32_t ChildShare(int32_t depth) { return int32_t(std::pow(5.0, 4 - depth)); }

void TopCandidates(int32_t player, TCandidateList& list) {
  list.Count = 0;
  TPlayer& opponent = *Game->Players[player ^ 1];
  TMove line{0, 0, dirHorizontal, player};
  while (NextMove(line)) {
    int32_t score = opponent.RegisterMoveByRule(line, false);
    int32_t at;
    if (list.Count < 5) at = list.Count++;
    else if (score > list.Items[4].Score) at = 4;
    else continue;
    list.Items[at] = TCandidate{score, line};
    while (at > 0 && list.Items[at - 1].Score < score) {
      std::swap(list.Items[at - 1], list.Items[at]);
      --at;
    }
  }
}

bool PlayLine(const TMove& move) {
  if (!Game->Field->PlaceLine(move, plApply)) return false;
  Game->Field->UpdatePossibleOwnersAround(move);
  Game->Players[0]->RegisterMoveByRule(move, true);
  Game->Players[1]->RegisterMoveByRule(move, true);
  return true;
}

int32_t MaxNode(int32_t q, const TMove& move, int32_t depth);
int32_t MaxNodeAB(int32_t q, const TMove& move, int32_t depth, int32_t alpha, int32_t beta);

int32_t MinNode(int32_t q, const TMove& move, int32_t depth) {
  ++Nodes;
  Game->PushState();
  int32_t value = ValueMax, n = 0;
  if (PlayLine(move)) {
    if (depth >= 5) {
      value = Game->Players[q]->RemainingMoves;
      Game->PopState();
      View().StepProgress(1);
      return value;
    }
    TCandidateList list;
    TopCandidates(move.Player ^ 1, list);
    n = list.Count;
    if (n == 0) {
      Game->PopState();
      View().StepProgress(Share(depth));
      return 0;
    }
    for (int32_t i = 0; i < n; ++i) {
      value = std::min(value, MaxNode(q, list.Items[i].Move, depth + 1));
      if (StopSearch) break;
    }
  }
  Game->PopState();
  if (n < 5) View().StepProgress(Share(depth) - n * ChildShare(depth));
  View().ProcessEvents();
  return value;
}

int32_t MaxNode(int32_t q, const TMove& move, int32_t depth) {
  ++Nodes;
  Game->PushState();
  int32_t value = ValueMin, n = 0;
  if (PlayLine(move)) {
    if (depth >= 5) {
      value = Game->Players[q]->RemainingMoves;
      Game->PopState();
      View().StepProgress(1);
      return value;
    }
    TCandidateList list;
    TopCandidates(move.Player ^ 1, list);
    n = list.Count;
    if (n == 0) {
      Game->PopState();
      View().StepProgress(Share(depth));
      return 0;
    }
    for (int32_t i = 0; i < n; ++i) {
      value = std::max(value, MinNode(q, list.Items[i].Move, depth + 1));
      if (StopSearch) break;
    }
  }
  Game->PopState();
  if (n < 5) View().StepProgress(Share(depth) - n * ChildShare(depth));
  View().ProcessEvents();
  return value;
}

int32_t MinNodeAB(int32_t q, const TMove& move, int32_t depth, int32_t alpha, int32_t beta) {
  ++Nodes;
  Game->PushState();
  int32_t value = ValueMax, n = 0;
  if (PlayLine(move)) {
    if (depth >= 5) {
      value = Game->Players[q]->RemainingMoves;
      Game->PopState();
      View().StepProgress(1);
      return value;
    }
    TCandidateList list;
    TopCandidates(move.Player ^ 1, list);
    n = list.Count;
    if (n == 0) {
      Game->PopState();
      View().StepProgress(Share(depth));
      return 0;
    }
    value = beta;
    for (int32_t i = 1; i <= n; ++i) {
      value = std::min(value, MaxNodeAB(q, list.Items[i - 1].Move, depth + 1, alpha, value));
      if (value < alpha) {
        Game->PopState();
        View().StepProgress(Share(depth) - i * ChildShare(depth));
        return alpha;
      }
      if (StopSearch) break;
    }
  }
  Game->PopState();
  if (n < 5) View().StepProgress(Share(depth) - n * ChildShare(depth));
  View().ProcessEvents();
  return value;
}

int32_t MaxNodeAB(int32_t q, const TMove& move, int32_t depth, int32_t alpha, int32_t beta) {
  ++Nodes;
  Game->PushState();
  int32_t value = ValueMin, n = 0;
  if (PlayLine(move)) {
    if (depth >= 5) {
      value = Game->Players[q]->RemainingMoves;
      Game->PopState();
      View().StepProgress(1);
      return value;
    }
    TCandidateList list;
    TopCandidates(move.Player ^ 1, list);
    n = list.Count;
    if (n == 0) {
      Game->PopState();
      View().StepProgress(Share(depth));
      return 0;
    }
    value = alpha;
    for (int32_t i = 1; i <= n; ++i) {
      value = std::max(value, MinNodeAB(q, list.Items[i - 1].Move, depth + 1, value, beta));
      if (value > beta) {
        Game->PopState();
        View().StepProgress(Share(depth) - i * ChildShare(depth));
        return beta;
      }
      if (StopSearch) break;
    }
  }
  Game->PopState();
  if (n < 5) View().StepProgress(Share(depth) - n * ChildShare(depth));
  View().ProcessEvents();
  return value;
}

void ChooseByLookAhead(const TPlayer& player, TMove& move, bool alphaBeta) {
  Nodes = 0;
  StopSearch = false;
  View().BeginThinking();
  TCandidateList list;
  TopCandidates(player.Id, list);
  View().ShowProgress(3125);
  const int32_t q = player.Id ^ 1;
  int32_t best = ValueMax;
  for (int32_t i = 0; i < list.Count; ++i) {
    Game->PushState();
    int32_t value = alphaBeta ? MinNodeAB(q, list.Items[i].Move, 1, ValueMin, best) : MinNode(q, list.Items[i].Move, 1);
    if (value < best) {
      best = value;
      move = list.Items[i].Move;
    }
    Game->PopState();
    if (StopSearch) break;
  }
  RootValue = best;
  View().HideProgress();
  View().EndThinking();
}

}  // namespace Plain

// What one search chose and left behind.
struct TSearchRun {
  TMove Move;
  std::vector<std::string> Calls;
  int64_t Progress;
  int32_t ProcessEventsCalls;
  TPosition After;
  int32_t HistoryIndex, HistoryCount;
  std::vector<uint8_t> History;
};

class SearchTest : public EngineTest {
protected:
  enum TSearcher { MiniMax, AlphaBeta, PlainMiniMax, PlainAlphaBeta };

  // Runs one search for the player to move, from the same history buffer every time.
  TSearchRun Search(TSearcher searcher, int32_t stopAtProcessEvents = 0) {
    const std::vector<uint8_t> history = game.History;
    const int32_t historyCount = game.HistoryCount;
    view.Clear();
    view.StopAtProcessEvents = stopAtProcessEvents;
    TPlayer& player = *game.Players[game.Current];
    TMove move{-1, -1, -1, -1};
    switch (searcher) {
      case MiniMax: player.MiniMaxMove(move); break;
      case AlphaBeta: player.AlphaBetaMove(move); break;
      case PlainMiniMax: Plain::ChooseByLookAhead(player, move, false); break;
      case PlainAlphaBeta: Plain::ChooseByLookAhead(player, move, true); break;
    }
    TSearchRun run{move,
                   view.Calls,
                   view.Progress,
                   view.ProcessEventsCalls,
                   CapturePosition(game),
                   game.HistoryIndex,
                   game.HistoryCount,
                   game.History};
    game.History = history;
    game.HistoryCount = historyCount;
    return run;
  }

  void ExpectSameSearch(const TSearchRun& run, const TSearchRun& plain) {
    EXPECT_EQ(run.Move, plain.Move);
    EXPECT_TRUE(run.Calls == plain.Calls) << "the progress and view calls differ";
    EXPECT_EQ(run.HistoryCount, plain.HistoryCount);
    EXPECT_TRUE(run.History == plain.History) << "the history buffer differs";
  }

  // The search took every trial line back.
  void ExpectGameUntouched(const TSearchRun& run, const TPosition& position, const std::vector<uint8_t>& history) {
    EXPECT_TRUE(run.After == position);
    EXPECT_EQ(run.HistoryIndex, game.HistoryIndex);
    EXPECT_TRUE(std::equal(history.begin(), history.end(), run.History.begin()));
  }
};

TEST_F(SearchTest, AFullSearchFillsTheProgressOnceInOrder) {
  Start(TRaster(10, 10));
  for (TSearcher searcher : {MiniMax, AlphaBeta}) {
    TSearchRun run = Search(searcher);
    EXPECT_EQ(run.Progress, 3125);
    ASSERT_GE(run.Calls.size(), 4u);
    EXPECT_EQ(run.Calls[0], "BeginThinking");
    EXPECT_EQ(run.Calls[1], "ShowProgress 3125");
    EXPECT_EQ(run.Calls[run.Calls.size() - 2], "HideProgress");
    EXPECT_EQ(run.Calls.back(), "EndThinking");
    for (const char* once : {"BeginThinking", "ShowProgress 3125", "HideProgress", "EndThinking"})
      EXPECT_EQ(std::count(run.Calls.begin(), run.Calls.end(), once), 1) << once;
  }
}

TEST_F(SearchTest, FewerRootCandidatesFillTheirSharesOnly) {
  // Two open lines at the start, then one for the second player.
  Start(RasterFromRows({"...", ".#.", ".#.", "..."}));
  for (TSearcher searcher : {MiniMax, AlphaBeta}) {
    TSearchRun run = Search(searcher);
    EXPECT_EQ(run.Progress, 2 * 625);
    EXPECT_EQ(run.Move, (TMove{0, 1, dirVertical, 0}));  // both worth 0: the first stays
  }
  ASSERT_TRUE(game.MakeMove({0, 1, dirVertical, 0}));
  for (TSearcher searcher : {MiniMax, AlphaBeta}) {
    TSearchRun run = Search(searcher);
    EXPECT_EQ(run.Progress, 625);
    EXPECT_EQ(run.Move, (TMove{1, 1, dirVertical, 1}));
  }
}

// Positions after random play, searched by both strengths and by the plain search.
class SearchOnBoard : public SearchTest, public testing::WithParamInterface<int32_t> {
protected:
  TRaster Board() {
    switch (GetParam()) {
      case 0: return TRaster(10, 10);
      case 1: return TRaster(7, 11);
      case 2: return RandomRaster(rng, 10, 9, 0.8);
      default: return RandomRaster(rng, 9, 8, 0.85, /*outerRing=*/true);
    }
  }
};

TEST_P(SearchOnBoard, BothStrengthsChooseAsThePlainSearchAndRestoreTheGame) {
  rng.seed(uint32_t(GetParam() + 1));
  const TRaster raster = Board();
  Start(raster);
  int32_t positions = 0;
  for (int32_t moves : {0, 4, 9, 15, 24}) {
    PlayRandomLines(moves - game.HistoryIndex);
    if (!game.Players[game.Current]->HasMoves()) break;
    SCOPED_TRACE(testing::Message() << "after " << game.HistoryIndex << " lines");
    const TPosition position = CapturePosition(game);
    const std::vector<uint8_t> history = HistoryPrefix(game);
    TSearchRun miniMax = Search(MiniMax), alphaBeta = Search(AlphaBeta);
    EXPECT_EQ(miniMax.Move, alphaBeta.Move);
    ExpectGameUntouched(miniMax, position, history);
    ExpectGameUntouched(alphaBeta, position, history);
    ExpectSameSearch(miniMax, Search(PlainMiniMax));
    ExpectSameSearch(alphaBeta, Search(PlainAlphaBeta));
    if (HasFailure()) return;
    ++positions;
  }
  EXPECT_GE(positions, 3);
}

INSTANTIATE_TEST_SUITE_P(Boards, SearchOnBoard, testing::Range(0, 4));

// The search reports what it found and did, as the plain search counts it.
TEST_F(SearchTest, TheSearchReportsItsLineValueNodesAndProgress) {
  Start(TRaster(9, 10));
  for (int32_t moves : {0, 7, 20}) {
    PlayRandomLines(moves - game.HistoryIndex);
    SCOPED_TRACE(testing::Message() << "after " << game.HistoryIndex << " lines");
    for (bool pruning : {false, true}) {
      const std::vector<uint8_t> history = game.History;
      view.Clear();
      TSearchContext context(game);
      const TSearchResult result = LookAhead(context, *game.Players[game.Current], pruning);
      const int64_t progress = view.Progress;
      game.History = history;
      const TSearchRun plain = Search(pruning ? PlainAlphaBeta : PlainMiniMax);
      EXPECT_TRUE(result.Found);
      EXPECT_EQ(result.Line, plain.Move);
      EXPECT_EQ(result.Value, Plain::RootValue);
      EXPECT_EQ(result.Nodes, Plain::Nodes);
      EXPECT_EQ(result.ProgressUnits, progress);
      EXPECT_EQ(result.ProgressUnits, plain.Progress);
    }
  }
}

// Whole games of strength 4 against strength 5, in both orders: every choice, with its
// progress steps, view calls and the history it leaves, is the plain search's. The plain
// search costs most of the time, so on the large board it checks both players' choices
// in one pair of moves out of every few (and every choice near the end), while the game
// is still played through by the engine's search: what the engine carries from move to
// move still shows in the choices checked.
struct TWholeGame {
  int32_t Size;
  bool MiniMaxFirst;
  int32_t PairsBetweenChecks;  // 1: every choice
};

// Named by its fields: the default print shows the struct's bytes, padding among them.
void PrintTo(const TWholeGame& whole, std::ostream* out) {
  *out << whole.Size << "x" << whole.Size << (whole.MiniMaxFirst ? ", strength 4 first" : ", strength 5 first")
       << ", one pair of moves in " << whole.PairsBetweenChecks << " checked";
}

class WholeGameAgainstPlain : public SearchTest, public testing::WithParamInterface<TWholeGame> {};

TEST_P(WholeGameAgainstPlain, EveryCheckedChoiceIsThePlainSearchs) {
  const TWholeGame whole = GetParam();
  Start(TRaster(whole.Size, whole.Size));  // two humans: the test makes every move
  const bool pruning[2] = {!whole.MiniMaxFirst, whole.MiniMaxFirst};
  int32_t moves = 0, checked = 0;
  while (game.Players[game.Current]->HasMoves()) {
    SCOPED_TRACE(testing::Message() << "move " << moves + 1);
    const bool alphaBeta = pruning[game.Current];
    const TSearchRun run = Search(alphaBeta ? AlphaBeta : MiniMax);
    const bool nearTheEnd = game.Players[game.Current]->RemainingMoves <= 3;
    if ((moves / 2) % whole.PairsBetweenChecks == 0 || nearTheEnd) {
      ExpectSameSearch(run, Search(alphaBeta ? PlainAlphaBeta : PlainMiniMax));
      ++checked;
    }
    if (HasFailure()) return;
    ASSERT_TRUE(game.MakeMove(run.Move));
    ++moves;
  }
  EXPECT_GE(moves, whole.Size * 2);
  EXPECT_GE(checked, moves / whole.PairsBetweenChecks);
}

INSTANTIATE_TEST_SUITE_P(Boards, WholeGameAgainstPlain,
                         testing::Values(TWholeGame{10, false, 1}, TWholeGame{10, true, 1}, TWholeGame{16, false, 4},
                                         TWholeGame{16, true, 4}),
                         [](const testing::TestParamInfo<TWholeGame>& param) {
                           return "Board" + std::to_string(param.param.Size) +
                                  (param.param.MiniMaxFirst ? "MiniMaxFirst" : "AlphaBetaFirst");
                         });

// The search's nodes called on their own, each from a position its caller has stored, as
// the plain search calls its nodes: along a random game, the value of each of the first
// root candidates by MinValue is the plain node's and the least of them all is the
// look-ahead's; a ply deeper, the opponent's answers by MaxValue are the plain node's and
// the candidate's value is the least of them. The pruning nodes give the same value
// within any window that holds it, and a bound at or beyond the window's edge otherwise.
TEST_F(SearchTest, TheNodesAgreeWithThePlainSearchAndWithEachOther) {
  Start(TRaster(9, 10));
  // The node's value from the current position, which is then as before.
  auto valueHere = [&](auto node) {
    const std::vector<uint8_t> history = game.History;
    const int32_t historyCount = game.HistoryCount;
    game.PushState();
    const int32_t value = node();
    game.PopState();
    game.History = history;
    game.HistoryCount = historyCount;
    return value;
  };
  // The pruning node against the plain value v, in windows holding it and beside it.
  auto expectWindowsAgree = [&](int32_t v, auto pruningNode) {
    for (auto [alpha, beta] : {std::pair{ValueMin, ValueMax}, std::pair{v, v}, std::pair{v - 2, v + 3}})
      EXPECT_EQ(valueHere([&] { return pruningNode(alpha, beta); }), v) << "window " << alpha << ".." << beta;
    EXPECT_LE(valueHere([&] { return pruningNode(v + 1, v + 4); }), v + 1) << "window above";
    EXPECT_GE(valueHere([&] { return pruningNode(v - 4, v - 1); }), v - 1) << "window below";
  };
  for (int32_t moves : {0, 8, 20}) {
    PlayRandomLines(moves - game.HistoryIndex);
    SCOPED_TRACE(testing::Message() << "after " << game.HistoryIndex << " lines");
    const int32_t mover = game.Current, q = mover ^ 1;
    TCandidateList roots;
    Plain::TopCandidates(mover, roots);
    ASSERT_GT(roots.Count, 0);
    int32_t least = ValueMax;
    for (int32_t i = 0; i < roots.Count; ++i) {
      const TMove& root = roots.Items[i].Move;
      const int32_t value = valueHere([&] { return MinValue(q, root, 1); });
      least = std::min(least, value);
      if (i >= 2) continue;  // the rest count only for the least
      EXPECT_EQ(value, valueHere([&] { return Plain::MinNode(q, root, 1); }));
      expectWindowsAgree(value, [&](int32_t alpha, int32_t beta) { return MinValueAB(q, root, 1, alpha, beta); });
      game.PushState();
      ASSERT_TRUE(Plain::PlayLine(root));
      TCandidateList answers;
      Plain::TopCandidates(q, answers);
      int32_t leastAnswer = ValueMax;
      for (int32_t a = 0; a < answers.Count; ++a) {
        const TMove& answer = answers.Items[a].Move;
        const int32_t answerValue = valueHere([&] { return MaxValue(q, answer, 2); });
        leastAnswer = std::min(leastAnswer, answerValue);
        if (a > 0) continue;
        EXPECT_EQ(answerValue, valueHere([&] { return Plain::MaxNode(q, answer, 2); }));
        expectWindowsAgree(answerValue,
                           [&](int32_t alpha, int32_t beta) { return MaxValueAB(q, answer, 2, alpha, beta); });
      }
      game.PopState();
      EXPECT_EQ(value, answers.Count == 0 ? 0 : leastAnswer);  // a player without a line scores none
    }
    for (bool pruning : {false, true}) {
      TSearchContext context(game);
      const std::vector<uint8_t> history = game.History;
      EXPECT_EQ(LookAhead(context, *game.Players[mover], pruning).Value, least);
      game.History = history;
    }
  }
}

// Lines drawn on the real field behind the players' backs: their bookkeeping still
// offers lines that the field refuses, at every ply, and such nodes count as the plain
// search counts them.
TEST_F(SearchTest, RefusedLinesCountAsInThePlainSearch) {
  int32_t refusedLeaves = 0;
  for (int32_t hidden : {1, 2}) {
    SCOPED_TRACE(testing::Message() << hidden << " lines drawn behind the players' backs");
    Start(TRaster(9, 9));
    PlayRandomLines(3);
    for (int32_t i = 0; i < hidden; ++i) {
      std::vector<TMove> legal = LegalLines(*game.Field, i % 2);
      const TMove line = legal[legal.size() / 2];
      ASSERT_TRUE(game.Field->PlaceLine(line, plApply));
      game.Field->UpdatePossibleOwnersAround(line);
    }
    const TPosition position = CapturePosition(game);
    const std::vector<uint8_t> history = HistoryPrefix(game);
    for (TSearcher searcher : {MiniMax, AlphaBeta}) {
      TSearchRun run = Search(searcher);
      ExpectGameUntouched(run, position, history);
      ExpectSameSearch(run, Search(searcher == MiniMax ? PlainMiniMax : PlainAlphaBeta));
      EXPECT_EQ(run.Progress, 3125);
      // A refused leaf steps its one unit and lets the window breathe.
      for (size_t i = 0; i + 1 < run.Calls.size(); ++i)
        refusedLeaves += run.Calls[i] == "Step 1" && run.Calls[i + 1] == "ProcessEvents";
    }
  }
  EXPECT_GT(refusedLeaves, 0);
}

TEST_F(SearchTest, StopDuringTheFirstCandidateChoosesIt) {
  Start(TRaster(10, 10));
  PlayRandomLines(4);
  TCandidateList list;
  game.Players[game.Current]->TopCandidates(list);
  ASSERT_EQ(list.Count, 5);
  for (TSearcher searcher : {MiniMax, AlphaBeta}) {
    TSearchRun run = Search(searcher, 1);
    EXPECT_EQ(run.Move, list.Items[0].Move);
    EXPECT_LT(run.Progress, 625);
  }
}

TEST_F(SearchTest, StopEndsTheSearchWithTheOpenNodesOnly) {
  Start(TRaster(10, 10));
  PlayRandomLines(6);
  const TPosition position = CapturePosition(game);
  const std::vector<uint8_t> history = HistoryPrefix(game);
  for (int32_t stopAt : {1, 2, 5, 31, 160, 400, 700}) {
    SCOPED_TRACE(testing::Message() << "stop at events call " << stopAt);
    for (TSearcher searcher : {MiniMax, AlphaBeta}) {
      TSearchRun run = Search(searcher, stopAt);
      if (run.ProcessEventsCalls < stopAt) continue;  // the search ended before
      // Only the nodes still open when the button was pressed finish, at most one per ply.
      EXPECT_LE(run.ProcessEventsCalls, stopAt + 4);
      EXPECT_LT(run.Progress, 3125);
      EXPECT_EQ(run.Calls.back(), "EndThinking");
      ExpectGameUntouched(run, position, history);
      ExpectSameSearch(run, Search(searcher == MiniMax ? PlainMiniMax : PlainAlphaBeta, stopAt));
    }
  }
}

// Every pairing of the six strengths plays a whole game on the default board.
class StrengthPairing : public EngineTest, public testing::WithParamInterface<std::tuple<int32_t, int32_t>> {};

TEST_P(StrengthPairing, PlaysToTheEnd) {
  auto [first, second] = GetParam();
  RandSeed(uint64_t(first * 6 + second + 1));
  view.LogProgressSteps = false;
  Start(TRaster(10, 10), ComputerSeat(first), ComputerSeat(second));

  ASSERT_EQ(view.Winners.size(), 1u);
  const TPlayer& loser = *game.Players[game.Current];
  EXPECT_EQ(loser.RemainingMoves, 0);
  EXPECT_EQ(view.Winners[0], game.Players[game.Current ^ 1]->Name + " hat gewonnen.");
  EXPECT_EQ(game.HistoryCount, game.HistoryIndex + 1);
  EXPECT_GE(game.HistoryIndex, 10);
  ExpectBookkeepingMatchesField(game);
  EXPECT_FALSE(view.HintEnabled);
}

INSTANTIATE_TEST_SUITE_P(AllStrengths, StrengthPairing, testing::Combine(testing::Range(0, 6), testing::Range(0, 6)),
                         [](const testing::TestParamInfo<std::tuple<int32_t, int32_t>>& pairing) {
                           return "Strength" + std::to_string(std::get<0>(pairing.param)) + "Against" +
                                  std::to_string(std::get<1>(pairing.param));
                         });

}  // namespace

}  // namespace vexa
