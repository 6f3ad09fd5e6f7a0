// "vexa-cli render", run as a user runs it.

#ifdef VEXA_CLI_WITH_RENDER

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "CliRunner.h"

namespace vexa {

namespace {

// The centre pixel of grid point (j, i) at the cell size.
QColor PointColour(const QImage& image, int j, int i, int cell) {
  return image.pixelColor((j + 1) * cell, (i + 1) * cell);
}

}  // namespace

TEST(CliRender, DrawsThePositionWithTheGamesRenderer) {
  const TCliRun run =
      RunCli({"render", "5x5", "--moves", "0,2,v 1,1,v 2,1,v", "--cell-size", "20", "-o", "cli_board.png"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "");
  const QImage image("cli_board.png");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(100, 100));
  EXPECT_EQ(PointColour(image, 0, 1, 20), QColor(0xFF, 0x00, 0x00));  // player 0's line
  EXPECT_EQ(PointColour(image, 1, 0, 20), QColor(0x00, 0xFF, 0x00));  // player 1's line
  EXPECT_EQ(PointColour(image, 0, 0, 20), QColor(0xC0, 0xC0, 0xC0));  // free
}

TEST(CliRender, PossibleOwnerColoursFreePoints) {
  // Grid point (0, 0) is free, but neither player can draw a line through it any more.
  const TCliRun run =
      RunCli({"render", "5x5", "--moves", "0,2,v 1,1,v 2,1,v", "--possible-owner", "--output=cli_po.png"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const QImage image("cli_po.png");
  EXPECT_EQ(image.size(), QSize(120, 120));
  EXPECT_EQ(PointColour(image, 0, 0, 24), QColor(0x00, 0x00, 0x00));
  EXPECT_EQ(PointColour(image, 3, 3, 24), QColor(0xC0, 0xC0, 0xC0));  // both can still claim it
}

#endif

}  // namespace vexa
