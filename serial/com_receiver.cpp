#include "serial/com_receiver.h"

#include "common/console_dialogue.h"
#include "common/platform/serial_port.h"
#include "common/platform/signals.h"
#include "common/platform/wait.h"
#include "serial/ring_feed.h"

namespace ComReceiver {

std::uint16_t ComDivisor = 24;

namespace {

std::string port_path{kDefaultPortPath};
std::string disconnect_note;

// Never destroyed: the port is given back through the exit hook alone, before the console is
// restored and the last line written, and not a second time by whatever runs after exit.
platform::SerialPort& Port() {
  static platform::SerialPort* const port = new platform::SerialPort();
  return *port;
}

[[noreturn]] void Disconnected() {
  ConsoleDialogue::GiveUp("Serial port " + port_path + " was disconnected" + disconnect_note);
}

// The device said it has something (or hung up). A hang-up that leaves nothing to read ends the
// program here; waiting again would only wake at once, again and again.
void TakeFromPort(bool hang_up_seen) {
  const FeedResult fed = FeedRingFromPort(Port());
  if (fed.gone || (hang_up_seen && fed.taken == 0 && !RingDataReady())) Disconnected();
}

}  // namespace

unsigned LineSpeed(std::uint16_t divisor) { return divisor == 0 ? 0 : kUartBaseBaud / divisor; }

void SetPortPath(std::string_view path) { port_path = path; }

const std::string& PortPath() { return port_path; }

void SetDisconnectNote(std::string_view note) { disconnect_note = note; }

void ComOpen() {
  ResetRing();
  platform::SerialPort& port = Port();
  const platform::SerialOpenResult opened = port.Open(port_path);
  if (opened.busy) {
    ConsoleDialogue::GiveUp("Serial port " + port_path + " is in use by another program");
  }
  if (!opened.ok) {
    ConsoleDialogue::GiveUp("Can't open serial port " + port_path + ": " + opened.reason);
  }
  // From here on the saved settings exist, so every end can put them back.
  ConsoleDialogue::SetExitHook(&ComClose);
  const platform::SerialOpenResult set_up = port.Configure(LineSpeed(ComDivisor));
  if (!set_up.ok) {
    ConsoleDialogue::GiveUp("Can't set up serial port " + port_path + ": " + set_up.reason);
  }
}

bool ComDataReady() {
  if (RingDataReady()) return true;
  if (Port().IsOpen()) TakeFromPort(false);
  return RingDataReady();
}

std::uint8_t ComReadByte() { return RingReadByte(); }

void ComClose() {
  // A port that went away cannot have its settings put back; there is nothing more to do then.
  Port().Close();
}

WaitOutcome WaitForByteOrKey() {
  for (;;) {
    if (ComDataReady()) return WaitOutcome::kByte;
    if (platform::BreakPending()) return WaitOutcome::kBreak;
    if (ConsoleDialogue::KeyWaiting()) return WaitOutcome::kKey;
    const platform::WaitResult woke = platform::WaitForInput(ConsoleDialogue::HasKeyboard(), Port().Descriptor(), -1);
    if (woke.signal) ConsoleDialogue::ActOnSignals();
    if (woke.device_gone) TakeFromPort(true);
  }
}

}  // namespace ComReceiver
