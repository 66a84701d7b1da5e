// The serial devices of this machine, for naming them to a user who has not said which one, and
// a look at a path named as the serial device before anything is asked or opened.
//
// Each system lists its own kinds of name (here /dev/ttyUSB0, elsewhere COM3); which of them are
// shown, in what order and in what words is decided above this layer (serial/port_list.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SerialDeviceEntry {
  enum class Kind {
    kStableName,  // a name that stays with the adapter whichever socket it is in
    kUsbAdapter,  // a USB serial adapter
    kUsbModem,    // a USB device that speaks the modem class (many boards)
    kBuiltIn,     // a serial port of the machine itself
  };
  std::string path;
  Kind kind = Kind::kBuiltIn;
  bool answers = false;  // a device is behind the name (a built-in name may have no port behind it)
};

// The port used when none is named: the machine's second serial port, the one the datalogger was
// always connected to (COM2 on a PC), by this system's name for it.
std::string_view DefaultSerialPort();

// What a USB serial adapter is named here, for the help text (e.g. "COM3").
std::string_view UsbAdapterPortExamples();

// Every name here that may stand for a serial device, with whether a device answers behind it.
// Looks without opening any device where the system allows it.
std::vector<SerialDeviceEntry> FindSerialDevices();

struct SerialPathCheck {
  enum class State {
    kDevice,       // a device that is not the program's own terminal (opened later, as always)
    kMissing,      // nothing by that name
    kNotADevice,   // a file or a folder, not a device
    kOwnTerminal,  // the program's own terminal: its controlling terminal, or its standard
                   // input, output or error
  };
  State state = State::kDevice;
  std::string reason;  // the system's words, for kMissing
};

// Looks at the path without opening it (opening a serial device can already change its lines).
SerialPathCheck CheckSerialPath(std::string_view path);

}  // namespace platform
