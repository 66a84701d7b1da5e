// The command line of the programs that talk to the logger: one option, the serial device that
// stands for COM2, besides --help and --version.
#pragma once

#include <string_view>

namespace ComReceiver {

struct PortProgramText {
  std::string_view name;         // "livelog"
  std::string_view about;        // what the program does, for --help
  std::string_view exit_status;  // its ends and their codes, for --help
};

void ReadPortCommandLine(int argc, char** argv, const PortProgramText& text);

}  // namespace ComReceiver
