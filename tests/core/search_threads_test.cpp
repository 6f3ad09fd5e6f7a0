// Games searching at once on threads of one process, each on its own game object, make
// exactly the moves they make alone. Run under ThreadSanitizer too (label threads), so a
// shared table or counter that the engine still writes during a search shows up here.

#include <latch>
#include <thread>

#include "engine_fixture.h"

namespace vexa {

namespace {

struct TThreadedGame {
  int32_t Width;
  int32_t Height;
  int32_t Levels[2];
  uint64_t Seed;
};

// Both look-ahead strengths, the random one and the greedy ones, so that every kind of
// choice runs beside a search.
const TThreadedGame ThreadedGames[] = {
    {7, 7, {5, 5}, 1}, {8, 6, {4, 5}, 2}, {7, 7, {5, 0}, 3}, {6, 8, {1, 4}, 4}, {7, 6, {2, 3}, 5},
};

// Plays the game to its end with the players' own choices and returns them in order.
std::vector<TMove> PlayAlone(const TThreadedGame& setup) {
  TGame game;
  game.Raster = std::make_unique<TRaster>(setup.Width, setup.Height);
  for (int32_t id : {0, 1}) game.Players[id] = std::make_unique<TPlayer>(id, *game.Raster, "P", true, setup.Levels[id]);
  game.Generator.Seed(setup.Seed);
  game.StartGame();  // both seats human: the test asks for each choice itself
  std::vector<TMove> lines;
  while (game.Players[game.Current]->HasMoves()) {
    const TMove move = game.Players[game.Current]->ChooseMove(game).value_or(TMove{0, 0, 0, 0});
    lines.push_back(move);
    if (!game.MakeMove(move)) break;
  }
  return lines;
}

bool SameLines(const std::vector<TMove>& a, const std::vector<TMove>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const TMove& x, const TMove& y) {
           return x.X == y.X && x.Y == y.Y && x.Direction == y.Direction && x.Player == y.Player;
         });
}

TEST(SearchThreads, GamesOnThreadsMoveExactlyAsAlone) {
  constexpr size_t Count = std::size(ThreadedGames);
  std::vector<std::vector<TMove>> alone(Count), together(Count);
  for (size_t i = 0; i < Count; ++i) alone[i] = PlayAlone(ThreadedGames[i]);
  std::latch start{std::ptrdiff_t(Count)};
  std::vector<std::thread> threads;
  for (size_t i = 0; i < Count; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      together[i] = PlayAlone(ThreadedGames[i]);
    });
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < Count; ++i) {
    SCOPED_TRACE(testing::Message() << "game " << i);
    EXPECT_GT(alone[i].size(), 4u);
    EXPECT_TRUE(SameLines(alone[i], together[i]));
  }
}

}  // namespace

}  // namespace vexa
