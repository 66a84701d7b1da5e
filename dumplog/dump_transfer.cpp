#include "dumplog/dump_transfer.h"

#include <string>

#include "common/console_dialogue.h"
#include "common/platform/clock.h"
#include "common/platform/terminal.h"
#include "dumplog/receive_progress.h"
#include "serial/com_receiver.h"

namespace dumplog {

namespace {

ReceiveProgress progress;

std::uint8_t NextByte() {
  while (!ComReceiver::ComDataReady()) {
    switch (ComReceiver::WaitForByteOrKey()) {
      case ComReceiver::WaitOutcome::kByte:
        break;
      case ComReceiver::WaitOutcome::kKey:
        platform::ConsoleWrite(progress.Erase());
        ConsoleDialogue::GiveUp("Dump abandoned");
      case ComReceiver::WaitOutcome::kBreak:
        platform::ConsoleWrite(progress.Erase());
        ConsoleDialogue::ActOnBreakNow();
    }
  }
  return ComReceiver::ComReadByte();
}

void ShowProgress(std::uint32_t received, std::uint32_t expected) {
  if (!platform::ConsoleIsTerminal()) return;
  const std::string_view text = progress.Update(platform::MonotonicMilliseconds(), received, expected);
  if (!text.empty()) platform::ConsoleWrite(text);
}

}  // namespace

std::uint16_t ReceiveDump(DumpBuffer& buffer) {
  const std::uint8_t low = NextByte();
  const std::uint8_t high = NextByte();
  const std::uint16_t count = static_cast<std::uint16_t>(high << 8 | low);
  if (count > 0) {
    ComReceiver::SetDisconnectNote(": the dump of " + std::to_string(count) +
                                   " bytes was cut short, and nothing of it was written");
  }
  for (std::uint32_t position = 0; position < count; ++position) {
    if (!ComReceiver::ComDataReady()) ShowProgress(position, count);
    buffer[position] = NextByte();
  }
  platform::ConsoleWrite(progress.Erase());
  return count;
}

}  // namespace dumplog
