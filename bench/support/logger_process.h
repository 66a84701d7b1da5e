// The simulated datalogger (loggersim) as a separate process, as a user would run it: it prints
// the device to give to --port and sends when that device is opened. Ended with SIGTERM.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

class LoggerProcess {
 public:
  // Throws std::runtime_error when the simulator does not start or prints no device.
  LoggerProcess(const std::string& path, const std::vector<std::string>& arguments);
  ~LoggerProcess();
  LoggerProcess(const LoggerProcess&) = delete;
  LoggerProcess& operator=(const LoggerProcess&) = delete;

  const std::string& device() const { return device_; }

 private:
  pid_t pid_ = -1;
  std::string device_;
};

}  // namespace bench
