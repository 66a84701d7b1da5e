// The datalogger's receiver: the serial port and the receive ring behind it, as one object that
// the program creates in main and hands to the code that takes bytes.
//
// ComOpen() empties the ring, takes the port and places ComClose() in the exit hook, so every
// end of the program after it gives the port back. The program then takes bytes one at a time:
// ComDataReady() says whether one waits, ComReadByte() takes it. A wait for bytes blocks
// (WaitForByteOrKey); while it waits, the bytes the device receives are moved into the ring as
// they come, never more than the ring has room for, so none is lost however slowly the program
// reads. ComClose() and then ComOpen() again take the same device afresh, with an empty ring.
//
// The port is opened by path; the default is the host's second serial port, by the host's name
// for it (platform::DefaultSerialPort).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/serial_port.h"
#include "common/platform/serial_ports.h"
#include "serial/receive_ring.h"

namespace common {
class ConsoleDialogue;
}

namespace serial {

inline const std::string_view kDefaultPortPath = platform::DefaultSerialPort();

// The UART's 1.8432 MHz clock divided by 16: the line runs at this many baud over ComDivisor.
inline constexpr unsigned kUartBaseBaud = 115200;
// The speed that a divisor stands for; 0 for a divisor of 0.
unsigned LineSpeed(std::uint16_t divisor);

class ComReceiver {
 public:
  // The console is where the receiver's ends go (a port that cannot be used, a pulled cable)
  // and what it watches for keys while it waits.
  ComReceiver(common::ConsoleDialogue& console, std::string_view port_path);
  // The port is given back by the exit hook before the console is restored; closing it again
  // here is harmless.
  ~ComReceiver() { ComClose(); }
  ComReceiver(const ComReceiver&) = delete;
  ComReceiver& operator=(const ComReceiver&) = delete;

  // 24, for 4800 baud: the divisor the datalogger's line was always set up with; the host
  // device is given the speed that it stands for (LineSpeed).
  std::uint16_t ComDivisor = 24;

  const std::string& PortPath() const { return port_path_; }
  // Added to the line that reports a pulled cable, to say what was lost with it.
  void SetDisconnectNote(std::string_view note) { disconnect_note_ = note; }
  // A device that goes away does not end the program: the port is closed, the waits say so
  // (kGone) once every byte received before has been handed out, and WaitForReturn waits for it.
  void SetWaitWhenGone(bool wait) { wait_when_gone_ = wait; }

  // Empties the ring, opens the port, sets the exit hook to ComClose, and sets the line to
  // LineSpeed(ComDivisor), 8 data bits, no parity, 1 stop bit, DTR and RTS on. A port that cannot
  // be opened or set up ends the program with one line naming the port and the reason (exit 1).
  void ComOpen();
  // True when a received byte waits. When the ring is empty, takes what the device has first,
  // without waiting. A device found gone ends the program ("Serial port ... was disconnected");
  // every byte received before that has been handed out.
  bool ComDataReady();
  // The next received byte; only after ComDataReady() said true.
  std::uint8_t ComReadByte() { return ring_.RingReadByte(); }
  // DTR and RTS off, the port's settings given back, the port released, the ring emptied, the
  // exit hook cleared. Runs from the exit hook; safe to call again.
  void ComClose();

  enum class WaitOutcome {
    kByte,   // ComDataReady() is true
    kKey,    // a key waits, not taken, and no byte waits
    kBreak,  // the break key was pressed, not yet acted on, and no byte waits
    kGone,   // the device went away (SetWaitWhenGone) and no byte waits; the port is closed
  };
  // Blocks until a byte waits, a key is pressed or the break key comes; received bytes always
  // come first. Signals that arrive meanwhile are acted on (KeyWaits::ActOnSignals). A device
  // that goes away ends the program as ComDataReady() does.
  WaitOutcome WaitForByteOrKey();
  // After kGone: blocks, using no processor time, until the device's path is there again (woken
  // by the folder it is in, platform::DeviceWatch), then opens it as ComOpen does (exclusively,
  // the same settings) and returns true. A path that is there but cannot be opened yet is tried
  // again once a second. False when a key or the break key ends the wait first; signals are
  // acted on as in every wait.
  bool WaitForReturn();

 private:
  struct OpenOutcome {
    enum class Kind { kOpened, kBusy, kCannotOpen, kCannotSetUp };
    Kind kind = Kind::kOpened;
    std::string reason;
  };
  OpenOutcome OpenPort();
  static void CloseOnExit(void* receiver);
  [[noreturn]] void Disconnected();
  void TakeFromPort(bool hang_up_seen);

  common::ConsoleDialogue& console_;
  std::string port_path_;
  std::string disconnect_note_;
  bool wait_when_gone_ = false;
  bool gone_ = false;
  ReceiveRing ring_;
  platform::SerialPort port_;
};

}  // namespace serial
