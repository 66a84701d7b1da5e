#include "livelog/live_options.h"

#include "common/command_line.h"
#include "serial/com_receiver.h"

namespace livelog {

namespace {

constexpr std::string_view kHelp =
    "Usage: livelog [--port DEVICE]\n"
    "\n"
    "Collects live readings from the temperature datalogger: each line the logger sends becomes\n"
    "one reading, shown with its number and the time of day and appended to a reading file.\n"
    "The program asks for the file's name (an empty name writes the readings to standard output),\n"
    "how many readings to take (0 or less: until a key is pressed), and whether to convert them\n"
    "to degrees Fahrenheit. Any key ends the collection early.\n"
    "\n"
    "Options:\n"
    "  --port DEVICE    the serial device the logger is connected to (default /dev/ttyS1, COM2);\n"
    "                   for a USB adapter e.g. /dev/ttyUSB0 or /dev/serial/by-id/...\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "\n"
    "Exit status: 0 done (count reached or key pressed); 1 the file or the serial port cannot be\n"
    "used; 2 usage error; 255 Ctrl-C; 128+N ended by signal N; any other code is the number of a\n"
    "'Runtime error' message (101: the disk is full; 106: the count is not a whole number).\n";

}  // namespace

void ReadCommandLine(int argc, char** argv) {
  const char* port = nullptr;
  const CommandOption known[] = {{"--port", "DEVICE", &port}};
  ParseCommandLine(argc, argv, {"livelog", kHelp}, known);
  if (port != nullptr) ComReceiver::SetPortPath(port);
}

}  // namespace livelog
