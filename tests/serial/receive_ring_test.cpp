#include "serial/receive_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace ComReceiver;

class ReceiveRingTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRing(); }

  static std::vector<std::uint8_t> TakeAll() {
    std::vector<std::uint8_t> taken;
    while (RingDataReady()) taken.push_back(RingReadByte());
    return taken;
  }

  static std::uint8_t Pattern(int i) { return static_cast<std::uint8_t>(i * 7 + i / 256); }
};

TEST_F(ReceiveRingTest, ResetLeavesBothIndicesAtZeroAndNothingReady) {
  RingHead = 517;
  RingTail = 3;
  ResetRing();
  EXPECT_EQ(RingHead, 0);
  EXPECT_EQ(RingTail, 0);
  EXPECT_FALSE(RingDataReady());
  EXPECT_EQ(RingFreeSpace(), 1023);
}

TEST_F(ReceiveRingTest, FirstByteIsStoredAtPositionOneAndIsTheFirstTaken) {
  StoreReceivedByte(0x41);
  EXPECT_EQ(RingHead, 1);
  EXPECT_EQ(ReceiveRing[1], 0x41);
  ASSERT_TRUE(RingDataReady());
  EXPECT_EQ(RingReadByte(), 0x41);
  EXPECT_EQ(RingTail, 1);
  EXPECT_FALSE(RingDataReady());
}

TEST_F(ReceiveRingTest, LastPositionIsFollowedByPositionZero) {
  RingHead = RingTail = 1022;
  StoreReceivedByte(0xA0);
  StoreReceivedByte(0xA1);
  EXPECT_EQ(ReceiveRing[1023], 0xA0);
  EXPECT_EQ(ReceiveRing[0], 0xA1);
  EXPECT_EQ(RingHead, 0);
  EXPECT_EQ(RingReadByte(), 0xA0);
  EXPECT_EQ(RingReadByte(), 0xA1);
  EXPECT_EQ(RingTail, 0);
  EXPECT_FALSE(RingDataReady());
}

TEST_F(ReceiveRingTest, BytesInSmallGroupsComeOutUnchangedOverSeveralWraps) {
  std::vector<std::uint8_t> sent;
  std::vector<std::uint8_t> taken;
  for (int group = 0; sent.size() < 3000; ++group) {
    for (int i = 0; i < 1 + group % 7; ++i) {
      sent.push_back(Pattern(static_cast<int>(sent.size())));
      StoreReceivedByte(sent.back());
    }
    for (const std::uint8_t byte : TakeAll()) taken.push_back(byte);
  }
  EXPECT_EQ(taken, sent);
}

TEST_F(ReceiveRingTest, HoldsUpTo1023UnreadBytesInOrder) {
  std::vector<std::uint8_t> sent;
  for (int i = 0; i < 1023; ++i) {
    sent.push_back(Pattern(i));
    StoreReceivedByte(sent.back());
  }
  EXPECT_EQ(RingUnread(), 1023);
  EXPECT_EQ(RingFreeSpace(), 0);
  EXPECT_EQ(TakeAll(), sent);
}

TEST_F(ReceiveRingTest, The1024thUnreadByteDropsTheWholeRingAndTheNextByteIsTakenNext) {
  for (int i = 0; i < 1024; ++i) StoreReceivedByte(Pattern(i));
  EXPECT_FALSE(RingDataReady());
  StoreReceivedByte(0x5A);
  ASSERT_TRUE(RingDataReady());
  EXPECT_EQ(RingReadByte(), 0x5A);
  EXPECT_FALSE(RingDataReady());
}

TEST_F(ReceiveRingTest, UnreadCountsAcrossTheWrap) {
  struct Case {
    std::int16_t head;
    std::int16_t tail;
    std::int16_t unread;
  };
  for (const Case c :
       {Case{0, 0, 0}, Case{5, 1, 4}, Case{0, 1023, 1}, Case{3, 1020, 7}, Case{1022, 1023, 1023}}) {
    RingHead = c.head;
    RingTail = c.tail;
    EXPECT_EQ(RingUnread(), c.unread) << "head " << c.head << ", tail " << c.tail;
    EXPECT_EQ(RingFreeSpace(), 1023 - c.unread);
  }
}

}  // namespace
