// The node count a look-ahead reports, against a walk of the same tree.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Position.h"
#include "game/Game.h"
#include "players/Search.h"

namespace vexa {

namespace {

// The plain minimax tree: every node plays its line; below ply 5 the side to move next
// brings its top candidates as children, and a refused line or no candidate ends the
// branch.
int64_t TreeNodes(TGame& game, const TMove& line, int32_t depth) {
  game.PushState();
  int64_t nodes = 1;
  if (game.Field->PlaceLine(line, plApply)) {
    game.Field->UpdatePossibleOwnersAround(line);
    game.Players[0]->RegisterMove(line, true);
    game.Players[1]->RegisterMove(line, true);
    if (depth < 5) {
      TCandidateList children;
      game.Players[line.Player ^ 1]->TopCandidates(*game.Players[line.Player], children);
      for (int32_t i = 0; i < children.Count; ++i) nodes += TreeNodes(game, children.Items[i].Move, depth + 1);
    }
  }
  game.PopState();
  return nodes;
}

int64_t MinimaxTreeNodes(TGame& game, TPlayer& player) {
  TCandidateList roots;
  player.TopCandidates(*game.Players[player.Id ^ 1], roots);
  int64_t nodes = 0;
  for (int32_t i = 0; i < roots.Count; ++i) {
    game.PushState();
    nodes += TreeNodes(game, roots.Items[i].Move, 1);
    game.PopState();
  }
  return nodes;
}

struct TCounted {
  int64_t Nodes;
  int64_t Units;
};

TCounted CountSearch(TGame& game, TPlayer& player, bool alphaBeta) {
  TSearchContext context(game);
  const TSearchResult result = LookAhead(context, player, alphaBeta);
  return TCounted{result.Nodes, result.ProgressUnits};
}

struct TPosition {
  const char* Name;
  const char* Board;
  const char* Moves;
};

// Keeps the position's name, not its bytes, in the test listing.
void PrintTo(const TPosition& position, std::ostream* out) { *out << position.Name; }

class SearchNodesTest : public ::testing::TestWithParam<TPosition> {};

}  // namespace

TEST_P(SearchNodesTest, CountsEveryNodeOfTheTree) {
  const TCommandGame position(LoadBoard(GetParam().Board), ParseMoves(GetParam().Moves));
  TGame& game = position.Game();
  TPlayer& player = *game.Players[game.Current];
  const int64_t treeNodes = MinimaxTreeNodes(game, player);
  const TCounted minimax = CountSearch(game, player, false);
  EXPECT_EQ(minimax.Nodes, treeNodes);
  TCandidateList roots;
  player.TopCandidates(*game.Players[player.Id ^ 1], roots);
  EXPECT_EQ(minimax.Units, roots.Count * 625);

  const TCounted alphaBeta = CountSearch(game, player, true);
  EXPECT_LE(alphaBeta.Nodes, minimax.Nodes);
  EXPECT_GE(alphaBeta.Nodes, roots.Count);
  EXPECT_EQ(alphaBeta.Units, minimax.Units);
}

// Full trees, trees cut short by players running out of lines, and few root candidates.
INSTANTIATE_TEST_SUITE_P(Positions, SearchNodesTest,
                         ::testing::Values(TPosition{"Opening10x10", "10x10", ""}, TPosition{"Opening4x4", "4x4", ""},
                                           TPosition{"TwoRootCandidates", "4x4", "1,0,h"},
                                           TPosition{"SmallBoard", "5x5", "1,1,h"},
                                           TPosition{"MidGame", "6x6", "2,2,r 0,1,v 3,3,h 1,0,h"},
                                           TPosition{"WideBoard", "7x5", "1,1,f 4,2,h 2,1,v 4,1,h"}),
                         [](const ::testing::TestParamInfo<TPosition>& test) { return std::string(test.param.Name); });

}  // namespace vexa
