#include "serial/ring_feed.h"

#include <array>
#include <cstdint>
#include <utility>

#include "serial/receive_ring.h"

namespace ComReceiver {

namespace {

// Bytes pass through here on their way to the ring, one at a time through the ring's own entry,
// so that the index rules are the same as for any other source of bytes.
std::array<std::uint8_t, kRingCapacity> staging;

}  // namespace

FeedResult FeedRingFromPort(platform::SerialPort& port) {
  FeedResult result;
  const auto room = static_cast<std::size_t>(RingFreeSpace());
  if (room == 0) return result;
  platform::SerialReadResult read = port.ReadAvailable(staging.data(), room);
  for (std::size_t i = 0; i < read.count; ++i) StoreReceivedByte(staging[i]);
  result.taken = read.count;
  result.gone = read.gone;
  result.reason = std::move(read.reason);
  return result;
}

}  // namespace ComReceiver
