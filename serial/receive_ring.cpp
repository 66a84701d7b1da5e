/*
 * Index arithmetic for the ring: one shared step that wraps from the last position to 0, and an
 * unread count taken from the distance between head and tail.
 */
#include "serial/receive_ring.h"

namespace serial {

namespace {

std::int16_t Advanced(std::int16_t index) {
  return index < kRingSize - 1 ? static_cast<std::int16_t>(index + 1) : std::int16_t{0};
}

}  // namespace

void ReceiveRing::StoreReceivedByte(std::uint8_t byte) {
  RingHead_ = Advanced(RingHead_);
  bytes_[static_cast<std::size_t>(RingHead_)] = byte;
}

std::uint8_t ReceiveRing::RingReadByte() {
  RingTail_ = Advanced(RingTail_);
  return bytes_[static_cast<std::size_t>(RingTail_)];
}

std::int16_t ReceiveRing::RingUnread() const {
  // After a wrap, with head 2 and tail 1020, this gives (2 - 1020 + 1024) % 1024 = 6 unread bytes,
  // the ones at positions 1021 to 2.
  return static_cast<std::int16_t>((RingHead_ - RingTail_ + kRingSize) % kRingSize);
}

}  // namespace serial
