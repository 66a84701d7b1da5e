#pragma once

#include <string>

namespace livelog {

// --port DEVICE chooses the serial device that stands for COM2: the device, or the default.
std::string ReadCommandLine(int argc, char** argv);

}  // namespace livelog
