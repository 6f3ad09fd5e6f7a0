// The exact solver against the game as the engine plays it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "reference_game.h"
#include "solver/Contested.h"
#include "solver/GameValues.h"
#include "solver/LineGraph.h"
#include "solver/LineTables.h"
#include "solver/Mirror.h"
#include "solver/RegionValues.h"
#include "solver/RegionSolve.h"
#include "solver/Regions.h"
#include "solver/SearchedBounds.h"
#include "solver/Search.h"
#include "solver/Solver.h"
#include "solver/Symmetries.h"
#include "solver/TranspositionTable.h"
#include "solver/Untouchable.h"

namespace vexa {

namespace {

// A game from a board and lines played in turn, player 0 first.
TReferenceGame GameAfter(const TRaster& raster, const std::vector<TMove>& lines) {
  TReferenceGame game(raster);
  for (const TMove& line : lines) EXPECT_TRUE(game.Play(line)) << line.X << "," << line.Y << "," << line.Direction;
  return game;
}

// The open lines of a field, in the sets of four words these tests work with.
TLineSet OpenLines(const TLineTables& tables, const TField& field) { return tables.OpenIn<LineSetWords>(field); }

TSolveReport Solve(const TReferenceGame& game, bool all, int32_t threads = 1, int32_t setWords = 0,
                   bool byRegions = false, int32_t itemsValued = 40) {
  TSolveOptions options;
  options.ByRegions = byRegions;
  options.ItemsValued = itemsValued;
  options.AllWinningLines = all;
  options.Threads = threads;
  options.SetWords = setWords;
  options.MemoryBytes = size_t(4) << 20;
  return SolvePosition(game.Raster, game.Players[game.ToMove], game.Players[game.ToMove ^ 1], options);
}

std::string Describe(const std::vector<TMove>& lines) {
  std::string text;
  for (const TMove& m : lines)
    text += " " + std::to_string(m.X) + "," + std::to_string(m.Y) + "/" + std::to_string(m.Direction);
  return text;
}

// The solver's answer, with and without every winning line, must be the exhaustive one.
// Returns whether the mover wins.
bool ExpectSolvedExactly(const TReferenceGame& game, const std::string& name) {
  const std::vector<TMove> expected = WinningLinesByExhaustion(game);
  const TSolveReport all = Solve(game, true);
  EXPECT_NE(all.Result, TSolveResult::Unknown) << name;
  EXPECT_EQ(all.Result, expected.empty() ? TSolveResult::Loss : TSolveResult::Win) << name;
  EXPECT_EQ(Describe(all.WinningLines), Describe(expected)) << name;
  const TSolveReport one = Solve(game, false);
  EXPECT_EQ(one.Result, all.Result) << name;
  // The search built for wider sets of lines, which larger boards use.
  for (int32_t words : {3, 4, 8, 16, 32, SearchWordsMost}) {
    const TSolveReport wide = Solve(game, true, 1, words);
    EXPECT_EQ(wide.Result, all.Result) << name << ", " << words << " words";
    EXPECT_EQ(Describe(wide.WinningLines), Describe(all.WinningLines)) << name << ", " << words << " words";
  }
  // Region by region, as positions of more lines than the search numbers are solved:
  // with regions of both players searched together, the small ones valued and the
  // others searched (valued ones that add up to an integer then fold into the spare
  // count), and all valued.
  for (int32_t valued : {0, 6, 12, 20, 40})
    for (bool every : {true, false}) {
      const TSolveReport split = Solve(game, every, 1, 0, true, valued);
      EXPECT_EQ(split.Result, all.Result) << name << ", by regions";
      if (every) {
        EXPECT_EQ(Describe(split.WinningLines), Describe(expected)) << name << ", by regions";
      }
      if (!expected.empty()) {
        EXPECT_NE(Describe(expected).find(Describe({split.Line})), std::string::npos) << name << ", by regions";
      }
    }
  if (expected.empty()) {
    EXPECT_EQ(one.Line.Direction, 0) << name;
  } else {
    EXPECT_NE(Describe(expected).find(Describe({one.Line})), std::string::npos) << name;
    EXPECT_EQ(one.Line.Player, game.ToMove) << name;
  }
  return !expected.empty();
}

TMove H(int32_t x, int32_t y) { return TMove{x, y, dirHorizontal, 0}; }
TMove V(int32_t x, int32_t y) { return TMove{x, y, dirVertical, 0}; }
TMove R(int32_t x, int32_t y) { return TMove{x, y, dirRising, 0}; }
TMove F(int32_t x, int32_t y) { return TMove{x, y, dirFalling, 0}; }

const std::vector<std::string> Holes = {
    "......", ".###..", ".#.##.", ".####.", "......",
};
// Squares on the outer ring: lines that would reach past the last grid point are masked.
const std::vector<std::string> OuterRing = {
    "######",
    "#.####",
    "######",
    "######",
};
// Two blocks of squares too far apart for any line of one to meet a line of the other.
const std::vector<std::string> TwoBlocks = {
    "........",
    ".##..##.",
    ".##..##.",
    "........",
};
// Islands of squares too far apart for any line of one to meet a line of another: many
// regions where both players can move, which the solve by regions sums by value.
const std::vector<std::string> Islands = {
    "..............", ".##..##..#..#.", "..............", "..............",
    ".#..##..#..##.", ".#..........#.", "..............",
};
// Two equal small islands and a larger one: the small ones, valued, cancel (each is its
// own negative while both players have the same lines there) and fold into the spare
// count, while the larger one, of more lines than are valued, is searched.
const std::vector<std::string> TwinsAndOne = {"..............", ".##..##..###..", ".##..##..###..", ".............."};
const std::vector<std::string> OuterRingWithoutHole = {"#####", "#####", "#####", "#####"};
// Its only map is the mirror image on its diagonal.
const std::vector<std::string> LShape = {".....", ".#...", ".#...", ".###.", "....."};
// Holes that keep the half turn and both mirror images.
const std::vector<std::string> SymmetricHoles = {".......", ".##.##.", ".#...#.", ".##.##.", "......."};
const std::vector<std::string> Unequal = {
    ".........",
    ".##...#..",
    ".##..###.",
    ".........",
};

// A game where each mover in turn draws his open line of the given index (enumeration
// order), so a fixture needs no care about which lines are still legal.
TReferenceGame GameAfterPicks(const TRaster& raster, const std::vector<size_t>& picks) {
  TReferenceGame game(raster);
  for (size_t pick : picks) {
    const std::vector<TMove> lines = game.OpenLines(game.ToMove);
    EXPECT_LT(pick, lines.size());
    if (pick < lines.size()) game.Play(lines[pick]);
  }
  return game;
}

// A game where each mover in turn draws his last open line in enumeration order, which
// lies in the lowest row of lines, furthest right.
TReferenceGame GameAfterLastLines(const TRaster& raster, int32_t count) {
  TReferenceGame game(raster);
  for (int32_t i = 0; i < count; ++i) {
    const std::vector<TMove> lines = game.OpenLines(game.ToMove);
    if (!lines.empty()) game.Play(lines.back());
  }
  return game;
}

struct TPositionCase {
  const char* Name;
  TReferenceGame Game;
};

// Square and oblong boards, holes, squares on the outer ring and unequal sides.
std::vector<TRaster> BoardsForRandomGames() {
  return {TRaster(7, 7), TRaster(6, 8), RasterFromRows(Holes), RasterFromRows(OuterRing), RasterFromRows(Unequal)};
}

}  // namespace

TEST(SolverTables, FollowTheBookkeepingAlongRandomGames) {
  std::mt19937 random(11);
  for (const TRaster& raster : BoardsForRandomGames())
    for (int round = 0; round < 5; ++round) {
      TReferenceGame game(raster);
      const TLineTables tables(raster, game.Players[0].RemainingField, game.Players[1].RemainingField);
      const TStrikesOf<16> strikes(tables);
      TLineSetOf<16> open[2] = {tables.OpenIn<16>(game.Players[0].RemainingField),
                                tables.OpenIn<16>(game.Players[1].RemainingField)};
      for (;;) {
        const std::vector<TMove> lines = game.OpenLines(game.ToMove);
        if (lines.empty()) break;
        const TMove line = lines[random() % lines.size()];
        const int32_t number = tables.NumberOf(line);
        ASSERT_GE(number, 0);
        ASSERT_TRUE(open[game.ToMove].Has(number));
        open[game.ToMove] -= strikes.OwnStruck(number);
        open[game.ToMove ^ 1] -= strikes.OtherStruck(number);
        ASSERT_TRUE(game.Play(line));
        for (int32_t p = 0; p < 2; ++p)
          ASSERT_TRUE(open[p] == tables.OpenIn<16>(game.Players[p].RemainingField)) << "player " << p;
      }
      EXPECT_TRUE(open[game.ToMove].Empty());
    }
}

template <int32_t WordCount>
void ExpectUntouchableCarriedAlongRandomGames() {
  std::mt19937 random(5);
  for (const TRaster& raster : BoardsForRandomGames())
    for (int round = 0; round < 5; ++round) {
      const TReferenceGame game(raster);
      const TLineTables lineTables(raster, game.Players[0].RemainingField, game.Players[1].RemainingField);
      const TStrikesOf<WordCount> tables(lineTables);
      TSolvePositionOf<WordCount> position{lineTables.OpenIn<WordCount>(game.Players[0].RemainingField),
                                           lineTables.OpenIn<WordCount>(game.Players[1].RemainingField), 0};
      TUntouchableOf<WordCount> carried = UntouchableIn(position, tables);
      // The first player's listing, derived from the last position's at every move, as
      // the search derives a node's from its parent's.
      std::unique_ptr<TUntouchableAfterLines<WordCount>> firstListed;
      // One made once and reset for every position, as the search keeps one for each
      // depth: nothing of an earlier position may show through.
      auto reused = std::make_unique<TUntouchableAfterLines<WordCount>>(tables);
      bool firstToMove = true;
      while (!position.Mover.Empty()) {
        std::vector<int32_t> lines;
        ForEachLine(position.Mover, [&](int32_t line) { lines.push_back(line); });
        auto derived = std::make_unique<TUntouchableAfterLines<WordCount>>(
            position, carried, tables, firstToMove ? TListedByMakers::MoverLines : TListedByMakers::OtherLines,
            firstListed ? firstListed->Listing() : TListingOf<WordCount>{});
        ForEachLine(firstToMove ? position.Mover : position.Other, [&](int32_t own) {
          if (firstToMove) {
            const TSolvePositionOf<WordCount> next{position.Other - tables.OtherStruck(own),
                                                   position.Mover - tables.OwnStruck(own), 0};
            ASSERT_TRUE(derived->OtherAfter(next, own) == UntouchableIn(next, tables).Other) << "derived, " << own;
          } else {
            const TSolvePositionOf<WordCount> afterOwn{position.Mover - tables.OtherStruck(own),
                                                       position.Other - tables.OwnStruck(own), 0};
            ASSERT_TRUE(derived->OtherAfterOwnLine(afterOwn, own) == UntouchableIn(afterOwn, tables).Other)
                << "derived, the other's " << own;
          }
        });
        firstListed = std::move(derived);
        firstToMove = !firstToMove;
        // Every line of the position through each form a node may use: with either
        // player's lines listed by the lines that make them untouchable, and without.
        for (const TListedByMakers listed :
             {TListedByMakers::None, TListedByMakers::MoverLines, TListedByMakers::OtherLines}) {
          reused->Reset(position, carried, listed);
          const TUntouchableAfterLines<WordCount>& afterLines = *reused;
          for (int32_t any : lines) {
            const TSolvePositionOf<WordCount> next{position.Other - tables.OtherStruck(any),
                                                   position.Mover - tables.OwnStruck(any), 0};
            const TUntouchableOf<WordCount> sorted = afterLines.After(next, any);
            const TUntouchableOf<WordCount> fresh = UntouchableIn(next, tables);
            ASSERT_TRUE(sorted.Mover == fresh.Mover && sorted.Other == fresh.Other)
                << "after line " << any << ", listed " << int(listed);
            // And after every reply to it.
            ForEachLine(next.Mover, [&](int32_t reply) {
              const TSolvePositionOf<WordCount> afterReply{next.Other - tables.OtherStruck(reply),
                                                           next.Mover - tables.OwnStruck(reply), 0};
              ASSERT_TRUE(afterLines.OtherAfterReply(afterReply, any, reply, sorted.Mover) ==
                          UntouchableIn(afterReply, tables).Other)
                  << "after line " << any << " and reply " << reply;
            });
          }
          // Every line of the other, drawn while the mover passes.
          ForEachLine(position.Other, [&](int32_t own) {
            const TSolvePositionOf<WordCount> afterOwn{position.Mover - tables.OtherStruck(own),
                                                       position.Other - tables.OwnStruck(own), 0};
            const TLineSetOf<WordCount> ownUntouchable = afterLines.OtherAfterOwnLine(afterOwn, own);
            ASSERT_TRUE(ownUntouchable == UntouchableIn(afterOwn, tables).Other)
                << "after the other's line " << own << ", listed " << int(listed);
            if (listed != TListedByMakers::OtherLines) return;
            // And every second line of his, through the listing derived for afterOwn.
            TMadeUntouchable<WordCount> made;
            const TListingOf<WordCount> listing = afterLines.Listing();
            made.FillFrom(*listing.Made, listing.Threats, afterOwn.Other, afterOwn.Other - ownUntouchable,
                          afterOwn.Mover, tables);
            ForEachLine(afterOwn.Other, [&](int32_t second) {
              const TSolvePositionOf<WordCount> afterBoth{afterOwn.Mover - tables.OtherStruck(second),
                                                          afterOwn.Other - tables.OwnStruck(second), 0};
              ASSERT_TRUE(made.UntouchableAfter(ownUntouchable, afterBoth.Other, second) ==
                          UntouchableIn(afterBoth, tables).Other)
                  << "after the other's lines " << own << " and " << second;
            });
          });
        }
        const int32_t line = lines[random() % lines.size()];
        const TUntouchableAfterLines<WordCount> afterLines(position, carried, tables, TListedByMakers::None);
        position = TSolvePositionOf<WordCount>{position.Other - tables.OtherStruck(line),
                                               position.Mover - tables.OwnStruck(line), 0};
        carried = TUntouchableOf<WordCount>{afterLines.MoverAfter(position, line),
                                            DrawerUntouchableAfter(position, carried.Mover, line, tables)};
        const TUntouchableOf<WordCount> fresh = UntouchableIn(position, tables);
        ASSERT_TRUE(carried.Mover == fresh.Mover && carried.Other == fresh.Other) << "after line " << line;
      }
    }
}

// The untouchable lines carried from position to position along whole games, as the
// search carries them, against those worked out from scratch: a line missed there would
// only weaken the bounds, which no answer shows. With sets of a few words, as searches of
// up to 1024 lines keep tables by line, and with more, as the widest work without them.
TEST(SolverUntouchable, CarriedAlongRandomGamesAsFromScratch) {
  ExpectUntouchableCarriedAlongRandomGames<LineSetWords>();
  ExpectUntouchableCarriedAlongRandomGames<32>();
}

// Calls visit(game, lineTables, tables, position) at every position along random games
// on boards of several shapes, holes among them, with the position as the search sees it.
template <typename Visit>
void ForEachPositionOfRandomGames(int rounds, uint32_t seed, Visit visit) {
  const TRaster boards[] = {TRaster(7, 7), TRaster(8, 6), RasterFromRows(Holes), RasterFromRows(Unequal)};
  std::mt19937 random(seed);
  for (const TRaster& raster : boards)
    for (int round = 0; round < rounds; ++round) {
      TReferenceGame game(raster);
      const TLineTables lineTables(raster, game.Players[0].RemainingField, game.Players[1].RemainingField);
      const TStrikesOf<LineSetWords> tables(lineTables);
      for (;;) {
        const std::vector<TMove> mine = game.OpenLines(game.ToMove);
        if (mine.empty()) break;
        const TSolvePosition position{OpenLines(lineTables, game.Players[game.ToMove].RemainingField),
                                      OpenLines(lineTables, game.Players[game.ToMove ^ 1].RemainingField), 0};
        visit(game, lineTables, tables, position);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(game.Play(mine[random() % mine.size()]));
      }
    }
}

// The contested count may claim a win or a loss only where the exhaustive search agrees.
// Positions along random games on several boards, from the middle of the game on: most
// claims are made with a few contested lines on each side, where a wrong count of the
// lines the opponent takes, or of what taking them gives him, would show.
TEST(SolverContested, ClaimsOnlyWhatExhaustionConfirms) {
  int32_t wins = 0, losses = 0;
  ForEachPositionOfRandomGames(
      10, 7,
      [&](const TReferenceGame& game, const TLineTables&, const TStrikesOf<LineSetWords>& tables,
          const TSolvePosition& position) {
        if (position.Mover.Count() + position.Other.Count() > 26) return;
        const TUntouchable untouchable = UntouchableIn(position, tables);
        const int32_t moverMost = MostMoves(position.Mover, tables);
        const int32_t otherMost = MostMoves(position.Other, tables);
        const bool win = SurelyOutmoves(position.Mover, untouchable.Mover, MostMoves(untouchable.Mover, tables),
                                        position.Other, otherMost, true, 0, tables);
        const bool loss = SurelyOutmoves(position.Other, untouchable.Other, MostMoves(untouchable.Other, tables),
                                         position.Mover, moverMost, false, -1, tables);
        if (!win && !loss) return;
        std::map<std::string, bool> seen;
        ASSERT_FALSE(win && loss);
        ASSERT_EQ(MoverWinsByExhaustion(game, seen), win) << "board " << game.Raster.Width << "x" << game.Raster.Height;
        (win ? wins : losses)++;
      });
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

// The position after a line of the mover, or of the other, with the mover still to move:
// the claims below let the other move twice in a row.
TSolvePosition AfterMoverLine(const TSolvePosition& position, int32_t line, const TStrikesOf<LineSetWords>& tables) {
  return TSolvePosition{position.Mover - tables.OwnStruck(line), position.Other - tables.OtherStruck(line)};
}

TSolvePosition AfterOtherLine(const TSolvePosition& position, int32_t line, const TStrikesOf<LineSetWords>& tables) {
  return TSolvePosition{position.Mover - tables.OtherStruck(line), position.Other - tables.OwnStruck(line)};
}

// How far the plain loss test of the bounds holds for the mover: the other's sure moves
// less the mover's most moves, from scratch. He loses where it is nought or more.
int32_t LossSlack(const TSolvePosition& position, const TStrikesOf<LineSetWords>& tables) {
  return MostMoves(UntouchableIn(position, tables).Other, tables) - MostMoves(position.Mover, tables);
}

// Whether the other wins after the mover draws the line, by exhaustion.
bool OtherWinsAfter(const TReferenceGame& game, const TLineTables& lineTables, int32_t line) {
  TReferenceGame next = game;
  if (!next.Play(lineTables.Line(line))) return false;
  std::map<std::string, bool> seen;
  return MoverWinsByExhaustion(next, seen);
}

// Positions small enough for the exhaustive search of the claims below.
bool SmallEnough(const TSolvePosition& position) { return position.Mover.Count() + position.Other.Count() <= 20; }

// A reply of the other after which, were the mover to pass, the plain loss test holds for
// the mover with a move to spare, refutes every line of his that does not strike it: the
// loss test holds after line and reply. Checked along random games at every position and
// reply, and where positions are small enough, by exhaustion too: the other then wins
// after the line. A slack of two instead of one makes the check fail.
TEST(SolverRefutation, AReplyAheadByAMoveRefutesEveryLineNotStrikingIt) {
  int32_t claims = 0, exhausted = 0;
  ForEachPositionOfRandomGames(
      6, 11,
      [&](const TReferenceGame& game, const TLineTables& lineTables, const TStrikesOf<LineSetWords>& tables,
          const TSolvePosition& position) {
        ForEachLine(position.Other, [&](int32_t reply) {
          if (LossSlack(AfterOtherLine(position, reply, tables), tables) + 1 < 0) return;
          ForEachLine(position.Mover - tables.OtherStruck(reply), [&](int32_t line) {
            ++claims;
            const TSolvePosition afterBoth = AfterOtherLine(AfterMoverLine(position, line, tables), reply, tables);
            ASSERT_GE(LossSlack(afterBoth, tables), 0) << "line " << line << ", reply " << reply;
            if (!SmallEnough(position)) return;
            ASSERT_TRUE(OtherWinsAfter(game, lineTables, line)) << "line " << line << ", reply " << reply;
            ++exhausted;
          });
        });
      });
  EXPECT_GT(claims, 0);
  EXPECT_GT(exhausted, 0);
}

// Two replies R and K of the other after which, were the mover to pass twice, the plain
// loss test holds for the mover with two moves to spare, refute a line L striking neither
// when every answer of the mover after L and R leaves such a K that L does not strike
// either: the loss test holds after L, R, the answer and K. Checked along random games at
// every position and first reply, for every line so refuted and every answer, and where
// positions are small enough, by exhaustion too: the other then wins after the line. A
// slack of three instead of two makes the check fail.
TEST(SolverRefutation, TwoRepliesAheadByTwoMovesRefuteTheLinesTheyAnswer) {
  int32_t claims = 0, exhausted = 0;
  ForEachPositionOfRandomGames(
      4, 13,
      [&](const TReferenceGame& game, const TLineTables& lineTables, const TStrikesOf<LineSetWords>& tables,
          const TSolvePosition& position) {
        ForEachLine(position.Other, [&](int32_t reply) {
          const TSolvePosition afterReply = AfterOtherLine(position, reply, tables);
          std::vector<int32_t> seconds;
          ForEachLine(afterReply.Other, [&](int32_t second) {
            if (LossSlack(AfterOtherLine(afterReply, second, tables), tables) + 2 >= 0) seconds.push_back(second);
          });
          ForEachLine(position.Mover - tables.OtherStruck(reply), [&](int32_t line) {
            const TSolvePosition afterLineAndReply = AfterMoverLine(afterReply, line, tables);
            // The second reply to each answer, or -1 where there is none.
            std::vector<std::pair<int32_t, int32_t>> answered;
            bool refuted = true;
            ForEachLine(afterLineAndReply.Mover, [&](int32_t answer) {
              int32_t found = -1;
              for (int32_t second : seconds)
                if (!tables.OtherStruck(line).Has(second) && !tables.OtherStruck(answer).Has(second)) found = second;
              refuted = refuted && found >= 0;
              answered.push_back({answer, found});
            });
            if (!refuted) return;
            ++claims;
            for (const auto& [answer, second] : answered) {
              const TSolvePosition afterAll =
                  AfterOtherLine(AfterMoverLine(afterLineAndReply, answer, tables), second, tables);
              ASSERT_GE(LossSlack(afterAll, tables), 0)
                  << "line " << line << ", reply " << reply << ", answer " << answer << ", second " << second;
            }
            if (!SmallEnough(position)) return;
            ASSERT_TRUE(OtherWinsAfter(game, lineTables, line)) << "line " << line << ", reply " << reply;
            ++exhausted;
          });
        });
      });
  EXPECT_GT(claims, 0);
  EXPECT_GT(exhausted, 0);
}

// The table starts small and doubles as it fills, losing some entries each time: a
// position stored may be missed later, but never found with another's result. A million
// positions in a table of 64 MiB: far more are found than its first part could hold.
TEST(SolverTranspositionTable, GrowsAsItFillsAndNeverMixesUpPositions) {
  TTranspositionTable<2> table(size_t(64) << 20);
  std::mt19937_64 random(3);
  auto positionOf = [](uint64_t key) {
    TSolvePositionOf<2> position;
    position.Mover.Words[0] = key;
    position.Mover.Words[1] = key * 0x9e3779b97f4a7c15ull;
    position.Spare = int32_t(key % 5) - 2;
    return position;
  };
  std::vector<uint64_t> keys(1000000);
  for (uint64_t& key : keys) key = random();
  for (uint64_t key : keys) table.Store(positionOf(key), key >> 7, key % 3 == 0, 1);
  int32_t found = 0;
  for (uint64_t key : keys) {
    bool moverWins = false;
    if (!table.Find(positionOf(key), key >> 7, moverWins)) continue;
    ASSERT_EQ(moverWins, key % 3 == 0);
    ++found;
  }
  EXPECT_GT(found, int32_t(keys.size()) / 3);
  bool moverWins = false;
  for (int i = 0; i < 1000; ++i) {
    const uint64_t key = random();
    EXPECT_FALSE(table.Find(positionOf(key), key >> 7, moverWins));
  }
}

// The table must tell positions apart by every field, not trust the hash: a position
// that differs from a stored one in its spare count, in either set or only in which
// player holds which set is never found with the stored result, though it hashes alike.
TEST(SolverTranspositionTable, TellsApartPositionsOfOneHash) {
  TSolvePositionOf<2> stored;
  stored.Mover.Words[0] = 0b1011;
  stored.Mover.Words[1] = 1;
  stored.Other.Words[0] = 0b0100;
  stored.Spare = 1;
  auto differing = [&](auto change) {
    TSolvePositionOf<2> position = stored;
    change(position);
    return position;
  };
  const TSolvePositionOf<2> others[] = {
      differing([](auto& p) { p.Spare = 0; }),          differing([](auto& p) { p.Spare = -1; }),
      differing([](auto& p) { p.Mover.Words[1] = 0; }), differing([](auto& p) { p.Other.Words[0] = 0; }),
      differing([](auto& p) { p.Other.Words[1] = 1; }), differing([](auto& p) { std::swap(p.Mover, p.Other); }),
  };
  for (const TSolvePositionOf<2>& other : others) {
    TTranspositionTable<2> table(size_t(1) << 20);
    table.Store(stored, 42, true, 2);  // dearer: the other goes beside it
    bool moverWins = false;
    EXPECT_FALSE(table.Find(other, 42, moverWins));
    table.Store(other, 42, false, 1);
    ASSERT_TRUE(table.Find(stored, 42, moverWins));
    EXPECT_TRUE(moverWins);
    ASSERT_TRUE(table.Find(other, 42, moverWins));
    EXPECT_FALSE(moverWins);
  }
}

// Positions of more than 1024 lines in one region are searched like any other. On an
// empty board the player to move wins with a line through the centre and the mirror
// answers, which the search finds at its first nodes (1224 open lines on 20 x 20, in sets
// of 32 words; 9024 on 50 x 50, in the widest). Off the centre no answer comes in a
// moment, and the solve gives up when told to, region split and all.
TEST(SolverWide, PositionsOfThousandsOfLinesAreSearched) {
  for (int32_t size : {20, 50}) {
    const TReferenceGame game(TRaster(size, size));
    const TSolveReport report =
        SolveFields(game.Raster, TRootFields{game.Players[0].RemainingField, game.Players[1].RemainingField, 0, 0},
                    TSolveOptions{});
    EXPECT_EQ(report.Result, TSolveResult::Win) << size << "x" << size;
    const int32_t centre = size / 2 - 1;
    EXPECT_EQ(report.Line.X, centre) << size << "x" << size;
    EXPECT_EQ(report.Line.Y, centre) << size << "x" << size;
    EXPECT_LE(report.Nodes, 3) << size << "x" << size;
  }
  TSolveOptions options;
  options.SecondsLimit = 0.2;
  const TReferenceGame offCentre = GameAfter(TRaster(20, 20), {H(1, 1)});
  const TSolveReport report = SolvePosition(offCentre.Raster, offCentre.Players[1], offCentre.Players[0], options);
  EXPECT_EQ(report.Result, TSolveResult::Unknown);
  EXPECT_FALSE(report.StackRanOut);
}

TEST(SolverExhaustive, TableOfPositions) {
  const std::vector<TPositionCase> cases = {
      {"no line at all", GameAfter(TRaster(3, 3), {})},
      {"empty 4x4", GameAfter(TRaster(4, 4), {})},
      {"4x3 single line left for the mover", GameAfter(TRaster(4, 3), {H(1, 0)})},
      {"4x3 mover without a line", GameAfter(TRaster(4, 3), {H(1, 0), H(1, 1)})},
      {"empty 5x4", GameAfter(TRaster(5, 4), {})},
      {"5x5 after two lines", GameAfter(TRaster(5, 5), {R(1, 1), H(2, 3)})},
      {"6x5 after four lines", GameAfterPicks(TRaster(6, 5), {7, 10, 3, 11})},
      {"holes", GameAfter(RasterFromRows(Holes), {})},
      {"holes after a line", GameAfter(RasterFromRows(Holes), {H(2, 2)})},
      // With few items valued, the region of 0,1,v is searched for its bounds, which with
      // the rest's means decide the win; but 0,1,v is a bad line there, and after it only
      // the bounds from the moves still hold for that region.
      {"holes after four lines", GameAfter(RasterFromRows(Holes), {V(1, 1), R(3, 2), H(2, 1), V(4, 2)})},
      // Sums played out with the regions without a value at their bounds, with few items
      // valued. After a line in a valued region the other loses when he loses with those
      // regions at their lower bounds, not their upper ones; after a line in a region
      // without a value, that region holds only its bound from the moves, and the line is
      // not told to lose.
      {"8x6 after ten lines", GameAfter(TRaster(8, 6), {H(5, 0), H(3, 2), R(2, 1), R(2, 3), H(4, 4), V(6, 3), R(5, 2),
                                                        H(1, 3), R(1, 1), H(4, 1)})},
      {"8x6 after ten other lines", GameAfter(TRaster(8, 6), {V(1, 2), V(6, 2), R(3, 3), F(4, 1), H(1, 0), V(3, 1),
                                                              R(1, 3), R(3, 2), V(4, 3), V(0, 2)})},
      {"twins and one after seven lines",
       GameAfter(RasterFromRows(TwinsAndOne), {V(1, 1), H(5, 2), V(2, 1), H(10, 2), H(10, 0), H(10, 1), V(8, 1)})},
      {"outer ring", GameAfter(RasterFromRows(OuterRing), {})},
      {"outer ring after two lines", GameAfterPicks(RasterFromRows(OuterRing), {0, 5})},
      {"two blocks", GameAfter(RasterFromRows(TwoBlocks), {})},
      {"two blocks after a line", GameAfter(RasterFromRows(TwoBlocks), {R(1, 1)})},
      {"unequal blocks", GameAfter(RasterFromRows(Unequal), {})},
      {"twins and one after two lines in the larger", GameAfterLastLines(RasterFromRows(TwinsAndOne), 2)},
      {"twins and one after three lines in the larger", GameAfterLastLines(RasterFromRows(TwinsAndOne), 3)},
      // A line in each twin, the second the image of the first: the twins are then each
      // other's negative, folded together into the spare count, and a line in either
      // leaves a sum with the other that decides it.
      {"twins and one after a line in each twin", GameAfter(RasterFromRows(TwinsAndOne), {H(1, 0), H(5, 0)})},
      {"unequal blocks after two lines", GameAfter(RasterFromRows(Unequal), {H(6, 1), V(1, 1)})},
      // Regions of one player split off with spare moves on both sides, where the mover
      // wins only with lines after which passing is what he has left.
      {"8x6 with regions of one player",
       GameAfter(TRaster(8, 6), {H(2, 1), V(0, 3), H(5, 3), F(1, 2), H(4, 2), F(1, 3), F(4, 2), V(0, 1), V(4, 2),
                                 H(1, 4), H(4, 1), H(5, 4), V(3, 1), H(5, 0), R(4, 2), V(2, 3)})},
  };
  for (const TPositionCase& c : cases) ExpectSolvedExactly(c.Game, c.Name);
}

// Late positions of random games are where regions split off, spare moves pile up and
// the bounds decide: every position of many games from where few lines are left to the
// end, on boards of several shapes.
TEST(SolverExhaustive, RandomEndgames) {
  const TRaster boards[] = {TRaster(7, 7), TRaster(8, 6), RasterFromRows(Holes), RasterFromRows(Unequal),
                            RasterFromRows(Islands)};
  std::mt19937 random(5);
  int32_t wins = 0, losses = 0;
  for (const TRaster& raster : boards)
    for (int round = 0; round < 12; ++round) {
      TReferenceGame game(raster);
      // Play on until few lines are left for the exhaustive search.
      for (;;) {
        const std::vector<TMove> mine = game.OpenLines(game.ToMove);
        if (mine.empty() || mine.size() + game.OpenLines(game.ToMove ^ 1).size() <= 20) break;
        ASSERT_TRUE(game.Play(mine[random() % mine.size()]));
      }
      for (int32_t ply = 0;; ++ply) {
        const bool won =
            ExpectSolvedExactly(game, "random endgame " + std::to_string(round) + ", ply " + std::to_string(ply));
        if (::testing::Test::HasFailure()) return;
        (won ? wins : losses)++;
        const std::vector<TMove> mine = game.OpenLines(game.ToMove);
        if (mine.empty()) break;
        ASSERT_TRUE(game.Play(mine[random() % mine.size()]));
      }
    }
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

// Boards where, in the proofs of some first lines, the player who may answer every line
// with its image has a spare move, or the mover has one where two replies would refute
// his lines: a solver that claimed the mirror loss or the two-reply refutation there
// lists false winning lines (4x9, 9x4) or drops true ones (8x5). The plain exhaustive
// search takes minutes on these boards, so the lists are written out; the search agrees
// with it on every smaller position tried (the tests above and below).
TEST(SolverExhaustive, EveryWinningFirstLineOfNarrowBoards) {
  struct TBoardCase {
    int32_t Width, Height;
    const char* Lines;
  };
  const TBoardCase cases[] = {
      {4, 9, " 1,1/4 1,1/8 1,2/1 1,2/4 1,2/8 1,3/2 1,4/2 1,5/1 1,5/4 1,5/8 1,6/4 1,6/8"},
      {9, 4, " 1,1/4 1,1/8 2,1/2 2,1/4 2,1/8 3,1/1 4,1/1 5,1/2 5,1/4 5,1/8 6,1/4 6,1/8"},
      {8, 5,
       " 1,1/2 1,1/4 1,1/8 2,1/2 2,1/4 3,1/2 4,1/2 4,1/8 5,1/2 5,1/4 5,1/8"
       " 1,2/2 1,2/4 1,2/8 2,2/2 2,2/8 3,2/2 4,2/2 4,2/4 5,2/2 5,2/4 5,2/8"},
  };
  for (const TBoardCase& c : cases) {
    const TReferenceGame game(TRaster(c.Width, c.Height));
    const std::string name = std::to_string(c.Width) + "x" + std::to_string(c.Height);
    EXPECT_EQ(Describe(Solve(game, true).WinningLines), c.Lines) << name;
  }
}

// Islands of squares of the given sides (squares), in rows on a board of at most 50
// cells a side, with two cells of no square between neighbours and around all, so no
// line of one meets a line of another.
TRaster IslandsOf(const std::vector<int32_t>& sides) {
  constexpr int32_t Side = 50;
  std::vector<std::pair<int32_t, int32_t>> corners;
  int32_t left = 2, top = 2, rowHeight = 0, width = 0, height = 0;
  for (int32_t side : sides) {
    if (left + side + 2 > Side) {
      left = 2;
      top += rowHeight + 2;
      rowHeight = 0;
    }
    corners.emplace_back(left, top);
    width = std::max(width, left + side + 2);
    height = std::max(height, top + side + 2);
    rowHeight = std::max(rowHeight, side);
    left += side + 2;
  }
  TRaster raster(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) raster.SetSquare(x, y, false);
  for (size_t i = 0; i < sides.size(); ++i)
    for (int32_t y = 0; y < sides[i]; ++y)
      for (int32_t x = 0; x < sides[i]; ++x) raster.SetSquare(corners[i].first + x, corners[i].second + y, true);
  return raster;
}

// Positions of more open lines than the search numbers are solved region by region. Equal
// islands cancel in pairs (the second player answers in the twin of each island), so an
// even number of them plays as none and an odd number as one, also after a line in one
// of them: many copies of a small island, with or without a larger island besides, are
// won and lost as one or two copies with it, which the plain search solves, and a line
// in any copy wins as it does in the first copy there. Small islands are valued; the
// larger one is valued too, or, when fewer items are valued, searched, with the small
// ones summed up to nought and folded into the spare count (every winning line is then
// asked for only where all are valued: a line in a small island would leave them a sum
// that is no integer, to be searched all together). An odd number of copies sums to one
// copy's value, no integer; with the larger island searched, the bounds its searches
// alone give then decide the sum, where all islands together would be more lines than
// the search numbers (129 copies).
TEST(SolverByRegions, PositionsOfManyLinesAsTheirIslands) {
  struct TIslandCase {
    int32_t Copies;     // of a 2 x 2 island
    int32_t ExtraSide;  // an island of this side besides, or 0
    int32_t ItemsValued;
  };
  const TIslandCase cases[] = {{34, 0, 40},  {35, 0, 40},  {34, 3, 40}, {35, 3, 40},
                               {129, 3, 40}, {34, 3, 100}, {35, 3, 100}};
  for (const TIslandCase& c : cases) {
    std::vector<int32_t> sides(size_t(c.Copies), 2), fewSides(size_t(2 - c.Copies % 2), 2);
    if (c.ExtraSide > 0) {
      sides.push_back(c.ExtraSide);
      fewSides.push_back(c.ExtraSide);
    }
    const TReferenceGame game(IslandsOf(sides));
    const std::string name = std::to_string(c.Copies) + " islands and one of " + std::to_string(c.ExtraSide) + ", " +
                             std::to_string(c.ItemsValued) + " items valued";
    ASSERT_GT(game.OpenLines(0).size(), size_t(MostLinesSolvedWhole)) << name;
    // The same with one or two copies, by the plain search; the first copy's lines lie
    // left of x = 5, the larger island's right of the last copy.
    const TSolveReport few = Solve(TReferenceGame(IslandsOf(fewSides)), true);
    const int32_t largerFrom = 4 * (2 - c.Copies % 2) + 1;
    int32_t expectedWinning = 0;
    for (const TMove& line : few.WinningLines) expectedWinning += line.X < 5 ? c.Copies : line.X >= largerFrom ? 1 : 0;
    TSolveOptions options;
    options.AllWinningLines = c.ItemsValued >= 100 || c.ExtraSide == 0;
    options.ItemsValued = c.ItemsValued;
    const TSolveReport report = SolvePosition(game.Raster, game.Players[0], game.Players[1], options);
    EXPECT_EQ(report.Result, few.Result) << name;
    if (options.AllWinningLines) {
      EXPECT_EQ(report.FirstLinesWinning, expectedWinning) << name;
      EXPECT_EQ(int32_t(report.WinningLines.size()), expectedWinning) << name;
    }
  }
}

// A region without a value takes part in a sum by the bounds on it from the moves each
// player can make there. Along random games on small boards, every region where both can
// move lies within its bounds, valued exactly; and many lie less than a move above the
// lower bound or below the upper one (a star, say, is neither above 0 nor below it), so
// a bound closer by a move would not hold.
TEST(SolverByRegions, BoundsOfARegionHoldItsValue) {
  const TRaster boards[] = {TRaster(5, 4), RasterFromRows(Holes), RasterFromRows(Islands)};
  std::mt19937 random(13);
  TGameValues values;
  int32_t nearLow = 0, nearHigh = 0, sharper = 0;
  for (const TRaster& raster : boards)
    for (int round = 0; round < 6; ++round) {
      TReferenceGame game(raster);
      for (;;) {
        const TPlayer& mover = game.Players[game.ToMove];
        const TPlayer& other = game.Players[game.ToMove ^ 1];
        const TLineGraph graph(raster, mover.RemainingField, other.RemainingField);
        const TLineTables tables(raster, mover.RemainingField, other.RemainingField);
        const TStrikesOf<LineSetWords> strikes(tables);
        std::vector<uint8_t> scratch(graph.Lines.size(), 0);
        for (const std::vector<int32_t>& items : RegionsOf(graph)) {
          TLineSet left, right;
          for (int32_t item : items) ((item & 1) ? right : left).Add(tables.NumberOf(graph.Lines[size_t(item >> 1)]));
          if (left.Empty() || right.Empty() || items.size() > 24) continue;
          const std::optional<int32_t> value = TRegionValues(values, strikes, 1000000).Value(left, right);
          ASSERT_TRUE(value);
          const TValueBounds bounds = ValueBoundsOf(graph, items, scratch);
          EXPECT_TRUE(values.LessEqual(values.FromInteger(bounds.Low), *value)) << bounds.Low;
          EXPECT_TRUE(values.LessEqual(*value, values.FromInteger(bounds.High))) << bounds.High;
          nearLow += !values.LessEqual(values.FromInteger(bounds.Low + 1), *value);
          nearHigh += !values.LessEqual(*value, values.FromInteger(bounds.High - 1));
          // Searched alone against piles of spare moves, as the region solve does, the
          // region gives the tightest integer bounds around its value.
          std::vector<TMove> lines[2];
          for (int32_t item : items) lines[item & 1].push_back(graph.Lines[size_t(item >> 1)]);
          const TField leftOnly = OnlyOpen(mover.RemainingField, lines[0]);
          const TField rightOnly = OnlyOpen(other.RemainingField, lines[1]);
          const TValueBounds searched = SearchedBounds(bounds, [&](bool leftToMove, int32_t spare) {
            const TRootFields root = leftToMove ? TRootFields{leftOnly, rightOnly, mover.Id, spare}
                                                : TRootFields{rightOnly, leftOnly, other.Id, spare};
            return SolveFields(raster, root, TSolveOptions()).Result;
          });
          EXPECT_TRUE(values.LessEqual(values.FromInteger(searched.Low), *value)) << searched.Low;
          EXPECT_FALSE(values.LessEqual(values.FromInteger(searched.Low + 1), *value)) << searched.Low;
          EXPECT_TRUE(values.LessEqual(*value, values.FromInteger(searched.High))) << searched.High;
          EXPECT_FALSE(values.LessEqual(*value, values.FromInteger(searched.High - 1))) << searched.High;
          sharper += searched.Low > bounds.Low || searched.High < bounds.High;
        }
        const std::vector<TMove> mine = game.OpenLines(game.ToMove);
        if (mine.empty()) break;
        ASSERT_TRUE(game.Play(mine[random() % mine.size()]));
      }
    }
  EXPECT_GT(nearLow, 10);
  EXPECT_GT(nearHigh, 10);
  EXPECT_GT(sharper, 10);
}

// The store of region values takes at most half the solve's memory. Where it would need
// more, the regions it cannot value or add up are searched instead, with the same answer:
// late positions of random games on a board of islands, solved with plenty of memory and
// then with the store held to an eighth, two eighths, ... seven eighths of what it took.
TEST(SolverByRegions, ValuesKeepToTheirShareOfTheMemory) {
  const TRaster raster = RasterFromRows(Islands);
  std::mt19937 random(11);
  int32_t held = 0;
  for (int round = 0; round < 12; ++round) {
    TReferenceGame game(raster);
    for (int32_t ply = 0; ply < 2 + round % 4; ++ply) {
      const std::vector<TMove> mine = game.OpenLines(game.ToMove);
      if (mine.empty()) break;
      ASSERT_TRUE(game.Play(mine[random() % mine.size()]));
    }
    TSolveOptions options;
    options.ByRegions = true;
    options.AllWinningLines = true;
    const TPlayer& mover = game.Players[game.ToMove];
    const TPlayer& other = game.Players[game.ToMove ^ 1];
    const TSolveReport ample = SolvePosition(game.Raster, mover, other, options);
    ASSERT_NE(ample.Result, TSolveResult::Unknown);
    for (size_t eighths = 1; eighths < 8; ++eighths) {
      const size_t allowed = ample.ValueBytes * eighths / 8;
      options.MemoryBytes = 2 * allowed;
      const std::string name = "round " + std::to_string(round) + ", " + std::to_string(allowed) + " bytes";
      const TSolveReport report = SolvePosition(game.Raster, mover, other, options);
      EXPECT_EQ(report.Result, ample.Result) << name;
      EXPECT_EQ(Describe(report.WinningLines), Describe(ample.WinningLines)) << name;
      EXPECT_EQ(report.FirstLinesLosing, ample.FirstLinesLosing) << name;
      // A check comes before each new comparison, sum or position valued; what is kept
      // between two checks is a few forms at most (the integers that one-player regions
      // are worth are made without one).
      EXPECT_LE(report.ValueBytes, allowed + 2048) << name;
      held += report.ValueBytes < ample.ValueBytes;
    }
  }
  EXPECT_GT(held, 60);
}

TEST(SolverSymmetries, OnlyThoseTheLinesHave) {
  struct TCase {
    const char* Name;
    TRaster Raster;
    int32_t Expected;
  };
  const std::vector<TCase> cases = {
      {"square board", TRaster(7, 7), 8},
      {"rectangle", TRaster(7, 5), 4},
      {"holes", RasterFromRows(Holes), 1},
      {"L shape, mirrored on its diagonal", RasterFromRows(LShape), 2},
      {"outer ring with a hole", RasterFromRows(OuterRing), 1},
      {"outer ring, no hole", RasterFromRows(OuterRingWithoutHole), 4},
  };
  for (const TCase& c : cases) {
    const TReferenceGame game(c.Raster);
    const TLineTables tables(c.Raster, game.Players[0].RemainingField, game.Players[1].RemainingField);
    EXPECT_EQ(TSymmetries(tables).Count(), c.Expected) << c.Name;
  }
}

// A position and its images under each map of the lines share one canonical form and
// hash, and the form is itself an image of the position (both sets under the same map,
// the spare count kept), so the table finds a proof for an image and never for another
// position. Positions along a random game on a board whose lines have all eight maps.
TEST(SolverSymmetries, ImagesShareTheirCanonicalForm) {
  const TRaster raster(7, 7);
  TReferenceGame game(raster);
  const TLineTables tables(raster, game.Players[0].RemainingField, game.Players[1].RemainingField);
  const TSymmetries symmetries(tables);
  ASSERT_EQ(symmetries.Count(), 8);
  auto imageOf = [&](const TSolvePosition& position, int32_t s) {
    TSolvePosition image{{}, {}, position.Spare};
    ForEachLine(position.Mover, [&](int32_t line) { image.Mover.Add(symmetries.Image(s, line)); });
    ForEachLine(position.Other, [&](int32_t line) { image.Other.Add(symmetries.Image(s, line)); });
    return image;
  };
  auto same = [](const TSolvePosition& a, const TSolvePosition& b) {
    return a.Mover == b.Mover && a.Other == b.Other && a.Spare == b.Spare;
  };
  std::mt19937 random(9);
  for (int32_t ply = 0; ply < 12; ++ply) {
    const TSolvePosition position{OpenLines(tables, game.Players[game.ToMove].RemainingField),
                                  OpenLines(tables, game.Players[game.ToMove ^ 1].RemainingField), ply % 3 - 1};
    uint64_t hash = 0;
    const TSolvePosition canonical = symmetries.Canonical(position, hash);
    bool anImage = false;
    for (int32_t s = 0; s < symmetries.Count(); ++s) {
      anImage = anImage || same(canonical, imageOf(position, s));
      uint64_t imageHash = 0;
      const TSolvePosition imageCanonical = symmetries.Canonical(imageOf(position, s), imageHash);
      EXPECT_EQ(imageHash, hash) << "ply " << ply << ", map " << s;
      EXPECT_TRUE(same(imageCanonical, canonical)) << "ply " << ply << ", map " << s;
    }
    EXPECT_TRUE(anImage) << "ply " << ply;
    const std::vector<TMove> lines = game.OpenLines(game.ToMove);
    ASSERT_TRUE(game.Play(lines[random() % lines.size()]));
  }
}

// The mirror test as a solve of a game's position makes it: with the maps of the
// position's own lines and those of the board. Claims later positions of the same game
// in the position's numbering of lines, with the same maps.
class TMirrorCheck {
public:
  explicit TMirrorCheck(const TReferenceGame& game)
      : LineTables(game.Raster, game.Players[game.ToMove].RemainingField, game.Players[game.ToMove ^ 1].RemainingField),
        Tables(LineTables),
        Mirrors(Tables) {
    Mirrors.AddFor(game.Raster, LineTables, TSymmetries(LineTables));
  }

  bool Claims(const TReferenceGame& game) const {
    return Mirrors.MoverLoses(TSolvePosition{OpenLines(LineTables, game.Players[game.ToMove].RemainingField),
                                             OpenLines(LineTables, game.Players[game.ToMove ^ 1].RemainingField), 0});
  }

private:
  const TLineTables LineTables;
  const TStrikesOf<LineSetWords> Tables;
  TMirrorsOf<LineSetWords> Mirrors;
};

// The mirror test claims a loss for the mover only where the other can answer each of
// his lines with its image and be in such a position again; where the position is small,
// exhaustion confirms the loss. Games on boards with mirror images and the half turn,
// holes among them, from every first line, the other answering with the image of the
// mover's line under one map whenever he can (so that mirror positions come up), and
// randomly otherwise. Lines gone for both players soon break the symmetry of the lines a
// solve numbers, so most claims rest on the board's maps. Leaving out either condition
// of the test makes this fail.
TEST(SolverMirror, ClaimsOnlyLossesThatAnsweringWithImagesKeeps) {
  const TRaster boards[] = {TRaster(5, 5),          TRaster(6, 5),
                            TRaster(7, 6),          RasterFromRows(OuterRingWithoutHole),
                            RasterFromRows(LShape), RasterFromRows(SymmetricHoles)};
  std::mt19937 random(3);
  int32_t claims = 0, confirmed = 0;
  for (const TRaster& raster : boards) {
    const TReferenceGame empty(raster);
    const TLineTables boardLines(raster, empty.Players[0].RemainingField, empty.Players[1].RemainingField);
    const TSymmetries symmetries(boardLines);
    auto imageOf = [&](const TMove& line, int32_t map) {
      TMove image = boardLines.Line(symmetries.Image(map, boardLines.NumberOf(line)));
      image.Player = line.Player ^ 1;
      return image;
    };
    for (const TMove& first : empty.OpenLines(0)) {
      const int32_t map = int32_t(random() % uint32_t(symmetries.Count()));
      TReferenceGame game = GameAfter(raster, {first});
      for (;;) {
        const std::vector<TMove> mine = game.OpenLines(game.ToMove);
        const TMirrorCheck check(game);
        if (check.Claims(game)) {
          ++claims;
          // Every line of the mover has an answer after which the claim holds again, with
          // the same maps: mostly its image under a map of the board, else (where the claim
          // rests on a map of the fewer lines left late in a game) some other line.
          for (const TMove& line : mine) {
            TReferenceGame afterLine = game;
            ASSERT_TRUE(afterLine.Play(line));
            std::vector<TMove> answers;
            for (int32_t s = 0; s < symmetries.Count(); ++s) answers.push_back(imageOf(line, s));
            for (const TMove& answer : afterLine.OpenLines(afterLine.ToMove)) answers.push_back(answer);
            bool answered = false;
            for (size_t a = 0; a < answers.size() && !answered; ++a) {
              TReferenceGame next = afterLine;
              answered = next.Play(answers[a]) && check.Claims(next);
            }
            EXPECT_TRUE(answered) << "no answer to " << line.X << "," << line.Y << "/" << line.Direction;
          }
          if (mine.size() + game.OpenLines(game.ToMove ^ 1).size() <= 30) {
            std::map<std::string, bool> seen;
            EXPECT_FALSE(MoverWinsByExhaustion(game, seen));
            ++confirmed;
          }
        }
        if (mine.empty()) break;
        const TMove line = mine[random() % mine.size()];
        ASSERT_TRUE(game.Play(line));
        if (game.Play(imageOf(line, map))) continue;
        const std::vector<TMove> answers = game.OpenLines(game.ToMove);
        if (answers.empty()) break;
        ASSERT_TRUE(game.Play(answers[random() % answers.size()]));
      }
    }
  }
  EXPECT_GT(claims, 50);
  EXPECT_GT(confirmed, 20);
}

// Every line of the mover needs its image among the other's lines, wherever the line is
// numbered: with one line and nothing for the other the mover wins, and the claim stays
// off; with its image under the half turn for the other, the claim holds where that image
// answers it. A board of more than two words of lines.
TEST(SolverMirror, EveryLineNeedsItsImageWhereverItIsNumbered) {
  const TRaster raster(9, 9);
  const TReferenceGame empty(raster);
  const TLineTables lineTables(raster, empty.Players[0].RemainingField, empty.Players[1].RemainingField);
  ASSERT_GT(lineTables.Count(), 128);
  const TStrikesOf<LineSetWords> tables(lineTables);
  const TSymmetries symmetries(lineTables);
  ASSERT_EQ(symmetries.Count(), 8);
  constexpr int32_t HalfTurn = 3;  // both coordinates flipped
  TMirrorsOf<LineSetWords> mirrors(tables);
  mirrors.AddFor(raster, lineTables, symmetries);
  int32_t answerable = 0;
  for (int32_t line = 0; line < lineTables.Count(); ++line) {
    TLineSet alone;
    alone.Add(line);
    EXPECT_FALSE(mirrors.MoverLoses(TSolvePosition{alone, {}, 0})) << "line " << line;
    const int32_t image = symmetries.Image(HalfTurn, line);
    if (image == line || tables.OtherStruck(line).Has(image)) continue;
    TLineSet answer;
    answer.Add(image);
    EXPECT_TRUE(mirrors.MoverLoses(TSolvePosition{alone, answer, 0})) << "line " << line;
    ++answerable;
  }
  EXPECT_GT(answerable, 100);
}

// An empty board of squares whose centre a line of the first player can cover is his at
// once: that line, then each answer the image of the opponent's line under the half turn.
// Boards of both parities of sides, up to 8 x 8 squares, the most a solve can number.
TEST(SolverMirror, EmptyBoardsAreWonAtOnceByALineThroughTheCentre) {
  const std::pair<int32_t, int32_t> sizes[] = {{4, 4}, {5, 4}, {5, 5}, {9, 9}, {10, 9}, {10, 10}};
  for (const auto& [width, height] : sizes) {
    const TReferenceGame game(TRaster(width, height));
    TSolveOptions options;
    options.SecondsLimit = 60;  // so that a failure shows as one, not as a test that never ends
    const TSolveReport report = SolvePosition(game.Raster, game.Players[0], game.Players[1], options);
    EXPECT_EQ(report.Result, TSolveResult::Win) << width << "x" << height;
    EXPECT_LE(report.Nodes, 2) << width << "x" << height;
  }
}

// After the line through the centre and any reply, the first player's answer, the image
// of the reply, is found at once too, though lines gone for both players no longer have
// the board's symmetry.
TEST(SolverMirror, AfterTheLineThroughTheCentreEveryReplyIsAnsweredAtOnce) {
  const TRaster raster(9, 9);
  TSolveOptions options;
  options.SecondsLimit = 5;  // a failure shows in seconds
  const TReferenceGame empty(raster);
  const TMove centre = SolvePosition(raster, empty.Players[0], empty.Players[1], options).Line;
  const TReferenceGame afterCentre = GameAfter(raster, {centre});
  for (const TMove& reply : afterCentre.OpenLines(1)) {
    const TReferenceGame game = GameAfter(raster, {centre, reply});
    const TSolveReport report = SolvePosition(raster, game.Players[0], game.Players[1], options);
    EXPECT_EQ(report.Result, TSolveResult::Win) << reply.X << "," << reply.Y << "/" << reply.Direction;
    EXPECT_LE(report.Nodes, 2) << reply.X << "," << reply.Y << "/" << reply.Direction;
  }
}

TEST(SolverLineSet, ShiftsCarryAcrossWords) {
  auto setOf = [](std::initializer_list<int32_t> lines) {
    TLineSetOf<3> set;
    for (int32_t line : lines) set.Add(line);
    return set;
  };
  const TLineSetOf<3> set = setOf({0, 63, 64, 127, 191});
  EXPECT_TRUE(set.ShiftedUp() == setOf({1, 64, 65, 128}));
  EXPECT_TRUE(set.ShiftedDown() == setOf({62, 63, 126, 190}));
}

TEST(SolverRegions, MostMovesOfOnePlayerAlone) {
  // Rows of horizontal lines: a row of k lines allows (k + 1) / 2 moves.
  const TRaster raster(7, 3);  // one row of 5 squares: 4 horizontal lines on each of 2 rows
  TReferenceGame game(raster);
  const TLineTables tables(raster, game.Players[0].RemainingField, game.Players[1].RemainingField);
  const TLineSet all = OpenLines(tables, game.Players[0].RemainingField);
  TLineSet horizontal;
  ForEachLine(all, [&](int32_t line) {
    if (tables.Line(line).Direction == dirHorizontal && tables.Line(line).Y == 0) horizontal.Add(line);
  });
  ASSERT_EQ(horizontal.Count(), 4);
  const TStrikesOf<LineSetWords> strikes(tables);
  EXPECT_EQ(MostMoves(horizontal, strikes), 2);
  TLineSet gap = horizontal;
  gap.Remove(tables.NumberOf(H(2, 0)));  // runs of 1 and 2
  EXPECT_EQ(MostMoves(gap, strikes), 2);
  EXPECT_EQ(MostMoves(TLineSet(), strikes), 0);
}

// The largest set of lines none of which strikes another, by plain search: leave the
// first line out, or take it and drop what it strikes.
template <int32_t WordCount>
int32_t MostMovesBySearch(const TLineSetOf<WordCount>& lines, const TStrikesOf<WordCount>& tables) {
  if (lines.Empty()) return 0;
  const int32_t line = lines.First();
  TLineSetOf<WordCount> without = lines;
  without.Remove(line);
  return std::max(MostMovesBySearch(without, tables), 1 + MostMovesBySearch(lines - tables.OwnStruck(line), tables));
}

// Random sets of lines of every direction, so that runs end at row ends, at gaps and at
// the next row's first line: each from a window of 20 line numbers, small enough for the
// plain search. With every number of words the lines fit.
template <int32_t WordCount>
void ExpectMostMovesOfRandomSets(const TLineTables& lineTables, std::mt19937& random) {
  if (lineTables.Count() > 64 * WordCount) return;
  const TStrikesOf<WordCount> tables(lineTables);
  // Runs across a word boundary, of every length and parity near it, where the count
  // carries over from one word to the next.
  for (int32_t boundary = 64; boundary < tables.Count(); boundary += 64)
    for (int32_t first = boundary - 8; first < boundary; ++first)
      for (int32_t last = boundary; last < std::min(boundary + 4, tables.Count()); ++last) {
        TLineSetOf<WordCount> run;
        for (int32_t line = first; line <= last; ++line) run.Add(line);
        EXPECT_EQ(MostMoves(run, tables), MostMovesBySearch(run, tables))
            << "lines " << first << " to " << last << ", " << WordCount << " words";
      }
  const int32_t window = std::min(tables.Count(), 20);
  for (int round = 0; round < 40; ++round) {
    TLineSetOf<WordCount> lines;
    const int32_t from = int32_t(random() % uint32_t(tables.Count() - window + 1));
    for (int32_t line = from; line < from + window; ++line)
      if (random() % 4 != 0) lines.Add(line);
    EXPECT_EQ(MostMoves(lines, tables), MostMovesBySearch(lines, tables))
        << "round " << round << ", " << WordCount << " words";
  }
}

TEST(SolverRegions, MostMovesOfRandomSets) {
  // The last four of more lines than four words hold, as large regions are searched with.
  const TRaster boards[] = {TRaster(7, 7),   TRaster(8, 8),         TRaster(9, 9),
                            TRaster(10, 9),  RasterFromRows(Holes), RasterFromRows(OuterRing),
                            TRaster(12, 12), TRaster(17, 17),       TRaster(20, 20),
                            TRaster(30, 30)};
  std::mt19937 random(3);
  for (const TRaster& raster : boards) {
    const TReferenceGame game(raster);
    const TLineTables tables(raster, game.Players[0].RemainingField, game.Players[1].RemainingField);
    ASSERT_TRUE(tables.OwnStrikesFormRows());
    ExpectMostMovesOfRandomSets<2>(tables, random);
    ExpectMostMovesOfRandomSets<3>(tables, random);
    ExpectMostMovesOfRandomSets<4>(tables, random);
    ExpectMostMovesOfRandomSets<8>(tables, random);
    ExpectMostMovesOfRandomSets<16>(tables, random);
    ExpectMostMovesOfRandomSets<32>(tables, random);
    ExpectMostMovesOfRandomSets<SearchWordsMost>(tables, random);
  }
}

TEST(SolverThreads, SameAnswerForAnyThreadCount) {
  const TReferenceGame games[] = {GameAfter(TRaster(6, 6), {}), GameAfter(TRaster(7, 6), {H(2, 2)}),
                                  GameAfter(TRaster(6, 7), {F(1, 1), R(3, 3)})};
  for (const TReferenceGame& game : games) {
    const TSolveReport one = Solve(game, false, 1);
    const TSolveReport oneAll = Solve(game, true, 1);
    for (int32_t threads : {2, 5}) {
      const TSolveReport many = Solve(game, false, threads);
      EXPECT_EQ(many.Result, one.Result);
      EXPECT_EQ(Describe({many.Line}), Describe({one.Line}));
      const TSolveReport manyAll = Solve(game, true, threads);
      EXPECT_EQ(Describe(manyAll.WinningLines), Describe(oneAll.WinningLines));
      // And with wider sets, as regions of up to 1024 lines are searched, and the widest.
      for (int32_t words : {16, SearchWordsMost}) {
        const TSolveReport wideAll = Solve(game, true, threads, words);
        EXPECT_EQ(Describe(wideAll.WinningLines), Describe(oneAll.WinningLines)) << words << " words";
      }
    }
  }
}

// A search with no room left on its stack stops rather than going deeper, and says why;
// with room, the same search proves the position.
TEST(SolverSearch, StopsWhereItsStackRunsOut) {
  const TReferenceGame game = GameAfter(TRaster(6, 6), {});
  const TLineTables lineTables(game.Raster, game.Players[0].RemainingField, game.Players[1].RemainingField);
  const TStrikesOf<LineSetWords> tables(lineTables);
  const TSymmetries symmetries(lineTables);
  const TSolvePosition position{OpenLines(lineTables, game.Players[0].RemainingField),
                                OpenLines(lineTables, game.Players[1].RemainingField), 0};
  TTranspositionTable<LineSetWords> table(size_t(1) << 20);
  TSearch<LineSetWords> search(tables, symmetries, table);
  search.StackRoom = 0;
  EXPECT_EQ(search.Prove(position, TStopRule{}), TProof::Stopped);
  EXPECT_TRUE(search.StackRanOut);
  search.StackRoom = size_t(1) << 20;
  EXPECT_NE(search.Prove(position, TStopRule{}), TProof::Stopped);
  EXPECT_FALSE(search.StackRanOut);
}

// Threads proving one position share out its lines. A line that another thread has taken
// up but not yet proven must still be proven: with every line taken up by others and none
// of their proofs in the table, the search comes to the same answer as alone, from either
// place of the two where threads start. Positions along random games, won and lost.
TEST(SolverThreads, LinesTakenUpByOthersAreStillProven) {
  int32_t wins = 0, losses = 0;
  ForEachPositionOfRandomGames(2, 5,
                               [&](const TReferenceGame&, const TLineTables& lineTables,
                                   const TStrikesOf<LineSetWords>& tables, const TSolvePosition& position) {
                                 if (position.Mover.Count() + position.Other.Count() > 60) return;
                                 const TSymmetries symmetries(lineTables);
                                 auto prove = [&](TSharedLines* shared, int32_t variation) {
                                   TTranspositionTable<LineSetWords> table(size_t(1) << 20);
                                   TSearch<LineSetWords> search(tables, symmetries, table);
                                   search.Variation = variation;
                                   search.Variations = 2;
                                   return search.Prove(position, TStopRule{}, shared);
                                 };
                                 const TProof alone = prove(nullptr, 0);
                                 for (int32_t variation : {0, 1}) {
                                   TSharedLines noneTaken(tables.Count());
                                   EXPECT_EQ(prove(&noneTaken, variation), alone);
                                   TSharedLines allTaken(tables.Count());
                                   for (int32_t line = 0; line < tables.Count(); ++line) allTaken.Taken[line] = true;
                                   EXPECT_EQ(prove(&allTaken, variation), alone);
                                 }
                                 (alone == TProof::Win ? wins : losses)++;
                               });
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

// The progress display's count of refuted replies: each listed line once, only listed
// lines, and only the first list. A proof that the replier loses refutes every listed
// line; a win for him may leave some unrefuted.
TEST(SolverProgress, CountsEachListedReplyOnceAndAllOfThemWhenTheReplierLoses) {
  TSharedLines shared(10);
  EXPECT_EQ(shared.LinesToRefute(), -1);
  const int32_t first[] = {4, 7, 9};
  const int32_t second[] = {1, 2};
  shared.ListLinesToRefute(first, 3);
  shared.ListLinesToRefute(second, 2);
  for (int32_t line : {7, 7, 2, 9}) shared.NoteRefuted(line);
  EXPECT_EQ(shared.LinesToRefute(), 3);
  EXPECT_EQ(shared.LinesRefuted(), 2);

  int32_t listed = 0;
  ForEachPositionOfRandomGames(2, 5,
                               [&](const TReferenceGame&, const TLineTables& lineTables,
                                   const TStrikesOf<LineSetWords>& tables, const TSolvePosition& position) {
                                 if (position.Mover.Count() + position.Other.Count() > 60) return;
                                 const TSymmetries symmetries(lineTables);
                                 TTranspositionTable<LineSetWords> table(size_t(1) << 20);
                                 TSearch<LineSetWords> search(tables, symmetries, table);
                                 TSharedLines progress(tables.Count());
                                 const TProof proof = search.Prove(position, TStopRule{}, &progress);
                                 if (progress.LinesToRefute() < 0) return;
                                 ++listed;
                                 EXPECT_LE(progress.LinesToRefute(), position.Mover.Count());
                                 if (proof == TProof::Loss)
                                   EXPECT_EQ(progress.LinesRefuted(), progress.LinesToRefute());
                                 else EXPECT_LE(progress.LinesRefuted(), progress.LinesToRefute());
                               });
  EXPECT_GT(listed, 0);
}

// The search guesses whether the mover loses, so that every line of his must be refuted,
// or wins with one line; the guess decides only the work. Positions along random games,
// won and lost, proven under both guesses.
TEST(SolverSearch, AnswerIsTheSameUnderEitherGuessOfTheOutcome) {
  int32_t wins = 0, losses = 0;
  ForEachPositionOfRandomGames(2, 7,
                               [&](const TReferenceGame&, const TLineTables& lineTables,
                                   const TStrikesOf<LineSetWords>& tables, const TSolvePosition& position) {
                                 const TSymmetries symmetries(lineTables);
                                 TProof proofs[2];
                                 for (bool lossLikely : {false, true}) {
                                   TTranspositionTable<LineSetWords> table(size_t(1) << 20);
                                   TSearch<LineSetWords> search(tables, symmetries, table);
                                   proofs[lossLikely] = search.Prove(position, TStopRule{}, nullptr, lossLikely);
                                 }
                                 EXPECT_EQ(proofs[0], proofs[1]);
                                 (proofs[1] == TProof::Win ? wins : losses)++;
                               });
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

// The game of a solve's position: the mover draws an open line, or with a spare move
// passes and has one fewer; whoever can do neither loses. Every position tried, and
// remembered by every word of both sets and the spare count.
bool MoverWinsPlainly(const TSolvePosition& position, const TStrikesOf<LineSetWords>& tables,
                      std::map<std::string, bool>& seen) {
  std::string key(reinterpret_cast<const char*>(&position.Spare), sizeof position.Spare);
  key.append(reinterpret_cast<const char*>(position.Mover.Words), sizeof position.Mover.Words);
  key.append(reinterpret_cast<const char*>(position.Other.Words), sizeof position.Other.Words);
  auto it = seen.find(key);
  if (it != seen.end()) return it->second;
  bool wins = position.Spare > 0 &&
              !MoverWinsPlainly(TSolvePosition{position.Other, position.Mover, -(position.Spare - 1)}, tables, seen);
  ForEachLine(position.Mover, [&](int32_t line) {
    if (wins) return;
    const TSolvePosition next{position.Other - tables.OtherStruck(line), position.Mover - tables.OwnStruck(line),
                              -position.Spare};
    wins = !MoverWinsPlainly(next, tables, seen);
  });
  seen[key] = wins;
  return wins;
}

// Spare moves stand for the regions a player has to himself, and come up only deep in a
// solve. Every position along random games small enough for the plain game, also with
// either player's lines taken away (where spare moves are all one side has, or all that
// is left to both after a line), each with every spare count from -3 to 3 (for the other,
// then for the mover), all proven through one table and with the board's mirror maps:
// the answer is always the plain game's, and spare moves decide many of them.
TEST(SolverSearch, SpareMovesAsThePlainGameHasThem) {
  int32_t decidedBySpare = 0;
  ForEachPositionOfRandomGames(3, 13,
                               [&](const TReferenceGame& game, const TLineTables& lineTables,
                                   const TStrikesOf<LineSetWords>& tables, const TSolvePosition& lines) {
                                 if (lines.Mover.Count() + lines.Other.Count() > 22) return;
                                 const TSymmetries symmetries(lineTables);
                                 TMirrorsOf<LineSetWords> mirrors(tables);
                                 mirrors.AddFor(game.Raster, lineTables, symmetries);
                                 TTranspositionTable<LineSetWords> table(size_t(1) << 20);
                                 std::map<std::string, bool> seen;
                                 const TSolvePosition sides[] = {lines, {lines.Mover, {}}, {{}, lines.Other}, {}};
                                 for (const TSolvePosition& side : sides) {
                                   bool answers[7];
                                   for (int32_t spare = -3; spare <= 3; ++spare) {
                                     const TSolvePosition position{side.Mover, side.Other, spare};
                                     const bool expected = MoverWinsPlainly(position, tables, seen);
                                     answers[spare + 3] = expected;
                                     for (bool lossLikely : {false, true}) {
                                       TSearch<LineSetWords> search(tables, symmetries, table, &mirrors);
                                       const TProof proof = search.Prove(position, TStopRule{}, nullptr, lossLikely);
                                       ASSERT_EQ(proof, expected ? TProof::Win : TProof::Loss)
                                           << "spare " << spare << ", " << side.Mover.Count() << " lines against "
                                           << side.Other.Count();
                                     }
                                   }
                                   if (answers[0] != answers[6]) ++decidedBySpare;
                                 }
                               });
  EXPECT_GT(decidedBySpare, 20);
}

// A line that left the other lost at once in one position is tried first in the next
// at the same depth (a killer line), but only as a hint: its bounds are checked again
// there. One search proves first the mover's line K alone against the other's lines it
// strikes (K wins at once: it leaves nobody a line), then the lines around K, where K
// still leaves nobody a line but the other has spare moves, so K loses. Lines of random
// games of several boards; the answers are the plain game's.
TEST(SolverSearch, KillerLinesAreCheckedAgainInEachPosition) {
  int32_t checked = 0;
  ForEachPositionOfRandomGames(1, 17,
                               [&](const TReferenceGame&, const TLineTables& lineTables,
                                   const TStrikesOf<LineSetWords>& tables, const TSolvePosition& lines) {
                                 const TSymmetries symmetries(lineTables);
                                 ForEachLine(lines.Mover, [&](int32_t killer) {
                                   const TLineSet struck = lines.Other & tables.OtherStruck(killer);
                                   if (struck.Empty() || ::testing::Test::HasFailure()) return;
                                   TTranspositionTable<LineSetWords> table(size_t(1) << 20);
                                   TSearch<LineSetWords> search(tables, symmetries, table);
                                   TLineSet alone;
                                   alone.Add(killer);
                                   ASSERT_EQ(search.Prove(TSolvePosition{alone, struck, 0}, TStopRule{}), TProof::Win);
                                   for (int32_t spare : {-1, -2}) {
                                     const TSolvePosition around{lines.Mover & tables.OwnStruck(killer), struck, spare};
                                     std::map<std::string, bool> seen;
                                     const bool expected = MoverWinsPlainly(around, tables, seen);
                                     ASSERT_EQ(search.Prove(around, TStopRule{}), expected ? TProof::Win : TProof::Loss)
                                         << "spare " << spare << ", line " << killer;
                                     ++checked;
                                   }
                                 });
                               });
  EXPECT_GT(checked, 100);
}

TEST(SolverLimits, TimeRunningOutGivesUnknownNeverAGuess) {
  const TReferenceGame game(TRaster(9, 9));
  TSolveOptions options;
  options.SecondsLimit = 0.05;
  options.AllWinningLines = true;
  const TSolveReport report = SolvePosition(game.Raster, game.Players[0], game.Players[1], options);
  EXPECT_EQ(report.Result, TSolveResult::Unknown);
  EXPECT_EQ(report.Line.Direction, 0);
  EXPECT_LT(report.FirstLinesLosing + report.FirstLinesWinning, report.FirstLines);
  EXPECT_LT(report.Seconds, 5.0);
}

}  // namespace vexa
