// A pseudo-terminal pair set raw before anyone else opens the device, the device side held open
// so that the line stays up between opens. It stands in for the datalogger's serial line (the
// benchmark writes what the logger would send and knows to the microsecond when it did), or for
// a character device a program writes its reading file to (each line is handed over at once).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace bench {

class RawPty {
 public:
  RawPty();  // throws std::runtime_error when the system has no pseudo-terminal to give
  ~RawPty();
  RawPty(const RawPty&) = delete;
  RawPty& operator=(const RawPty&) = delete;

  // What a program opens: /dev/pts/N.
  const std::string& device_path() const { return device_path_; }
  // Writes all of it; blocks while the device side's input is full.
  void Write(std::string_view bytes);
  // Reads what the device side wrote until `end` is among it or the limit has passed.
  std::string ReadUntil(char end, std::chrono::milliseconds limit);

 private:
  int master_ = -1;
  int device_ = -1;
  std::string device_path_;
};

}  // namespace bench
