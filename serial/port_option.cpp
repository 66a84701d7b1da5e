/*
 * Handles the serial programs' shared port option. ReadPortCommandLine builds the help text and
 * parses the options, and for --list-ports prints the devices found instead of returning a port.
 * CheckPortBeforeDialogue ends the program with a refusal when the path is not a serial device.
 * WriteBanner clears the screen and asks for the logger to be connected to the receiver's port.
 */
#include "serial/port_option.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/console_dialogue.h"
#include "common/platform/serial_ports.h"
#include "serial/com_receiver.h"
#include "serial/port_list.h"

namespace serial {

namespace {

// Finds the devices and keeps only the answering ones, in the order ListedPorts sorts them.
std::vector<std::string> PortsHere() {
  const std::vector<platform::SerialDeviceEntry> found = platform::FindSerialDevices();
  return ListedPorts(found);
}

}  // namespace

std::string ReadPortCommandLine(int argc, char** argv, const PortProgramText& text,
                                std::span<const CommandOption> more) {
  std::string help = "Usage: " + std::string(text.name) + " [OPTION]... [-p DEVICE | --list-ports]\n\n";
  help += text.about;
  help += "\nOptions:\n";
  help += text.options;
  // The logger's port was always COM2; where the host names it otherwise, the help gives both.
  const std::string_view default_port = platform::DefaultSerialPort();
  help += "  -p, --port DEVICE  the serial device the logger is connected to (default " + std::string(default_port) +
          (default_port == "COM2" ? "" : ", COM2") + ");\n";
  help += "                     for a USB adapter e.g. " + std::string(platform::UsbAdapterPortExamples()) + "\n";
  help +=
      "  --list-ports       list the serial devices there are, one a line, and end\n"
      "  -h, --help         show this text\n"
      "  -V, --version      show the version\n\n";
  help += text.exit_status;
  const char* port = nullptr;
  bool list_ports = false;
  std::vector<CommandOption> known = {
      {"--port", "DEVICE", &port, 'p'},
      {"--list-ports", &list_ports},
  };
  // The caller's options are appended after --port and --list-ports, so a single parse handles all
  // of them.
  known.insert(known.end(), more.begin(), more.end());
  ParseCommandLine(argc, argv, {text.name, help, "--port"}, known);
  if (list_ports) {
    const std::vector<std::string> ports = PortsHere();
    // Standard output stays a plain list (empty here) for scripts; the person is told why.
    if (ports.empty()) std::fputs("No serial devices were found.\n", stderr);
    // The port list goes to standard output through PrintAndExit, even when it is empty.
    PrintAndExit(text.name, PortListText(ports));
  }
  // Without -p, the host's default port path is used.
  return port != nullptr ? std::string(port) : std::string(kDefaultPortPath);
}

void CheckPortBeforeDialogue(common::ConsoleDialogue& console, const ComReceiver& receiver) {
  const platform::SerialPathCheck check = platform::CheckSerialPath(receiver.PortPath());
  if (check.state == platform::SerialPathCheck::State::kDevice) return;
  // Only a refusal needs the list; looking for devices is left out of every good start.
  const std::vector<std::string> ports =
      check.state == platform::SerialPathCheck::State::kOwnTerminal ? std::vector<std::string>{} : PortsHere();
  console.exit_path.GiveUp(PortRefusal(receiver.PortPath(), check, ports));
}

void WriteBanner(common::ConsoleDialogue& console, const ComReceiver& receiver, std::string_view title,
                 std::string_view connect_indent) {
  const std::string& path = receiver.PortPath();
  console.output.ClearScreen();
  console.output.WriteText(title);
  console.output.EndLine();
  console.output.WriteText(connect_indent);
  console.output.WriteText("***** connect datalogger to ");
  console.output.WriteText(path == kDefaultPortPath ? std::string_view("PC COM2 port") : std::string_view(path));
  console.output.WriteText(" *****");
  console.output.EndLine();
  console.output.EndLine();
}

}  // namespace serial
