// livelog's command line: the serial device, and every answer of the dialogue given as an option
// (an answer given is not asked), the CSV log, appending, and waiting for a pulled device.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace livelog {

struct LiveOptions {
  std::string port_path;
  std::optional<std::string> output;  // the file's name; empty for standard output ("-")
  std::optional<std::int32_t> count;  // 0 or less: until stopped
  std::optional<bool> fahrenheit;
  bool append = false;                // add to the files instead of replacing what they hold
  std::optional<std::string> csv_path;
  bool reconnect = false;             // a device that goes away is waited for
};

// A bad value ends the program as a usage error (exit 2, one line); --help, --version and
// --list-ports end it here (exit 0).
LiveOptions ReadCommandLine(int argc, char** argv);

}  // namespace livelog
