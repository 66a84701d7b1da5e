// The command line of the programs that talk to the logger: the serial device that stands for
// COM2 (-p, --port), the list of the serial devices there are (--list-ports), besides -h/--help
// and -V/--version; and the look at that device before the first question.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/command_line.h"

namespace common {
class ConsoleDialogue;
}

namespace serial {

class ComReceiver;

struct PortProgramText {
  std::string_view name;         // "livelog"
  std::string_view about;        // what the program does, for --help
  std::string_view exit_status;  // its ends and their codes, for --help
  std::string_view options;      // the program's own options, for --help, before --port's
};

// The device named on the command line, or the default; the program's own options (`more`) are
// read into their targets. --list-ports prints the devices and ends the program here (exit 0).
std::string ReadPortCommandLine(int argc, char** argv, const PortProgramText& text,
                                std::span<const CommandOption> more = {});

// Before the first question, so that nothing is asked and no file touched for nothing: a port
// that does not exist, is not a device, or is the program's own terminal ends the program
// (exit 1) with the reason, the hint to use --port DEVICE, and the serial devices there are.
// The port is still opened only where the program opens it (ComOpen).
void CheckPortBeforeDialogue(common::ConsoleDialogue& console, const ComReceiver& receiver);

// The banner of a program that talks to the logger: the screen cleared, the title, and the line
// that says where the logger goes: "PC COM2 port" for the default port, else the device in use,
// so that the banner never sends the user to the wrong socket.
void WriteBanner(common::ConsoleDialogue& console, const ComReceiver& receiver, std::string_view title,
                 std::string_view connect_indent);

}  // namespace serial
