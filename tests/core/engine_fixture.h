#pragma once
// Scaffolding shared by the engine tests: a view that records what the engine asks of
// the window, a fixture that owns the global game, and helpers that build positions and
// check the players' bookkeeping against the real field.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "board/Fields.h"
#include "board/RasterField.h"
#include "game/Game.h"
#include "game/Globals.h"
#include "players/Player.h"

namespace vexa {

// Every call the engine makes, in order, as short texts ("Refresh", "Step 25",
// "Winner Spieler 2 hat gewonnen.", ...), plus the running totals tests ask about.
class TRecordingView : public TGameView {
public:
  std::vector<std::string> Calls;
  std::vector<std::string> Winners;
  int32_t Refreshes = 0;
  int32_t ProgressMax = -1;
  int64_t Progress = 0;
  int32_t ProcessEventsCalls = 0;
  // Sets StopSearch at this ProcessEvents call (counted from 1); 0 never stops.
  int32_t StopAtProcessEvents = 0;
  bool HintEnabled = false;
  bool PauseVisible = false;
  bool ContinueVisible = false;
  // The search's progress calls are many; a test that only needs the totals can leave
  // them out of Calls.
  bool LogProgressSteps = true;

  void RefreshView() override {
    ++Refreshes;
    Calls.push_back("Refresh");
  }
  void SetPauseVisible(bool visible) override {
    PauseVisible = visible;
    Calls.push_back(visible ? "Pause shown" : "Pause hidden");
  }
  void SetContinueVisible(bool visible) override {
    ContinueVisible = visible;
    Calls.push_back(visible ? "Continue shown" : "Continue hidden");
  }
  void SetHintEnabled(bool enabled) override {
    HintEnabled = enabled;
    Calls.push_back(enabled ? "Hint on" : "Hint off");
  }
  void ShowWinner(const std::string& text) override {
    Winners.push_back(text);
    Calls.push_back("Winner " + text);
  }
  void BeginThinking() override { Calls.push_back("BeginThinking"); }
  void EndThinking() override { Calls.push_back("EndThinking"); }
  void ShowProgress(int32_t max) override {
    ProgressMax = max;
    Progress = 0;
    Calls.push_back("ShowProgress " + std::to_string(max));
  }
  void StepProgress(int32_t n) override {
    Progress += n;
    if (LogProgressSteps) Calls.push_back("Step " + std::to_string(n));
  }
  void HideProgress() override { Calls.push_back("HideProgress"); }
  void ProcessEvents() override {
    ++ProcessEventsCalls;
    if (LogProgressSteps) Calls.push_back("ProcessEvents");
    if (ProcessEventsCalls == StopAtProcessEvents) StopSearch = true;
  }

  void Clear() { *this = TRecordingView(); }
  int32_t CountOf(const std::string& call) const {
    int32_t n = 0;
    for (const std::string& c : Calls) n += c == call;
    return n;
  }
};

struct TSeat {
  bool Human;
  int32_t Level;
};
inline constexpr TSeat HumanSeat{true, 0};
inline TSeat ComputerSeat(int32_t level) { return TSeat{false, level}; }

// One full position of the game as the history stores it.
struct TPosition {
  std::vector<TGridPoint> Field, Remaining0, Remaining1;
  int32_t Moves0 = 0, Moves1 = 0, Current = 0;
  bool operator==(const TPosition&) const = default;
};

inline TPosition CapturePosition(const TGame& game) {
  return TPosition{game.Field->Points,
                   game.Players[0]->RemainingField.Points,
                   game.Players[1]->RemainingField.Points,
                   game.Players[0]->RemainingMoves,
                   game.Players[1]->RemainingMoves,
                   game.Current};
}

// The bytes of history entries 0 to HistoryIndex.
inline std::vector<uint8_t> HistoryPrefix(const TGame& game) {
  size_t bytes = size_t(game.HistoryIndex + 1) * size_t(game.EntrySize);
  return std::vector<uint8_t>(game.History.begin(), game.History.begin() + std::ptrdiff_t(bytes));
}

// Every line the real field accepts for the player now (a test only, on a copy).
inline std::vector<TMove> LegalLines(const TField& real, int32_t player) {
  TField field = real;
  std::vector<TMove> lines;
  for (int32_t y = 0; y < field.Height; ++y)
    for (int32_t x = 0; x < field.Width; ++x)
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1)
        if (field.PlaceLine(TMove{x, y, d, player}, 0)) lines.push_back(TMove{x, y, d, player});
  return lines;
}

