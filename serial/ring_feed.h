// Moves the bytes a serial device has received into the receive ring.
#pragma once

#include <cstddef>
#include <string>

#include "common/platform/serial_port.h"
#include "serial/receive_ring.h"

namespace serial {

struct FeedResult {
  std::size_t taken = 0;
  bool gone = false;   // the device went away; the bytes taken before that are in the ring
  std::string reason;  // what the system said, when gone
};

// Never takes more than the ring has room for: the rest waits in the system's buffer until the
// program has read enough, so no byte is lost however slowly the program reads. Never waits.
FeedResult FeedRingFromPort(platform::SerialPort& port, ReceiveRing& ring);

}  // namespace serial
