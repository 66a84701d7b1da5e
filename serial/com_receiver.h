// The datalogger's receiver: the serial port and the receive ring behind it.
//
// ComOpen() takes the port and places ComClose() in the exit hook, so every end of the program
// after it gives the port back. The program then takes bytes one at a time: ComDataReady() says
// whether one waits, ComReadByte() takes it. A wait for bytes blocks (WaitForByteOrKey);
// while it waits, the bytes the device receives are moved into the ring as
// they come, never more than the ring has room for, so none is lost however slowly the program
// reads.
//
// The port is opened by path; the default is the host's second serial port.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "serial/receive_ring.h"

namespace ComReceiver {

inline constexpr std::string_view kDefaultPortPath = "/dev/ttyS1";

// The UART's 1.8432 MHz clock divided by 16: the line runs at this many baud over ComDivisor.
inline constexpr unsigned kUartBaseBaud = 115200;
// 24, for 4800 baud. Kept as the divisor the datalogger's line was always set up with; the host
// device is given the speed that it stands for (LineSpeed).
extern std::uint16_t ComDivisor;
// The speed that a divisor stands for; 0 for a divisor of 0.
unsigned LineSpeed(std::uint16_t divisor);

// Chooses the device; call before ComOpen.
void SetPortPath(std::string_view path);
const std::string& PortPath();
// Added to the line that reports a pulled cable, to say what was lost with it.
void SetDisconnectNote(std::string_view note);

// Empties the ring, opens the port, sets the exit hook to ComClose, and sets the line to
// LineSpeed(ComDivisor), 8 data bits, no parity, 1 stop bit, DTR and RTS on. A port that cannot
// be opened or set up ends the program with one line naming the port and the reason (exit 1).
void ComOpen();
// True when a received byte waits. When the ring is empty, takes what the device has first,
// without waiting. A device found gone ends the program ("Serial port ... was disconnected");
// every byte received before that has been handed out.
bool ComDataReady();
// The next received byte; only after ComDataReady() said true.
std::uint8_t ComReadByte();
// DTR and RTS off, the port's settings given back, the port released. Runs from the exit hook.
void ComClose();

enum class WaitOutcome {
  kByte,   // ComDataReady() is true
  kKey,    // a key waits, not taken, and no byte waits
  kBreak,  // the break key was pressed, not yet acted on, and no byte waits
};

// Blocks until a byte waits, a key is pressed or the break key comes; received bytes always come
// first. Signals that arrive meanwhile are acted on (ConsoleDialogue::ActOnSignals). A device
// that goes away ends the program as ComDataReady() does.
WaitOutcome WaitForByteOrKey();

}  // namespace ComReceiver
