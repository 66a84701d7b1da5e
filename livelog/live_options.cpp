#include "livelog/live_options.h"

#include "serial/port_option.h"

namespace livelog {

namespace {

constexpr std::string_view kAbout =
    "Collects live readings from the temperature datalogger: each line the logger sends becomes\n"
    "one reading, shown with its number and the time of day and appended to a reading file.\n"
    "The program asks for the file's name (an empty name writes the readings to standard output),\n"
    "how many readings to take (0 or less: until a key is pressed), and whether to convert them\n"
    "to degrees Fahrenheit. Any key ends the collection early.\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 done (count reached or key pressed); 1 the file or the serial port cannot be\n"
    "used; 2 usage error; 255 Ctrl-C; 128+N ended by signal N; any other code is the number of a\n"
    "'Runtime error' message (101: the disk is full; 106: the count is not a whole number).\n";

}  // namespace

std::string ReadCommandLine(int argc, char** argv) {
  return serial::ReadPortCommandLine(argc, argv, {"livelog", kAbout, kExitStatus});
}

}  // namespace livelog
