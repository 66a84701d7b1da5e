/*
 * Receives the block: first the 16-bit count, low byte first, then that many bytes into the
 * buffer. NextByte waits for each byte. Before a key abandons the dump or the break key ends the
 * program, it erases any progress text. While bytes are awaited, progress is shown in place on a
 * terminal.
 */
#include "dumplog/dump_transfer.h"

#include <string>

#include "common/console_dialogue.h"
#include "common/platform/clock.h"
#include "common/platform/terminal.h"
#include "dumplog/receive_progress.h"
#include "serial/com_receiver.h"

namespace dumplog {

namespace {

using WaitOutcome = serial::ComReceiver::WaitOutcome;

std::uint8_t NextByte(common::ConsoleDialogue& console, serial::ComReceiver& receiver,
                      const ReceiveProgress& progress) {
  while (!receiver.ComDataReady()) {
    switch (receiver.WaitForByteOrKey()) {
      case WaitOutcome::kByte:
      case WaitOutcome::kGone:  // never: a device that goes away ends dumplog (no SetWaitWhenGone)
        break;
      case WaitOutcome::kKey:
        console.output.WriteInPlace(progress.Erase());
        console.exit_path.GiveUp("Dump abandoned");
      case WaitOutcome::kBreak:
        console.output.WriteInPlace(progress.Erase());
        console.exit_path.ActOnBreakNow();
    }
  }
  return receiver.ComReadByte();
}

void ShowProgress(common::ConsoleOutput& output, ReceiveProgress& progress, std::uint32_t received,
                  std::uint32_t expected) {
  if (!platform::ConsoleIsTerminal()) return;
  output.WriteInPlace(progress.Update(platform::MonotonicMilliseconds(), received, expected));
}

}  // namespace

std::uint16_t ReceiveDump(common::ConsoleDialogue& console, serial::ComReceiver& receiver, DumpBuffer& buffer) {
  ReceiveProgress progress;
  const std::uint8_t low = NextByte(console, receiver, progress);
  const std::uint8_t high = NextByte(console, receiver, progress);
  // Low 0x10 and high 0x02 give 0x0210: 528 bytes, or 132 records.
  const std::uint16_t count = static_cast<std::uint16_t>(high << 8 | low);
  if (count > 0) {
    receiver.SetDisconnectNote(": the dump of " + std::to_string(count) +
                               " bytes was cut short, and nothing of it was written");
  }
  for (std::uint32_t position = 0; position < count; ++position) {
    // Progress is updated only when the next byte has not yet arrived, so a steady stream skips
    // the console writes.
    if (!receiver.ComDataReady()) ShowProgress(console.output, progress, position, count);
    buffer[position] = NextByte(console, receiver, progress);
  }
  // Takes the progress line off before the records are shown.
  console.output.WriteInPlace(progress.Erase());
  return count;
}

}  // namespace dumplog
