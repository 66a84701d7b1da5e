#include "common/console_answers.h"

#include "common/console_output.h"
#include "common/exit_path.h"
#include "common/key_waits.h"
#include "common/line_editor.h"
#include "common/pending_error.h"
#include "common/platform/signals.h"
#include "common/platform/console_line_end.h"
#include "common/platform/terminal.h"

namespace common {

namespace {

// How long the rest of an escape sequence may take to arrive before a lone Esc is meant.
constexpr int kEscapeSequenceMilliseconds = 50;
constexpr std::uint16_t kNotAWholeNumber = 106;

}  // namespace

void ConsoleAnswers::KeyboardLines::TypeLine(TypedLine& line) {
  LineEditor editor;
  decoder_.SetLineFeedEndsLine(!platform::ConsoleIsTerminal());
  for (;;) {
    std::optional<Key> key = NextKey();
    // The break key is acted on where the keyboard is read.
    if (platform::BreakPending()) exit_path_.ActOnBreakNow();
    if (!key) continue;
    LineEditor::Echo echo;
    const bool entered = editor.Feed(*key, echo);
    output_.WriteInPlace(echo.view());
    if (entered) {
      const std::string_view typed = editor.line();
      for (char c : typed) line.bytes[line.length++] = c;
      line.bytes[line.length++] = '\r';
      line.bytes[line.length++] = '\n';
      // Without a terminal the answer ends exactly at its line end: the LF of a CR LF pair is
      // taken with it, so that data on the same standard input starts intact.
      if (!platform::ConsoleIsTerminal() && key->byte == '\r' && platform::ConsoleTakeLineFeedIfNext()) {
        decoder_.LineFeedTaken();
      }
      return;
    }
  }
}

std::optional<Key> ConsoleAnswers::KeyboardLines::NextKey() {
  const int byte = platform::ConsoleReadByte();
  if (byte == platform::kConsoleSignal) {
    keys_.ActOnSignals();
    return std::nullopt;
  }
  if (byte == platform::kConsoleEnded) exit_path_.GiveUp("The console's input has ended.");
  std::optional<Key> key = decoder_.Feed(static_cast<unsigned char>(byte));
  while (!key && decoder_.InSequence()) {
    const int more = platform::ConsoleReadByteWithin(kEscapeSequenceMilliseconds);
    key = more < 0 ? decoder_.Timeout() : decoder_.Feed(static_cast<unsigned char>(more));
    if (more < 0) break;
  }
  return key;
}

TypedName ConsoleAnswers::ReadName() { return typed_text_.ReadName(); }

unsigned char ConsoleAnswers::ReadAnswerChar() { return typed_text_.ReadAnswerChar(); }

std::int32_t ConsoleAnswers::ReadInteger() {
  const std::optional<std::int32_t> value = typed_text_.ReadInteger();
  if (!value) {
    errors_.SetPendingError(kNotAWholeNumber);
    return 0;
  }
  return *value;
}

std::int32_t ConsoleAnswers::AskForInteger(std::string_view prompt) {
  for (;;) {
    output_.WriteText(prompt);
    const std::optional<std::int32_t> value = typed_text_.ReadInteger();
    if (value) return *value;
    // Answers from a file or a pipe cannot correct themselves: the classic failure stays.
    if (!platform::ConsoleIsTerminal()) {
      errors_.SetPendingError(kNotAWholeNumber);
      return 0;
    }
    output_.WriteText("Please type a whole number.\r\n");
  }
}

}  // namespace common
