#pragma once
// Strength 6's own model of a position: both players' open lines as numbered flags, kept
// up to date line by line as its search draws and takes back lines, together with what
// decides the end of a game in this position, counted as it changes:
// - a line is a reserve of its player when none of the opponent's open lines conflicts
//   with it: nothing the opponent does can take it away;
// - reserves of one direction that overlap form runs, and a run of n reserves gives
//   ceil(n / 2) sure moves (its player may touch his own lines, never overlap them);
// - every other open line is contested; its threat count, the opponent's open lines in
//   conflict with it, is also the number of them it strikes when drawn, and the
//   contested lines are kept in buckets by that count, best first for the search.
// The engine's game is not touched: the model is loaded from the players' remaining
// fields and then lives on its own, so a search never writes the game's history.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "board/Fields.h"

namespace vexa {

class TPlayer;

// The lines of a field of one size, numbered as (point index * 4 + direction number),
// the game's enumeration order, with what each one conflicts with. Depends on the size
// only, so a player keeps it from move to move.
class TLineGeometry {
public:
  TLineGeometry(int32_t width, int32_t height);

  int32_t Width() const { return FieldWidth; }
  int32_t Height() const { return FieldHeight; }
  int32_t Count() const { return int32_t(Before.size()); }
  int32_t Number(const TMove& line) const;
  TMove Line(int32_t number, int32_t player) const;
  // Every line that shares a grid point with it or crosses it, itself included: the
  // lines its drawing strikes for the opponent.
  std::span<const int32_t> Conflicts(int32_t number) const {
    return {&ConflictList[size_t(ConflictStart[size_t(number)])],
            size_t(ConflictStart[size_t(number) + 1] - ConflictStart[size_t(number)])};
  }
  // The two lines of its direction centred on its end points, -1 outside the field:
  // the only own lines its drawing strikes besides itself.
  std::vector<int32_t> Before, After;

private:
  int32_t FieldWidth, FieldHeight;
  std::vector<int32_t> ConflictStart;
  std::vector<int32_t> ConflictList;
};

class TLineBoard {
public:
  // Highest threat count: a diagonal's block holds 36 lines.
  static constexpr int32_t MaxThreats = 36;

  // Both players' open lines from their remaining fields; the geometry must outlive
  // the board's use of it.
  void Load(const TLineGeometry& geometry, const TPlayer& player0, const TPlayer& player1);

  // Draws an open line of the player, striking what the game's rule strikes.
  void Play(int32_t player, int32_t line);
  // Takes back the last line Play drew.
  void Undo();

  bool IsOpen(int32_t player, int32_t line) const { return States[player][size_t(line)].Open != 0; }
  int32_t Threats(int32_t player, int32_t line) const { return States[player][size_t(line)].Threats; }
  int32_t OpenLines(int32_t player) const { return OpenCount[player]; }
  int32_t Reserves(int32_t player) const { return ReserveCount[player]; }
  int32_t SureMoves(int32_t player) const { return SureCount[player]; }
  // True when every open line of both players is a reserve (one side's being so makes
  // the other's so): then the game is decided by the sure moves alone.
  bool OnlyReserves(int32_t player) const { return ReserveCount[player] == OpenCount[player]; }

  // Up to out.size() contested lines of the player, the highest threat count first;
  // returns how many were written.
  int32_t Contested(int32_t player, std::span<int32_t> out) const;
  // The most contested lines (counting a line once when contested for both) that hang
  // together, a line reaching the opponent's contested lines it conflicts with and its
  // own that overlap it: a group that moves outside it cannot change, so whoever wants
  // the position settled exactly has to search at least this many lines together.
  int32_t LargestContestedGroup() const;
  // A reserve of the player that begins a run, -1 when he has none: drawing it costs
  // him exactly one sure move.
  int32_t RunStart(int32_t player) const;

private:
  // What the board keeps of one line for one player, together, since a drawn line
  // reads and writes all of it for each line in its block.
  struct TLineState {
    int32_t Next = -1, Prev = -1;  // the contested open lines by threat count, as linked lists
    int16_t Threats = 0;
    uint8_t Open = 0;
  };

  const TLineGeometry* Geometry = nullptr;
  std::vector<TLineState> States[2];
  std::array<int32_t, MaxThreats + 1> BucketHead[2];
  int32_t OpenCount[2] = {0, 0};
  int32_t ReserveCount[2] = {0, 0};
  int32_t SureCount[2] = {0, 0};
  // The lines each Play closed (line * 2 + player), and where each Play's start.
  std::vector<int32_t> Closed;
  std::vector<int32_t> PlayStarts;

  bool IsReserve(int32_t player, int32_t line) const {
    const TLineState& state = States[player][size_t(line)];
    return state.Open && state.Threats == 0;
  }
  bool IsContested(int32_t player, int32_t line) const;
  // The lines of the contested group of this one, marking them seen.
  int32_t GroupSize(int32_t start, std::vector<uint8_t>& seen) const;
  void Link(int32_t player, int32_t line);
  void Unlink(int32_t player, int32_t line);
  void ReserveChanged(int32_t player, int32_t line, bool joins);
  int32_t RunFrom(int32_t player, int32_t line, const std::vector<int32_t>& step) const;
  void Close(int32_t player, int32_t line);
  void Reopen(int32_t player, int32_t line);
};

}  // namespace vexa
