#include "serial/com_receiver.h"

#include "common/console_dialogue.h"
#include "common/platform/device_watch.h"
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
  if (!fed.gone && !(hang_up_seen && fed.taken == 0 && !ring_.RingDataReady())) return;
  if (!wait_when_gone_) Disconnected();
  // The bytes taken before stay in the ring, to be handed out first.
  port_.Close();
  console_.exit_path.SetExitHook(nullptr, nullptr);
  gone_ = true;
}

ComReceiver::OpenOutcome ComReceiver::OpenPort() {
  ring_.ResetRing();
  gone_ = false;
  const platform::SerialOpenResult opened = port_.Open(port_path_);
  if (opened.busy) return {OpenOutcome::Kind::kBusy, {}};
  if (!opened.ok) return {OpenOutcome::Kind::kCannotOpen, opened.reason};
  // From here on the saved settings exist, so every end can put them back.
  console_.exit_path.SetExitHook(&CloseOnExit, this);
  const platform::SerialOpenResult set_up = port_.Configure(LineSpeed(ComDivisor));
  if (!set_up.ok) return {OpenOutcome::Kind::kCannotSetUp, set_up.reason};
  return {};
}

void ComReceiver::ComOpen() {
  const OpenOutcome opened = OpenPort();
  switch (opened.kind) {
    case OpenOutcome::Kind::kOpened:
      return;
    case OpenOutcome::Kind::kBusy:
      console_.exit_path.GiveUp("Serial port " + port_path_ + " is in use by another program");
    case OpenOutcome::Kind::kCannotOpen:
      console_.exit_path.GiveUp("Can't open serial port " + port_path_ + ": " + opened.reason);
    case OpenOutcome::Kind::kCannotSetUp:
      console_.exit_path.GiveUp("Can't set up serial port " + port_path_ + ": " + opened.reason);
  }
}

bool ComReceiver::WaitForReturn() {
  constexpr int kLookAgainMilliseconds = 1000;
  platform::DeviceWatch watch(port_path_);
  for (;;) {
    if (platform::BreakPending() || console_.keys.KeyWaiting()) return false;
    // Watched before the look, so that a path that comes back in between still wakes the wait.
    const bool watching = watch.Arm();
    int wait_ms = watching ? -1 : kLookAgainMilliseconds;
    if (watch.PathPresent()) {
      if (OpenPort().kind == OpenOutcome::Kind::kOpened) return true;
      // There, but not to be had yet (its permissions not yet set, another program holding it).
      ComClose();
      gone_ = true;
      wait_ms = kLookAgainMilliseconds;
    }
    const platform::WaitResult woke = platform::WaitForInput(console_.keys.HasKeyboard(), watch.Descriptor(), wait_ms);
    if (woke.signal) console_.keys.ActOnSignals();
    watch.TakeEvents();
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
    if (gone_) return WaitOutcome::kGone;
    if (platform::BreakPending()) return WaitOutcome::kBreak;
    if (console_.keys.KeyWaiting()) return WaitOutcome::kKey;
    const platform::WaitResult woke = platform::WaitForInput(console_.keys.HasKeyboard(), port_.Descriptor(), -1);
    if (woke.signal) console_.keys.ActOnSignals();
    if (woke.device_gone) TakeFromPort(true);
  }
}

}  // namespace serial
