/*
 * Writes to the console, and after each write a pending break or a pending request to end is acted
 * on. Only WriteText updates the mid-line state, along with EndLine and WriteInteger, which go
 * through it.
 */
#include "common/console_output.h"

#include "common/exit_path.h"
#include "common/integer_answer.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"

namespace common {

void ConsoleOutput::AfterOutput() {
  if (platform::BreakPending()) exit_path_.ActOnBreakNow();
  exit_path_.ActOnTermination();
}

void ConsoleOutput::ClearScreen() {
  // A file or a pipe has no screen: the sequence would only be noise in it.
  if (platform::ConsoleIsTerminal()) platform::ConsoleWrite("\x1b[H\x1b[2J");
  AfterOutput();
}

void ConsoleOutput::WriteText(std::string_view text) {
  // Empty text keeps the old state. Otherwise only a final LF ends the line, so text ending in a
  // lone CR still counts as mid-line.
  if (!text.empty()) mid_line_ = text.back() != '\n';
  platform::ConsoleWrite(text);
  AfterOutput();
}

void ConsoleOutput::WriteInPlace(std::string_view bytes) {
  if (bytes.empty()) return;
  platform::ConsoleWrite(bytes);
  AfterOutput();
}

void ConsoleOutput::EndLine() { WriteText("\r\n"); }

void ConsoleOutput::WriteInteger(std::int64_t value, int width) { WriteText(FormatInteger(value, width).view()); }

}  // namespace common
