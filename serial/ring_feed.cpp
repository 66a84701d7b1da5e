#include "serial/ring_feed.h"

#include <array>
#include <cstdint>
#include <utility>

namespace serial {

FeedResult FeedRingFromPort(platform::SerialPort& port, ReceiveRing& ring) {
  FeedResult result;
  const auto room = static_cast<std::size_t>(ring.RingFreeSpace());
  if (room == 0) return result;
  // Bytes pass through here on their way to the ring, one at a time through the ring's own
  // entry, so that the index rules are the same as for any other source of bytes.
  std::array<std::uint8_t, kRingCapacity> staging;
  platform::SerialReadResult read = port.ReadAvailable(staging.data(), room);
  for (std::size_t i = 0; i < read.count; ++i) ring.StoreReceivedByte(staging[i]);
  result.taken = read.count;
  result.gone = read.gone;
  result.reason = std::move(read.reason);
  return result;
}

}  // namespace serial
