#include "dumplog/dump_options.h"

#include "common/command_line.h"
#include "serial/com_receiver.h"

namespace dumplog {

namespace {

constexpr std::string_view kHelp =
    "Usage: dumplog [--port DEVICE]\n"
    "\n"
    "Downloads the readings stored in the temperature datalogger's memory: press the logger's\n"
    "button when asked, and every stored record is shown with its number and written to a\n"
    "reading file. The program asks for the file's name (an empty name writes the readings to\n"
    "standard output) and whether to convert them to degrees Fahrenheit. A key pressed while\n"
    "waiting for the logger gives up the dump.\n"
    "\n"
    "Options:\n"
    "  --port DEVICE    the serial device the logger is connected to (default /dev/ttyS1, COM2);\n"
    "                   for a USB adapter e.g. /dev/ttyUSB0 or /dev/serial/by-id/...\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "\n"
    "Exit status: 0 done (also for an empty memory, \"No Data\"); 1 the file or the serial port\n"
    "cannot be used, or the dump was abandoned; 2 usage error; 255 Ctrl-C; 128+N ended by\n"
    "signal N; any other code is the number of a 'Runtime error' message (101: the disk is full).\n";

}  // namespace

void ReadCommandLine(int argc, char** argv) {
  const char* port = nullptr;
  const CommandOption known[] = {{"--port", "DEVICE", &port}};
  ParseCommandLine(argc, argv, {"dumplog", kHelp}, known);
  if (port != nullptr) ComReceiver::SetPortPath(port);
}

}  // namespace dumplog
