// A player's account of the lines he may still draw: the counts of a fresh player,
// what one move strikes, and the test mode that the strategies rate lines with.

#include <algorithm>
#include <tuple>

#include "board/Tables.h"
#include "engine_fixture.h"

namespace vexa {

namespace {

int32_t OpenCountOf(const TField& remaining, int32_t direction) {
  int32_t n = 0;
  for (const TGridPoint& p : remaining.Points) n += (p.FreeLines & direction) && !(p.Lines & direction);
  return n;
}

TEST(PlayerTest, FreshPlayerCountsEveryLineOfTheBoard) {
  struct Case {
    int32_t Width, Height, Horizontal, Vertical, Rising, Falling;
  };
  const Case cases[] = {
      {10, 10, 63, 63, 49, 49}, {4, 4, 3, 3, 1, 1}, {3, 3, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {7, 4, 12, 6, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
    TRaster raster(c.Width, c.Height);
    TPlayer player(1, raster, "Bert", false, 3);
    EXPECT_EQ(player.RemainingMoves, c.Horizontal + c.Vertical + c.Rising + c.Falling);
    EXPECT_EQ(OpenCountOf(player.RemainingField, dirHorizontal), c.Horizontal);
    EXPECT_EQ(OpenCountOf(player.RemainingField, dirVertical), c.Vertical);
    EXPECT_EQ(OpenCountOf(player.RemainingField, dirRising), c.Rising);
    EXPECT_EQ(OpenCountOf(player.RemainingField, dirFalling), c.Falling);
    EXPECT_EQ(player.HasMoves(), player.RemainingMoves > 0);
    EXPECT_EQ(player.Id, 1);
    EXPECT_EQ(player.Name, "Bert");
    EXPECT_FALSE(player.Human);
    EXPECT_EQ(player.Level, 3);
  }
  TRaster tenByTen(10, 10);
  EXPECT_EQ(TPlayer(0, tenByTen, "Anna", true, 0).RemainingMoves, 224);
}

// The move's own line and the two lines of its direction centred on its end points.
std::vector<TMove> OverlappingLines(const TMove& move) {
  std::vector<TMove> lines(3);
  for (int i = 0; i < 3; ++i) OffsetMove(move, LineNeighbours[move.Direction].Entries[i], lines[size_t(i)]);
  return lines;
}

bool SameLines(std::vector<TMove> a, std::vector<TMove> b) {
  auto byPlace = [](const TMove& l, const TMove& r) {
    return std::tie(l.Y, l.X, l.Direction, l.Player) < std::tie(r.Y, r.X, r.Direction, r.Player);
  };
  std::sort(a.begin(), a.end(), byPlace);
  std::sort(b.begin(), b.end(), byPlace);
  return a == b;
}

std::vector<TMove> Difference(const std::vector<TMove>& before, const std::vector<TMove>& after) {
  std::vector<TMove> gone;
  for (const TMove& m : before)
    if (std::find(after.begin(), after.end(), m) == after.end()) gone.push_back(m);
  return gone;
}

TEST(PlayerTest, FirstMoveOnTheMiddlePointStrikesItsNeighbourhood) {
  struct Case {
    int32_t Direction, OwnStruck, OpponentStruck;
  };
  const Case cases[] = {{dirHorizontal, 3, 32}, {dirVertical, 3, 32}, {dirRising, 3, 36}, {dirFalling, 3, 36}};
  TRaster raster(10, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.Direction);
    TPlayer mover(0, raster, "Anna", true, 0), other(1, raster, "Bert", true, 0);
    const TMove move{4, 4, c.Direction, 0};
    const std::vector<TMove> moverBefore = OpenLines(mover.RemainingField, 0);
    const std::vector<TMove> otherBefore = OpenLines(other.RemainingField, 1);

    EXPECT_EQ(mover.RegisterMove(move, false), c.OwnStruck);
    EXPECT_EQ(other.RegisterMove(move, false), c.OpponentStruck);
    EXPECT_EQ(mover.RemainingMoves, 224);
    EXPECT_EQ(other.RemainingMoves, 224);

    EXPECT_EQ(mover.RegisterMove(move, true), c.OwnStruck);
    EXPECT_EQ(other.RegisterMove(move, true), c.OpponentStruck);
    EXPECT_EQ(mover.RemainingMoves, 224 - c.OwnStruck);
    EXPECT_EQ(other.RemainingMoves, 224 - c.OpponentStruck);

    // The mover loses exactly the lines that would overlap his own.
    std::vector<TMove> ownGone = Difference(moverBefore, OpenLines(mover.RemainingField, 0));
    EXPECT_TRUE(SameLines(ownGone, OverlappingLines(move)));
    // The opponent loses exactly his lines that touch or cross the move.
    std::vector<TMove> otherGone = Difference(otherBefore, OpenLines(other.RemainingField, 1));
    for (const TMove& line : otherBefore) {
      TMove asOpponent = move;
      asOpponent.Player = 1;
      bool gone = std::find(otherGone.begin(), otherGone.end(), line) != otherGone.end();
      EXPECT_EQ(gone, LinesConflict(line, asOpponent)) << line;
    }
  }
}

TEST(PlayerTest, OwnLineAtTheEdgeStrikesOnlyTwo) {
  TRaster raster(10, 10);
  // The left end point of the first line lies in the leftmost column, the upper end
  // point of the second in the top row: no line of that direction is centred there.
  const TMove edges[] = {{1, 4, dirHorizontal, 0}, {4, 1, dirVertical, 0}};
  for (const TMove& move : edges) {
    TPlayer player(0, raster, "Anna", true, 0);
    EXPECT_EQ(player.RegisterMove(move, false), 2) << move;
    EXPECT_EQ(player.RegisterMove(move, true), 2) << move;
    EXPECT_EQ(player.RemainingMoves, 222) << move;
  }
}

TEST(PlayerTest, RegisteringTheSameMoveTwiceStrikesNothing) {
  TRaster raster(10, 10);
  TPlayer mover(0, raster, "Anna", true, 0), other(1, raster, "Bert", true, 0);
  const TMove move{3, 5, dirRising, 0};
  ASSERT_EQ(other.RegisterMove(move, true), 36);
  ASSERT_EQ(mover.RegisterMove(move, true), 3);
  const std::vector<TGridPoint> otherPoints = other.RemainingField.Points;
  EXPECT_EQ(other.RegisterMove(move, false), 0);
  EXPECT_EQ(other.RegisterMove(move, true), 0);
  EXPECT_EQ(mover.RegisterMove(move, true), 0);
  EXPECT_EQ(other.RemainingMoves, 188);
  EXPECT_EQ(mover.RemainingMoves, 221);
  EXPECT_TRUE(other.RemainingField.Points == otherPoints);
}

// Positions from random play on a bare field and two players, without a game.
class TTable {
public:
  TField Field;
  TPlayer Players[2];
  int32_t Mover = 0;

  explicit TTable(const TRaster& raster)
      : Field(raster), Players{TPlayer(0, raster, "Anna", true, 0), TPlayer(1, raster, "Bert", true, 0)} {
    Field.UpdatePossibleOwners();
  }

  // False when the player to move has no line left.
  bool PlayRandomLine(std::mt19937& rng) {
    std::vector<TMove> legal = LegalLines(Field, Mover);
    if (legal.empty()) return false;
    TMove move = legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)];
    EXPECT_TRUE(Field.PlaceLine(move, plApply));
    Field.UpdatePossibleOwnersAround(move);
    Players[0].RegisterMove(move, true);
    Players[1].RegisterMove(move, true);
    Mover ^= 1;
    return true;
  }
};

// Every line with its centre on or next to the field, for both players, including
// lines that are no longer open and lines that reach outside.
std::vector<TMove> AllLinesAround(const TField& field) {
  std::vector<TMove> lines;
  for (int32_t y = -1; y <= field.Height; ++y)
    for (int32_t x = -1; x <= field.Width; ++x)
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1)
        for (int32_t p = 0; p < 2; ++p) lines.push_back(TMove{x, y, d, p});
  return lines;
}

