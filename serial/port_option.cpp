#include "serial/port_option.h"

#include <string>

#include "common/command_line.h"
#include "serial/com_receiver.h"

namespace ComReceiver {

void ReadPortCommandLine(int argc, char** argv, const PortProgramText& text) {
  std::string help = "Usage: " + std::string(text.name) + " [--port DEVICE]\n\n";
  help += text.about;
  help +=
      "\nOptions:\n"
      "  --port DEVICE    the serial device the logger is connected to (default /dev/ttyS1, COM2);\n"
      "                   for a USB adapter e.g. /dev/ttyUSB0 or /dev/serial/by-id/...\n"
      "  -h, --help       show this text\n"
      "  --version        show the version\n\n";
  help += text.exit_status;
  const char* port = nullptr;
  const CommandOption known[] = {{"--port", "DEVICE", &port}};
  ParseCommandLine(argc, argv, {text.name, help}, known);
  if (port != nullptr) SetPortPath(port);
}

}  // namespace ComReceiver
