#include "game/Globals.h"

#include <chrono>

#include "game/Game.h"

namespace vexa {

TGame* Game = nullptr;
TStopSearchEntry StopSearch;

namespace {

// Draws for a caller that asks before any game is installed.
TRandom SpareGenerator;

TRandom& InstalledGenerator() { return Game ? Game->Generator : SpareGenerator; }

}  // namespace

TGameView& SilentView() {
  static TGameView silent;
  return silent;
}

int32_t TRandom::Next(int32_t n) {
  if (n <= 1) return 0;
  return int32_t(std::uniform_int_distribution<int64_t>(0, n - 1)(Generator));
}

void TRandom::SeedFromClock() { Seed(uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count())); }

TStopSearchEntry::operator bool() const { return Game && Game->Stop.load(); }

TStopSearchEntry& TStopSearchEntry::operator=(bool stop) {
  if (Game) Game->Stop.store(stop);
  return *this;
}

TGameView& View() { return Game ? Game->View() : SilentView(); }

void SetView(TGameView* view) {
  if (Game) Game->SetView(view);
}

void RandSeed(uint64_t seed) { InstalledGenerator().Seed(seed); }

TGlobalGameScope::TGlobalGameScope(TGame& game, TGameView* view)
    : Installed(&game), PreviousGame(Game), PreviousView(&game.View()) {
  Game = &game;
  if (view) game.SetView(view);
}

TGlobalGameScope::~TGlobalGameScope() {
  Installed->SetView(PreviousView);
  Game = PreviousGame;
}

// ---------------------------------------------------------------------------------------
// The strengths of the installed game's players, as the window and the tests ask for them.

namespace {

// The greedy strengths answer "no line" with the all-zero move.
void GiveGreedyLine(const std::optional<TMove>& line, TMove& move) { move = line.value_or(TMove{0, 0, 0, 0}); }

// The look-ahead leaves the move alone when it finds no line.
void GiveFoundLine(const std::optional<TMove>& line, TMove& move) {
  if (line) move = *line;
}

}  // namespace

void TPlayer::ChooseMove(TMove& move) {
  const std::optional<TMove> line = ChooseMove(*Game);
  if (Level >= 0 && Level <= 3) GiveGreedyLine(line, move);
  else GiveFoundLine(line, move);
}
void TPlayer::RandomMove(TMove& move) { GiveGreedyLine(RandomMove(*Game), move); }
void TPlayer::DefensiveMove(TMove& move) { GiveGreedyLine(DefensiveMove(*Game), move); }
void TPlayer::OffensiveMove(TMove& move) { GiveGreedyLine(OffensiveMove(*Game), move); }
void TPlayer::BalancedMove(TMove& move) { GiveGreedyLine(BalancedMove(*Game), move); }
void TPlayer::MiniMaxMove(TMove& move) { GiveFoundLine(MiniMaxMove(*Game), move); }
void TPlayer::AlphaBetaMove(TMove& move) { GiveFoundLine(AlphaBetaMove(*Game), move); }
int32_t TPlayer::TerritoryGain(const TMove& move) const { return TerritoryGain(*Game->Field, move); }
void TPlayer::TopCandidates(TCandidateList& list) const { TopCandidates(*Game->Players[Id ^ 1], list); }

bool NextMove(TMove& move) { return NextMove(Game->Players[move.Player]->RemainingField, move); }

}  // namespace vexa
