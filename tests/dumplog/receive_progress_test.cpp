/*
 * Checks when the receive progress line appears. Nothing shows until 500 after the first Update,
 * then at most one line every 250. Erase returns text only when something was shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "dumplog/receive_progress.h"

namespace {

TEST(ReceiveProgress, QuickBlocksShowNothing) {
  dumplog::ReceiveProgress progress;
  EXPECT_EQ(progress.Update(1000, 0, 8192), "");
  EXPECT_EQ(progress.Update(1499, 8000, 8192), "");
  EXPECT_EQ(progress.Erase(), "");  // nothing shown, nothing to take away
}

TEST(ReceiveProgress, LongBlocksShowAtMostFourTimesASecond) {
  dumplog::ReceiveProgress progress;
  EXPECT_EQ(progress.Update(1000, 0, 8192), "");
  EXPECT_EQ(progress.Update(1500, 240, 8192), "\rReceiving: 240 of 8192 bytes");
  EXPECT_EQ(progress.Update(1600, 288, 8192), "");
  EXPECT_EQ(progress.Update(1749, 360, 8192), "");
  EXPECT_EQ(progress.Update(1750, 360, 8192), "\rReceiving: 360 of 8192 bytes");
  EXPECT_EQ(progress.Erase(), "\r\x1b[K");
}

}  // namespace
