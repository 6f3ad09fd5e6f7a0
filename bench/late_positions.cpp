// How early in real games the exact solver takes over: plays whole games between two
// players of one strength on a large board (each game opens with a few random lines drawn
// from its seed, as the strongest players choose alike in every game) and solves positions from the end of each
// game backwards, every STEP plies, with a time limit, and reports per game the earliest
// ply from which every position tried was solved within 1 s and within 10 s.
//
//   build/bench/vexa_late_positions [SIZE] [STRENGTH] [SEEDS] [STEP] [holes|plain] [PLY]
//
// With PLY only the position at that ply of each game is solved. A position is "refused"
// where the solver numbers fewer lines than it has (none since searches take any number).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "game/Game.h"
#include "solver/LineTables.h"
#include "solver/RegionSolve.h"
#include "solver/Solver.h"

namespace vexa {

namespace {

std::unique_ptr<TGame> NewGame(int32_t size, int32_t level, uint64_t seed, bool holes) {
  auto game = std::make_unique<TGame>();
  game->Raster = std::make_unique<TRaster>(size, size);
  // Holes: a 3 x 3 block of cells without squares every 10 cells each way.
  if (holes)
    for (int32_t y = 5; y + 3 < size; y += 10)
      for (int32_t x = 5; x + 3 < size; x += 10)
        for (int32_t dy = 0; dy < 3; ++dy)
          for (int32_t dx = 0; dx < 3; ++dx) game->Raster->SetSquare(x + dx, y + dy, false);
  for (int32_t id : {0, 1}) game->Players[id] = std::make_unique<TPlayer>(id, *game->Raster, "Spieler", true, level);
  game->Generator.Seed(seed);
  game->StartGame();
  return game;
}

constexpr int32_t RandomOpeningLines = 4;

struct TTried {
  int32_t Ply;
  int32_t OpenLines;
  double Seconds;
  bool Solved;
  bool Refused;  // more lines than the solver numbers
};

int Run(int argc, char** argv) {
  const int32_t size = argc > 1 ? std::atoi(argv[1]) : 50;
  const int32_t level = argc > 2 ? std::atoi(argv[2]) : 5;
  const int32_t seeds = argc > 3 ? std::atoi(argv[3]) : 5;
  const int32_t step = argc > 4 ? std::atoi(argv[4]) : 10;
  const bool holes = argc > 5 && std::strcmp(argv[5], "holes") == 0;
  const int32_t onlyPly = argc > 6 ? std::atoi(argv[6]) : -1;
  for (int32_t seed = 1; seed <= seeds; ++seed) {
    auto game = NewGame(size, level, uint64_t(seed), holes);
    std::vector<TMove> moves;
    for (int32_t i = 0; i < RandomOpeningLines; ++i)
      if (const std::optional<TMove> move = game->Players[game->Current]->RandomMove(*game);
          move && game->MakeMove(*move))
        moves.push_back(*move);
    while (game->Players[game->Current]->HasMoves()) {
      const std::optional<TMove> move = game->Players[game->Current]->ChooseMove(*game);
      if (!move || !game->MakeMove(*move)) break;
      moves.push_back(*move);
    }
    int32_t within1 = int32_t(moves.size()), within10 = int32_t(moves.size());
    bool all1 = true;
    for (int32_t ply = onlyPly >= 0 ? onlyPly : int32_t(moves.size()); ply >= 0; ply -= step) {
      auto position = NewGame(size, level, uint64_t(seed), holes);
      for (int32_t i = 0; i < ply; ++i) position->MakeMove(moves[size_t(i)]);
      const TPlayer& mover = *position->Players[position->Current];
      const TPlayer& other = *position->Players[position->Current ^ 1];
      TSolveOptions options;
      options.SecondsLimit = 10;
      TTried tried{ply, OpenLineCount(mover.RemainingField, other.RemainingField), 0, false, false};
      const auto start = std::chrono::steady_clock::now();
      try {
        tried.Solved = SolvePosition(*position->Raster, mover, other, options).Result != TSolveResult::Unknown;
      } catch (const TTooManyLines&) {
        tried.Refused = true;
      }
      tried.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("seed %d ply %d open %d: %s in %.3f s\n", seed, tried.Ply, tried.OpenLines,
                  tried.Solved    ? "solved"
                  : tried.Refused ? "refused"
                                  : "not solved",
                  tried.Seconds);
      std::fflush(stdout);
      if (!tried.Solved || onlyPly >= 0) break;
      within10 = ply;
      all1 = all1 && tried.Seconds <= 1;
      if (all1) within1 = ply;
    }
    std::printf("seed %d: %zu plies; every position tried solved within 1 s from ply %d, within 10 s from ply %d\n",
                seed, moves.size(), within1, within10);
  }
  return 0;
}

}  // namespace

}  // namespace vexa

int main(int argc, char** argv) { return vexa::Run(argc, argv); }
