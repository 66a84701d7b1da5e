/*
 * Checks FeedRingFromPort against a pseudo-terminal that the test writes to or unplugs. Each test
 * opens and configures the port at 4800, feeds the ring from it and reads the ring back. Together
 * the tests expect four things: a feed takes no more than the ring has room for, the rest waits in
 * the device, a hang-up is reported as gone, and bytes taken earlier stay.
 */
#include "serial/ring_feed.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/platform/serial_port.h"
#include "serial/receive_ring.h"
#include "tests/serial/pty_pair.h"

namespace {

using serial::FeedResult;
using serial::kRingCapacity;
using serial_testing::PtyPair;

class RingFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(port_.Open(line_.DevicePath()).ok);
    ASSERT_TRUE(port_.Configure(4800).ok);
  }

  // Blocks until the device has something (or has gone); false after a second of nothing.
  bool WaitForDevice() {
    pollfd watched{port_.Descriptor(), POLLIN, 0};
    return poll(&watched, 1, 1000) == 1;
  }

  PtyPair line_;
  platform::SerialPort port_;
  serial::ReceiveRing ring_;
};

TEST_F(RingFeedTest, ASlowReaderLosesNoByteTheRestWaitsInTheSystem) {
  std::string sent;
  // The values cycle from 0 to 250, so a dropped or repeated byte shifts the string that is
  // compared at the end.
  for (int i = 0; i < 5000; ++i) sent.push_back(static_cast<char>(i % 251));
  line_.Send(sent);

  std::string taken;
  std::size_t largest_feed = 0;
  while (taken.size() < sent.size()) {
    // The wait happens only when the ring is empty. While bytes are still unread, feeding goes on
    // without it, and a second with nothing new fails the test with the count so far.
    if (!ring_.RingDataReady()) {
      ASSERT_TRUE(WaitForDevice()) << "stalled after " << taken.size();
    }
    const FeedResult fed = serial::FeedRingFromPort(port_, ring_);
    ASSERT_FALSE(fed.gone);
    largest_feed = std::max(largest_feed, fed.taken);
    // A slow reader: a few bytes per round, so the ring runs full and stays full a while.
    for (int i = 0; i < 100 && ring_.RingDataReady(); ++i) {
      taken.push_back(static_cast<char>(ring_.RingReadByte()));
    }
  }
  EXPECT_EQ(taken, sent);
  // Some single feed must have taken exactly the capacity: the ring was filled completely, and no
  // feed took more than that.
  EXPECT_EQ(largest_feed, static_cast<std::size_t>(kRingCapacity))
      << "the ring was filled, never overfilled";
}

TEST_F(RingFeedTest, AFullRingTakesNothingAndTheBytesWait) {
  for (int i = 0; i < kRingCapacity; ++i) ring_.StoreReceivedByte('.');
  line_.Send("xyz");
  ASSERT_TRUE(WaitForDevice());
  // With no free slot the feed takes 0, and "xyz" stays in the device for the next feed.
  EXPECT_EQ(serial::FeedRingFromPort(port_, ring_).taken, 0u);

  while (ring_.RingDataReady()) ring_.RingReadByte();
  const FeedResult fed = serial::FeedRingFromPort(port_, ring_);
  EXPECT_EQ(fed.taken, 3u);
  std::string taken;
  while (ring_.RingDataReady()) taken.push_back(static_cast<char>(ring_.RingReadByte()));
  EXPECT_EQ(taken, "xyz");
}

TEST_F(RingFeedTest, NothingThereIsNeitherBytesNorGone) {
  const FeedResult fed = serial::FeedRingFromPort(port_, ring_);
  EXPECT_EQ(fed.taken, 0u);
  EXPECT_FALSE(fed.gone);
}

TEST_F(RingFeedTest, AnUnpluggedLineIsGoneAndTheBytesTakenBeforeStay) {
  line_.Send("23.5\r\n");
  ASSERT_TRUE(WaitForDevice());
  ASSERT_EQ(serial::FeedRingFromPort(port_, ring_).taken, 6u);
  line_.Unplug();

  pollfd watched{port_.Descriptor(), POLLIN, 0};
  ASSERT_EQ(poll(&watched, 1, 1000), 1);
  EXPECT_NE(watched.revents & (POLLHUP | POLLERR), 0) << "the wait ends with a hang-up";
  const FeedResult fed = serial::FeedRingFromPort(port_, ring_);
  EXPECT_TRUE(fed.gone);
  EXPECT_EQ(fed.taken, 0u);
  // The 6 bytes of "23.5\r\n" that were fed before the hang-up stay unread in the ring.
  EXPECT_EQ(ring_.RingUnread(), 6);
}

}  // namespace