void ExpectTestModeMatchesTheRule(TPlayer& player, const std::vector<TMove>& lines) {
  const std::vector<TGridPoint> points = player.RemainingField.Points;
  const int32_t remaining = player.RemainingMoves;
  std::vector<int32_t> tested;
  for (const TMove& line : lines) {
    tested.push_back(player.RegisterMove(line, false));
    ASSERT_EQ(tested.back(), player.RegisterMoveByRule(line, false)) << line << " for player " << player.Id;
  }
  ASSERT_TRUE(player.RemainingField.Points == points);
  ASSERT_EQ(player.RemainingMoves, remaining);
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(player.RegisterMove(lines[i], true), tested[i]) << lines[i] << " for player " << player.Id;
    ASSERT_EQ(player.RemainingMoves, remaining - tested[i]);
    player.RemainingField.Points = points;
    player.RemainingMoves = remaining;
  }
}

TEST(PlayerTest, TestModeCountsWhatApplyStrikesAndChangesNothing) {
  std::mt19937 rng(7);
  const TRaster rasters[] = {TRaster(10, 10), RandomRaster(rng, 9, 7, 0.8),
                             RandomRaster(rng, 12, 9, 0.85, /*outerRing=*/true)};
  for (const TRaster& raster : rasters) {
    for (int game = 0; game < 2; ++game) {
      TTable table(raster);
      const std::vector<TMove> lines = AllLinesAround(table.Field);
      do {
        for (TPlayer& player : table.Players) ExpectTestModeMatchesTheRule(player, lines);
        if (HasFatalFailure()) return;
      } while (table.PlayRandomLine(rng));
    }
  }
}

}  // namespace

}  // namespace vexa
