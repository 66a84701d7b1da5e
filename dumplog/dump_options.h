#pragma once

#include <string>

namespace dumplog {

// --port DEVICE chooses the serial device that stands for COM2: the device, or the default.
std::string ReadCommandLine(int argc, char** argv);

}  // namespace dumplog
