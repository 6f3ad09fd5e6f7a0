/*
 * A 10 x 10 raster must give a field whose Count is 81, which is 9 x 9.
 */
#include <gtest/gtest.h>
#include "game/Game.h"
TEST(Smoke, Builds) { TRaster r(10, 10); TField f(r); EXPECT_EQ(f.Count, 81); }
