#include "serial/com_receiver.h"

#include "common/console_dialogue.h"
#include "common/platform/signals.h"
#include "common/platform/wait.h"
#include "serial/ring_feed.h"

namespace serial {

unsigned LineSpeed(std::uint16_t divisor) { return divisor == 0 ? 0 : kUartBaseBaud / divisor; }

ComReceiver::ComReceiver(common::ConsoleDialogue& console, std::string_view port_path)
    : console_(console), port_path_(port_path) {}

void ComReceiver::CloseOnExit(void* receiver) { static_cast<ComReceiver*>(receiver)->ComClose(); }

void ComReceiver::Disconnected() {
  console_.exit_path.GiveUp("Serial port " + port_path_ + " was disconnected" + disconnect_note_);
}

// The device said it has something (or hung up). A hang-up that leaves nothing to read ends the
// program here; waiting again would only wake at once, again and again.
void ComReceiver::TakeFromPort(bool hang_up_seen) {
  const FeedResult fed = FeedRingFromPort(port_, ring_);
  if (fed.gone || (hang_up_seen && fed.taken == 0 && !ring_.RingDataReady())) Disconnected();
}

void ComReceiver::ComOpen() {
  ring_.ResetRing();
  const platform::SerialOpenResult opened = port_.Open(port_path_);
  if (opened.busy) {
    console_.exit_path.GiveUp("Serial port " + port_path_ + " is in use by another program");
  }
  if (!opened.ok) {
    console_.exit_path.GiveUp("Can't open serial port " + port_path_ + ": " + opened.reason);
  }
  // From here on the saved settings exist, so every end can put them back.
  console_.exit_path.SetExitHook(&CloseOnExit, this);
  const platform::SerialOpenResult set_up = port_.Configure(LineSpeed(ComDivisor));
  if (!set_up.ok) {
    console_.exit_path.GiveUp("Can't set up serial port " + port_path_ + ": " + set_up.reason);
  }
}

bool ComReceiver::ComDataReady() {
  if (ring_.RingDataReady()) return true;
  if (port_.IsOpen()) TakeFromPort(false);
  return ring_.RingDataReady();
}

void ComReceiver::ComClose() {
  // A port that went away cannot have its settings put back; there is nothing more to do then.
  port_.Close();
  ring_.ResetRing();
  console_.exit_path.SetExitHook(nullptr, nullptr);
}

ComReceiver::WaitOutcome ComReceiver::WaitForByteOrKey() {
  for (;;) {
    if (ComDataReady()) return WaitOutcome::kByte;
    if (platform::BreakPending()) return WaitOutcome::kBreak;
    if (console_.keys.KeyWaiting()) return WaitOutcome::kKey;
    const platform::WaitResult woke = platform::WaitForInput(console_.keys.HasKeyboard(), port_.Descriptor(), -1);
    if (woke.signal) console_.keys.ActOnSignals();
    if (woke.device_gone) TakeFromPort(true);
  }
}

}  // namespace serial
