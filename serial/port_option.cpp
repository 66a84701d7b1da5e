#include "serial/port_option.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/console_dialogue.h"
#include "common/platform/serial_ports.h"
#include "serial/com_receiver.h"
#include "serial/port_list.h"

namespace ComReceiver {

namespace {

std::vector<std::string> PortsHere() {
  const std::vector<platform::SerialDeviceEntry> found = platform::FindSerialDevices();
  return ListedPorts(found);
}

}  // namespace

void ReadPortCommandLine(int argc, char** argv, const PortProgramText& text) {
  std::string help = "Usage: " + std::string(text.name) + " [-p DEVICE | --list-ports]\n\n";
  help += text.about;
  help +=
      "\nOptions:\n"
      "  -p, --port DEVICE  the serial device the logger is connected to (default /dev/ttyS1, COM2);\n"
      "                     for a USB adapter e.g. /dev/ttyUSB0 or /dev/serial/by-id/...\n"
      "  --list-ports       list the serial devices there are, one a line, and end\n"
      "  -h, --help         show this text\n"
      "  -V, --version      show the version\n\n";
  help += text.exit_status;
  const char* port = nullptr;
  bool list_ports = false;
  const CommandOption known[] = {
      {"--port", "DEVICE", &port, 'p'},
      {"--list-ports", &list_ports},
  };
  ParseCommandLine(argc, argv, {text.name, help, "--port"}, known);
  if (list_ports) {
    const std::vector<std::string> ports = PortsHere();
    // Standard output stays a plain list (empty here) for scripts; the person is told why.
    if (ports.empty()) std::fputs("No serial devices were found.\n", stderr);
    PrintAndExit(text.name, PortListText(ports));
  }
  if (port != nullptr) SetPortPath(port);
}

void CheckPortBeforeDialogue() {
  const platform::SerialPathCheck check = platform::CheckSerialPath(PortPath());
  if (check.state == platform::SerialPathCheck::State::kDevice) return;
  // Only a refusal needs the list; looking for devices is left out of every good start.
  const std::vector<std::string> ports =
      check.state == platform::SerialPathCheck::State::kOwnTerminal ? std::vector<std::string>{} : PortsHere();
  ConsoleDialogue::GiveUp(PortRefusal(PortPath(), check, ports));
}

void WriteConnectLine(std::string_view indent) {
  ConsoleDialogue::WriteText(indent);
  ConsoleDialogue::WriteText("***** connect datalogger to ");
  ConsoleDialogue::WriteText(PortPath() == kDefaultPortPath ? std::string_view("PC COM2 port") : PortPath());
  ConsoleDialogue::WriteText(" *****");
}

}  // namespace ComReceiver
