// The one place where a program blocks. It waits for exactly what the caller names (typed
// input, a device's bytes, a signal) and wakes as soon as one of them is there; there is no
// polling loop anywhere above it.
#pragma once

namespace platform {

struct WaitResult {
  bool key = false;          // typed input waits on the console
  bool device = false;       // the device has bytes, or has gone away
  bool device_gone = false;  // hang-up or error on the device
  bool signal = false;       // a signal came (break, terminate, stop, resize)
  bool timed_out = false;
};

// device_descriptor is -1 when no device is waited for; timeout_ms -1 waits without limit.
WaitResult WaitForInput(bool watch_keys, int device_descriptor, int timeout_ms);

// From now on a wait for a file, a pipe or the console to take or give bytes gives up after half
// a second: the program is ending, and a reader or writer that has stopped must not hold it.
void BoundWaitsForEnding();

}  // namespace platform
