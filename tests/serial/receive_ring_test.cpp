/*
 * Tests ReceiveRing, a ring of kRingSize slots with head and tail indices. Storing advances head
 * and then writes, and reading advances tail and then reads, so the first byte lands at position
 * 1. At most kRingSize − 1 (1023) bytes can be unread, and a store beyond that empties the ring.
 */
#include "serial/receive_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using serial::ReceiveRing;

// Reads while data is ready, so afterwards head equals tail.
std::vector<std::uint8_t> TakeAll(ReceiveRing& ring) {
  std::vector<std::uint8_t> taken;
  while (ring.RingDataReady()) taken.push_back(ring.RingReadByte());
  return taken;
}

// i*7 alone repeats every 256 bytes. Adding i/256 shifts each block by one, for example i=0 gives
// 0 and i=256 gives 1793 mod 256 = 1, so a lost or repeated block changes the bytes.
std::uint8_t Pattern(int i) { return static_cast<std::uint8_t>(i * 7 + i / 256); }

// Brings a new ring to the given indices the only way bytes move it: stored, then taken.
void MoveTo(ReceiveRing& ring, std::int16_t head, std::int16_t tail) {
  // Storing and taking tail bytes puts both indices at tail, then (head − tail) mod kRingSize more
  // stores move head alone. For head 3 and tail 1020, 1020 bytes are stored and taken, then (3 −
  // 1020 + 1024) % 1024 = 7 are stored, and head wraps to 3.
  for (int i = 0; i < tail; ++i) ring.StoreReceivedByte(0);
  TakeAll(ring);
  for (int i = 0; i < (head - tail + serial::kRingSize) % serial::kRingSize; ++i) ring.StoreReceivedByte(0);
  ASSERT_EQ(ring.RingHead(), head);
  ASSERT_EQ(ring.RingTail(), tail);
}

TEST(ReceiveRingTest, ResetLeavesBothIndicesAtZeroAndNothingReady) {
  ReceiveRing ring;
  MoveTo(ring, 517, 3);
  ring.ResetRing();
  EXPECT_EQ(ring.RingHead(), 0);
  EXPECT_EQ(ring.RingTail(), 0);
  EXPECT_FALSE(ring.RingDataReady());
  // An empty ring offers 1023, not 1024, because one slot always stays unused.
  EXPECT_EQ(ring.RingFreeSpace(), 1023);
}

TEST(ReceiveRingTest, ANewRingIsEmpty) {
  const ReceiveRing ring;
  EXPECT_EQ(ring.RingHead(), 0);
  EXPECT_EQ(ring.RingTail(), 0);
  EXPECT_FALSE(ring.RingDataReady());
}

TEST(ReceiveRingTest, FirstByteIsStoredAtPositionOneAndIsTheFirstTaken) {
  ReceiveRing ring;
  ring.StoreReceivedByte(0x41);
  EXPECT_EQ(ring.RingHead(), 1);
  EXPECT_EQ(ring.At(1), 0x41);
  ASSERT_TRUE(ring.RingDataReady());
  EXPECT_EQ(ring.RingReadByte(), 0x41);
  EXPECT_EQ(ring.RingTail(), 1);
  EXPECT_FALSE(ring.RingDataReady());
}

TEST(ReceiveRingTest, LastPositionIsFollowedByPositionZero) {
  ReceiveRing ring;
  // With head at 1022, the next two stores go to 1023 and then wrap to 0.
  MoveTo(ring, 1022, 1022);
  ring.StoreReceivedByte(0xA0);
  ring.StoreReceivedByte(0xA1);
  EXPECT_EQ(ring.At(1023), 0xA0);
  EXPECT_EQ(ring.At(0), 0xA1);
  EXPECT_EQ(ring.RingHead(), 0);
  EXPECT_EQ(ring.RingReadByte(), 0xA0);
  EXPECT_EQ(ring.RingReadByte(), 0xA1);
  EXPECT_EQ(ring.RingTail(), 0);
  EXPECT_FALSE(ring.RingDataReady());
}

TEST(ReceiveRingTest, BytesInSmallGroupsComeOutUnchangedOverSeveralWraps) {
  ReceiveRing ring;
  std::vector<std::uint8_t> sent;
  std::vector<std::uint8_t> taken;
  // Groups of 1 to 7 bytes, taken after each group, push about 3000 bytes through, so the ring
  // wraps nearly three times.
  for (int group = 0; sent.size() < 3000; ++group) {
    for (int i = 0; i < 1 + group % 7; ++i) {
      sent.push_back(Pattern(static_cast<int>(sent.size())));
      ring.StoreReceivedByte(sent.back());
    }
    for (const std::uint8_t byte : TakeAll(ring)) taken.push_back(byte);
  }
  EXPECT_EQ(taken, sent);
}

TEST(ReceiveRingTest, HoldsUpTo1023UnreadBytesInOrder) {
  ReceiveRing ring;
  std::vector<std::uint8_t> sent;
  for (int i = 0; i < 1023; ++i) {
    sent.push_back(Pattern(i));
    ring.StoreReceivedByte(sent.back());
  }
  EXPECT_EQ(ring.RingUnread(), 1023);
  EXPECT_EQ(ring.RingFreeSpace(), 0);
  EXPECT_EQ(TakeAll(ring), sent);
}

TEST(ReceiveRingTest, The1024thUnreadByteDropsTheWholeRingAndTheNextByteIsTakenNext) {
  ReceiveRing ring;
  // The first 1023 fill the ring, and the 1024th would make head meet tail, so the ring is dropped
  // and nothing is ready.
  for (int i = 0; i < 1024; ++i) ring.StoreReceivedByte(Pattern(i));
  EXPECT_FALSE(ring.RingDataReady());
  ring.StoreReceivedByte(0x5A);
  ASSERT_TRUE(ring.RingDataReady());
  EXPECT_EQ(ring.RingReadByte(), 0x5A);
  EXPECT_FALSE(ring.RingDataReady());
}

TEST(ReceiveRingTest, UnreadCountsAcrossTheWrap) {
  struct Case {
    std::int16_t head;
    std::int16_t tail;
    std::int16_t unread;
  };
  for (const Case c :
       {Case{0, 0, 0}, Case{5, 1, 4}, Case{0, 1023, 1}, Case{3, 1020, 7}, Case{1022, 1023, 1023}}) {
    ReceiveRing ring;
    MoveTo(ring, c.head, c.tail);
    EXPECT_EQ(ring.RingUnread(), c.unread) << "head " << c.head << ", tail " << c.tail;
    EXPECT_EQ(ring.RingFreeSpace(), 1023 - c.unread);
  }
}

}  // namespace
