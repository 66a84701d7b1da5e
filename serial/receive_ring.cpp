#include "serial/receive_ring.h"

namespace ComReceiver {

// Program-wide and zero at start, so a ring that was never reset already reads as empty.
std::array<std::uint8_t, kRingSize> ReceiveRing{};
std::int16_t RingHead = 0;
std::int16_t RingTail = 0;

namespace {

std::int16_t Advanced(std::int16_t index) {
  return index < kRingSize - 1 ? static_cast<std::int16_t>(index + 1) : std::int16_t{0};
}

}  // namespace

void ResetRing() {
  RingTail = 0;
  RingHead = 0;
}

void StoreReceivedByte(std::uint8_t byte) {
  RingHead = Advanced(RingHead);
  ReceiveRing[static_cast<std::size_t>(RingHead)] = byte;
}

bool RingDataReady() { return RingHead != RingTail; }

std::uint8_t RingReadByte() {
  RingTail = Advanced(RingTail);
  return ReceiveRing[static_cast<std::size_t>(RingTail)];
}

std::int16_t RingUnread() {
  return static_cast<std::int16_t>((RingHead - RingTail + kRingSize) % kRingSize);
}

std::int16_t RingFreeSpace() { return static_cast<std::int16_t>(kRingCapacity - RingUnread()); }

}  // namespace ComReceiver
