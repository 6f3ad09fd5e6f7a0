#pragma once
// One participant of a game: its settings, the exact account of the lines it may still
// draw (RemainingField, RemainingMoves), and the computer strengths 0 to 5.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "board/Fields.h"
#include "players/MoveChooser.h"
#include "players/Search.h"
#include "players/StrikeCounts.h"
#include "players/TerritoryRater.h"

namespace vexa {

class TGame;
class TRaster;

// One rated line of the look-ahead.
struct TCandidate {
  int32_t Score;  // how many of the opponent's open lines the line would strike
  TMove Move;
};

// The up to five best candidates of one node, best first.
struct TCandidateList {
  int32_t Count = 0;
  TCandidate Items[SearchWidth];

  std::span<const TCandidate> Candidates() const { return {Items, size_t(Count)}; }
};

// Keeps a line in a full or growing list of the best five: appended while there is
// room, otherwise in place of the last entry when its score is higher; then moved up
// past every smaller score, so equal scores stay in the order they came.
void InsertCandidate(TCandidateList& list, int32_t score, const TMove& move);

// Full work of one look-ahead, in progress units: SearchWidth^SearchDepth.
inline constexpr int32_t SearchProgressUnits = 3125;

class TPlayer {
public:
  int32_t Id;
  TField RemainingField;  // a line is open here exactly when this player may draw it
  int32_t RemainingMoves;
  bool Human;
  int32_t Level;
  std::string Name;
  // Plays the levels above 5 (strength 6 and any later one), which live in units of
  // their own; shared, so that a game remaking its players keeps it.
  std::shared_ptr<TMoveChooser> Chooser;

  TPlayer(int32_t id, const TRaster& raster, const std::string& name, bool human, int32_t level);

  // Strikes the lines that the move takes away from this player (apply) or counts them
  // (test, which changes nothing). Returns the count.
  int32_t RegisterMove(const TMove& move, bool apply);
  // The test mode of RegisterMove for an opponent's line, which changes nothing.
  int32_t RegisterMoveCount(const TMove& opponentLine) const { return CountStruckByOpponent(opponentLine); }
  bool HasMoves() const { return RemainingMoves > 0; }

  // The rule as written, line by line through PlaceLine; RegisterMove gives the same
  // count but takes a shortcut in test mode.
  int32_t RegisterMoveByRule(const TMove& move, bool apply);

  // The strengths, by Level, for this player in the given game: the chosen line, none
  // when the player has no open line (the look-ahead: no candidate) or the strength is
  // unknown. A level above 5 asks the Chooser.
  std::optional<TMove> ChooseMove(TGame& game);
  std::optional<TMove> RandomMove(TGame& game);
  std::optional<TMove> DefensiveMove(TGame& game);
  std::optional<TMove> OffensiveMove(TGame& game);
  std::optional<TMove> BalancedMove(TGame& game);
  std::optional<TMove> MiniMaxMove(TGame& game);
  std::optional<TMove> AlphaBetaMove(TGame& game);

  // The score by which strength 1, 2 or 3 rates one of this player's open lines.
  int32_t GreedyScore(TGame& game, int32_t level, const TMove& line) const;
  // Rating of strength 1: points of the 7 x 7 block that only this player can claim
  // after the line, less those that only the opponent can. The real field is restored.
  int32_t TerritoryGain(TField& realField, const TMove& move) const;
  // The up to five open lines that strike most of the opponent's lines.
  void TopCandidates(const TPlayer& opponent, TCandidateList& list) const;

  // The same on the installed Game, for the window and the tests. Without a line the
  // greedy strengths give an all-zero move (no line); the look-ahead and an unknown
  // strength leave move as it was.
  void ChooseMove(TMove& move);
  void RandomMove(TMove& move);
  void DefensiveMove(TMove& move);
  void OffensiveMove(TMove& move);
  void BalancedMove(TMove& move);
  void MiniMaxMove(TMove& move);
  void AlphaBetaMove(TMove& move);
  int32_t TerritoryGain(const TMove& move) const;
  void TopCandidates(TCandidateList& list) const;

private:
  // How many of this player's open lines the opponent's move would strike: the test
  // mode of RegisterMove for an opponent's line, without touching the field. The count
  // is exact when it exceeds bar; otherwise it may stop early, as soon as the move can
  // no longer exceed bar, and then gives some number not above bar.
  int32_t CountStruckByOpponent(const TMove& move, int32_t bar = -1) const;
  // The apply mode of RegisterMove for an opponent's line by the same look-up.
  int32_t StrikeByOpponent(const TMove& move);
  std::optional<TMove> BestScoredMove(TGame& game, int32_t level);

  // Strengths 1 to 3 rate through these; they follow the real field and the opponent's
  // open lines from choice to choice.
  TTerritoryRater Territory;
  TStrikeCounts Strikes;
  // The look-ahead's candidate scores, kept from search to search.
  TCandidateIndex Candidates;
};

// Advances move to the next open line of the remaining field, in the enumeration order
// (rows, points, directions 1, 2, 4, 8); false at the end.
bool NextMove(const TField& remaining, TMove& move);
// The same in the remaining field of player move.Player of the installed Game.
bool NextMove(TMove& move);

}  // namespace vexa
