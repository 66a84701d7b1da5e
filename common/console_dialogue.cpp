#include "common/console_dialogue.h"

#include "common/exit_path.h"
#include "common/integer_answer.h"
#include "common/key_decoder.h"
#include "common/line_editor.h"
#include "common/platform/console_line_end.h"
#include "common/platform/files.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"
#include "common/typed_text.h"

namespace ConsoleDialogue {

namespace {

// How long the rest of an escape sequence may take to arrive before a lone Esc is meant.
constexpr int kEscapeSequenceMilliseconds = 50;
constexpr std::uint16_t kNotAWholeNumber = 106;

std::uint16_t pending_error = 0;
// Whether the last text written left the cursor inside a line, so that an end's message can
// start a line of its own.
bool console_mid_line = false;

// The break key is acted on where the keyboard is read and after console output.
void ActOnBreakIfPending() {
  if (platform::BreakPending()) ActOnBreakNow();
}

class KeyboardLines final : public LineSource {
 public:
  void TypeLine(TypedLine& line) override {
    LineEditor editor;
    decoder_.SetLineFeedEndsLine(!platform::ConsoleIsTerminal());
    for (;;) {
      std::optional<Key> key = NextKey(decoder_);
      ActOnBreakIfPending();
      if (!key) continue;
      LineEditor::Echo echo;
      const bool entered = editor.Feed(*key, echo);
      platform::ConsoleWrite(echo.view());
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

 private:
  static std::optional<Key> NextKey(KeyDecoder& decoder) {
    const int byte = platform::ConsoleReadByte();
    if (byte == platform::kConsoleSignal) {
      ActOnSignals();
      return std::nullopt;
    }
    if (byte == platform::kConsoleEnded) GiveUp("The console's input has ended.");
    std::optional<Key> key = decoder.Feed(static_cast<unsigned char>(byte));
    while (!key && decoder.InSequence()) {
      const int more = platform::ConsoleReadByteWithin(kEscapeSequenceMilliseconds);
      key = more < 0 ? decoder.Timeout() : decoder.Feed(static_cast<unsigned char>(more));
      if (more < 0) break;
    }
    return key;
  }

  // Kept from line to line: the LF of a CR LF pair from a file arrives after its line has ended.
  KeyDecoder decoder_{false};
};

KeyboardLines keyboard_lines;
TypedText typed_text(keyboard_lines);

void AfterOutput() {
  ActOnBreakIfPending();
  if (platform::TerminationSignal() != 0) ActOnSignals();
}

// A break or a request to end that interrupted a blocking call ends the program there, unless
// it is already ending.
void ActOnInterruption() {
  if (ExitPathRunning()) return;
  if (const int number = platform::TerminationSignal(); number != 0) RunExitPath(ExitRequest{kExitSignalBase + number});
  if (platform::BreakPending()) ActOnBreakNow();
}

}  // namespace

void OpenConsole() {
  platform::ReserveStandardHandles();
  platform::SetPendingSignalAction(ActOnInterruption);
  platform::InstallSignalHandlers();
  platform::OpenConsole();
}

void ClearScreen() {
  // A file or a pipe has no screen: the sequence would only be noise in it.
  if (platform::ConsoleIsTerminal()) platform::ConsoleWrite("\x1b[H\x1b[2J");
  AfterOutput();
}

void WriteText(std::string_view text) {
  if (!text.empty()) console_mid_line = text.back() != '\n';
  platform::ConsoleWrite(text);
  AfterOutput();
}

bool ConsoleMidLine() { return console_mid_line; }
void NoteConsoleLineEnded() { console_mid_line = false; }

void EndLine() { WriteText("\r\n"); }

void WriteInteger(std::int64_t value, int width) { WriteText(FormatInteger(value, width).view()); }

TypedName ReadName() { return typed_text.ReadName(); }

unsigned char ReadAnswerChar() { return typed_text.ReadAnswerChar(); }

std::int32_t ReadInteger() {
  const std::optional<std::int32_t> value = typed_text.ReadInteger();
  if (!value) {
    SetPendingError(kNotAWholeNumber);
    return 0;
  }
  return *value;
}

std::int32_t AskForInteger(std::string_view prompt) {
  for (;;) {
    WriteText(prompt);
    const std::optional<std::int32_t> value = typed_text.ReadInteger();
    if (value) return *value;
    // Answers from a file or a pipe cannot correct themselves: the classic failure stays.
    if (!platform::ConsoleIsTerminal()) {
      SetPendingError(kNotAWholeNumber);
      return 0;
    }
    WriteText("Please type a whole number.\r\n");
  }
}

bool IsYes(unsigned char answer) { return answer == 'Y' || answer == 'y'; }

bool HasKeyboard() { return platform::ConsoleIsTerminal(); }

bool KeyWaiting() { return platform::BreakPending() || (HasKeyboard() && platform::ConsoleKeyWaiting()); }

void WaitForKey(RedrawProcedure redraw, void* context) {
  while (!KeyWaiting()) {
    const platform::WaitResult woke = platform::WaitForInput(HasKeyboard(), -1, -1);
    if (woke.signal && ActOnSignals() && redraw != nullptr) redraw(context);
  }
}

bool ActOnSignals() {
  if (const int number = platform::TerminationSignal(); number != 0) {
    RunExitPath(ExitRequest{kExitSignalBase + number});
  }
  return platform::HandleStopAndResize();
}

void ActOnBreakNow() {
  AcknowledgeBreak();
  RunExitPath(ExitRequest{kExitBreak});
}

platform::TimeOfDay ReadTimeOfDay() { return platform::ReadClock(); }

void SetPendingError(std::uint16_t code) {
  if (pending_error == 0) pending_error = code;
}

std::uint16_t PendingError() { return pending_error; }

void ClearPendingError() { pending_error = 0; }

void CheckIoResult(std::source_location where) {
  if (pending_error != 0) FailureExit(pending_error, PlaceOf(where));
}

void CantOpenExit(std::string_view name, std::string_view reason) {
  platform::ConsoleWrite("Can't open ");
  platform::ConsoleWrite(name);
  platform::ConsoleWrite("\r\n");
  if (!reason.empty()) {
    platform::ConsoleWrite(reason);
    platform::ConsoleWrite("\r\n");
  }
  RunExitPath(ExitRequest{kExitCouldNotWork});
}

void FailureExit(std::uint16_t number, FailurePlace place) {
  ExitRequest request{number};
  request.failure = true;
  request.number = number;
  request.place = place;
  RunExitPath(request);
}

void EndProgram(int exit_code) { RunExitPath(ExitRequest{exit_code}); }

void GiveUp(std::string_view reason) {
  ExitRequest request{kExitCouldNotWork};
  request.reason = reason;
  RunExitPath(request);
}

}  // namespace ConsoleDialogue
