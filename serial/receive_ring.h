// The receive ring: bytes from the datalogger wait here, in the order they came, until the
// program takes them.
//
// Two indices, one writer each: storing a byte advances RingHead, taking one advances RingTail.
// Both are advanced before they are used, so after ResetRing() the first byte goes to position 1
// and position 0 is reached only after the first wrap. Head equal to tail means empty, which is
// why at most 1023 bytes can wait.
#pragma once

#include <array>
#include <cstdint>

namespace serial {

inline constexpr std::int16_t kRingSize = 1024;
inline constexpr std::int16_t kRingCapacity = kRingSize - 1;

class ReceiveRing {
 public:
  // Both indices back to 0: the ring is empty. A new ring is empty too.
  void ResetRing() { RingHead_ = RingTail_ = 0; }

  // One received byte in. There is no test for a full ring: a byte that comes while 1023 wait
  // makes the head meet the tail, and all 1024 are dropped; the next byte is the next one taken.
  // Whoever feeds the ring from a device uses RingFreeSpace() so that this never happens.
  void StoreReceivedByte(std::uint8_t byte);

  bool RingDataReady() const { return RingHead_ != RingTail_; }
  // The next unread byte. Call only after RingDataReady() said true: there is no check here.
  std::uint8_t RingReadByte();

  std::int16_t RingUnread() const;
  std::int16_t RingFreeSpace() const { return static_cast<std::int16_t>(kRingCapacity - RingUnread()); }

  // For a look from outside (tests): the positions written and taken last, and what a position
  // holds.
  std::int16_t RingHead() const { return RingHead_; }
  std::int16_t RingTail() const { return RingTail_; }
  std::uint8_t At(std::int16_t position) const { return bytes_[static_cast<std::size_t>(position)]; }

 private:
  std::array<std::uint8_t, kRingSize> bytes_{};
  std::int16_t RingHead_ = 0;  // position written last
  std::int16_t RingTail_ = 0;  // position taken last
};

}  // namespace serial
