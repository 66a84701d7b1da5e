#pragma once

namespace dumplog {

// --port DEVICE chooses the serial device that stands for COM2.
void ReadCommandLine(int argc, char** argv);

}  // namespace dumplog
