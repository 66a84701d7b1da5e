// The simulator's run: wait for the receiving program, wait for the button when there is one,
// send at the line's pace, then hold the line, or pull the cable (and plug it in again).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace loggersim {

struct RunSettings {
  bool wait_for_button = false;  // the dump block goes out only when the button is pressed
  bool button_on_enter = true;   // else after button_delay_ms from the device's opening
  int button_delay_ms = 0;
  double bytes_per_second = 480.0;
  bool fast = false;
  std::int64_t unplug_after = -1;  // bytes from each plug-in
  bool unplug_at_end = false;
  std::int64_t replug_after_ms = -1;  // -1: an unplug is for good
  int replug_times = 1;
  bool named_by_link = false;  // the device is given as a link that follows it
  std::string link_path;       // empty: a link in a folder of its own
};

// Hands out the bytes to send, a piece at a time; false when all have been handed out.
using ByteSource = std::function<bool(std::string& piece)>;

// Prints the device path (or the link's) on standard output first. Returns the exit status.
int RunSimulator(const RunSettings& settings, ByteSource source);

}  // namespace loggersim
