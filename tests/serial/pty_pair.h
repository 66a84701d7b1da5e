// A pseudo-terminal pair standing in for a serial line: the test holds the far end and hands
// the device path to the code under test.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace serial_testing {

class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& DevicePath() const { return device_path_; }
  // The device side's settings, seen from the far end.
  termios Settings() const;
  // Writes everything, waiting for room when the line is full.
  void Send(std::string_view bytes);
  // The far end closed: the device side sees a hang-up.
  void Unplug();

 private:
  int far_end_ = -1;
  std::string device_path_;
};

}  // namespace serial_testing
