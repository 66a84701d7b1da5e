#include "dumplog/dump_options.h"

#include "serial/port_option.h"

namespace dumplog {

namespace {

constexpr std::string_view kAbout =
    "Downloads the readings stored in the temperature datalogger's memory: press the logger's\n"
    "button when asked, and every stored record is shown with its number and written to a\n"
    "reading file. The program asks for the file's name (an empty name writes the readings to\n"
    "standard output) and whether to convert them to degrees Fahrenheit. A key pressed while\n"
    "waiting for the logger gives up the dump.\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 done (also for an empty memory, \"No Data\"); 1 the file or the serial port\n"
    "cannot be used, or the dump was abandoned; 2 usage error; 255 Ctrl-C; 128+N ended by\n"
    "signal N; any other code is the number of a 'Runtime error' message (101: the disk is full).\n";

}  // namespace

std::string ReadCommandLine(int argc, char** argv) {
  return serial::ReadPortCommandLine(argc, argv, {"dumplog", kAbout, kExitStatus});
}

}  // namespace dumplog