// The open lines of a RemainingField, in enumeration order.
inline std::vector<TMove> OpenLines(const TField& remaining, int32_t player) {
  std::vector<TMove> lines;
  for (int32_t y = 0; y < remaining.Height; ++y)
    for (int32_t x = 0; x < remaining.Width; ++x) {
      const TGridPoint& p = remaining.Points[size_t(x + y * remaining.Width)];
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1)
        if ((p.FreeLines & d) && !(p.Lines & d)) lines.push_back(TMove{x, y, d, player});
    }
  return lines;
}

// The players' bookkeeping agrees with the real field: each player's open lines are
// exactly the lines he may draw, and RemainingMoves counts them.
inline void ExpectBookkeepingMatchesField(const TGame& game) {
  for (int32_t p = 0; p < 2; ++p) {
    std::vector<TMove> legal = LegalLines(*game.Field, p);
    const TPlayer& player = *game.Players[p];
    EXPECT_EQ(player.RemainingMoves, int32_t(legal.size())) << "player " << p;
    EXPECT_TRUE(OpenLines(player.RemainingField, p) == legal) << "player " << p;
    EXPECT_EQ(player.HasMoves(), !legal.empty());
  }
}

// A raster of the given size whose inner cells are squares with the given chance; the
// outer ring stays empty unless outerRing is set, when it is drawn the same way.
inline TRaster RandomRaster(std::mt19937& rng, int32_t width, int32_t height, double squareChance,
                            bool outerRing = false) {
  TRaster raster(width, height);
  std::bernoulli_distribution square(squareChance);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      bool inner = x >= 1 && y >= 1 && x <= width - 2 && y <= height - 2;
      if (inner || outerRing) raster.SetSquare(x, y, square(rng));
    }
  return raster;
}

// Owns the installed Game and its view for the length of one test.
class EngineTest : public ::testing::Test {
protected:
  TGame game;
  TRecordingView view;
  TGlobalGameScope installed{game, &view};
  std::mt19937 rng{20040129};

  void SetUp() override { game.Generator.Seed(20040129); }

  // Sets the board and the players as the new-game command does, then starts.
  void Start(const TRaster& raster, TSeat seat0 = HumanSeat, TSeat seat1 = HumanSeat) {
    game.Raster = std::make_unique<TRaster>(raster);
    game.Players[0] = std::make_unique<TPlayer>(0, raster, "Anna", seat0.Human, seat0.Level);
    game.Players[1] = std::make_unique<TPlayer>(1, raster, "Bert", seat1.Human, seat1.Level);
    game.StartGame();
  }

  // The player to move draws a line the real field accepts, chosen at random.
  TMove PlayRandomLine() {
    std::vector<TMove> legal = LegalLines(*game.Field, game.Current);
    EXPECT_FALSE(legal.empty());
    TMove move = legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)];
    EXPECT_TRUE(game.MakeMove(move));
    return move;
  }

  // Plays up to count random lines while the player to move can still draw one.
  void PlayRandomLines(int32_t count) {
    for (int32_t i = 0; i < count && game.Players[game.Current]->HasMoves(); ++i) PlayRandomLine();
  }
};

// A raster drawn as text, one string per row: '#' a square, anything else none.
inline TRaster RasterFromRows(const std::vector<std::string>& rows) {
  TRaster raster(int32_t(rows[0].size()), int32_t(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) raster.SetSquare(int32_t(x), int32_t(y), rows[y][x] == '#');
  return raster;
}

inline std::ostream& operator<<(std::ostream& out, const TMove& m) {
  return out << "(" << m.X << ", " << m.Y << ", dir " << m.Direction << ", player " << m.Player << ")";
}

}  // namespace vexa
