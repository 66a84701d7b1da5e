// The console on Windows. Its input and output modes found at start are saved once and put back
// on every end. Keys are taken one console event at a time, and only when asked for, so that
// type-ahead stays in the console's queue, where the key test and whatever runs after the program
// can still see it. Output goes through the console's own escape-sequence handling (the same
// sequences a terminal takes), as UTF-16 so that any character shows whatever the code page.
#include <algorithm>
#include <array>

#include "common/platform/screen_modes.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"
#include "common/platform/windows/console_key_text_windows.h"
#include "common/platform/windows/console_state_windows.h"
#include "common/platform/windows/interruption_windows.h"
#include "common/platform/windows/signal_state_windows.h"
#include "common/platform/windows/win32_windows.h"

namespace platform {

namespace {

// Until the console is opened, standard input and output, as bytes.
HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
bool opened = false;
bool is_terminal = false;      // a console to read keys from
bool output_is_console = false;
bool input_mode_saved = false;
bool output_mode_saved = false;
DWORD saved_input_mode = 0;
DWORD saved_output_mode = 0;

std::array<char, 256> pushed_back{};
std::size_t pushed_first = 0;
std::size_t pushed_end = 0;

// The bytes of the last key event taken, handed out one at a time.
windows::ConsoleKeyText key_text;
windows::TypedBytes typed{};
std::size_t typed_next = 0;

// The end of a character that did not fit into the last write, for the next one.
std::array<char, 4> unfinished{};
std::size_t unfinished_length = 0;

constexpr int kNothingTyped = -3;

bool Valid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// Raw keys, except that Ctrl-C (and Ctrl-Break) still reach the control handler as the break key.
// Window events are asked for, for the resize; the mouse is not.
void EnterRawKeys() {
  if (input_mode_saved) {
    DWORD mode = saved_input_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                                                       ENABLE_VIRTUAL_TERMINAL_INPUT);
    mode |= ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
    ::SetConsoleMode(input, mode);
  }
  if (output_mode_saved) {
    // The programs end their lines with CR LF themselves, as on a terminal in raw mode.
    const DWORD mode = saved_output_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    if (!::SetConsoleMode(output, mode | DISABLE_NEWLINE_AUTO_RETURN)) ::SetConsoleMode(output, mode);
  }
}

bool PutBackModes() {
  bool restored = true;
  if (input_mode_saved) restored = ::SetConsoleMode(input, saved_input_mode) && restored;
  if (output_mode_saved) restored = ::SetConsoleMode(output, saved_output_mode) && restored;
  return restored;
}

// How much of the text ends on a whole character; the rest waits for the next write.
std::size_t WholeCharacters(const char* text, std::size_t size) {
  std::size_t start = size;
  // Back to the first byte of the last character (at most 3 continuation bytes before it).
  while (start > 0 && size - start < 4 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return size;
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  std::size_t length = 1;
  if ((lead & 0xE0) == 0xC0) length = 2;
  else if ((lead & 0xF0) == 0xE0) length = 3;
  else if ((lead & 0xF8) == 0xF0) length = 4;
  return size - (start - 1) >= length ? size : start - 1;
}

bool WriteWide(const char* text, std::size_t size) {
  std::array<wchar_t, 512> wide;
  const int count = ::MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(size), wide.data(),
                                          static_cast<int>(wide.size()));
  int done = 0;
  while (done < count) {
    DWORD written = 0;
    if (!windows::CallInterruptibly([&] {
          return ::WriteConsoleW(output, wide.data() + done, static_cast<DWORD>(count - done), &written, nullptr);
        }) ||
        written == 0) {
      return false;
    }
    done += static_cast<int>(written);
  }
  return true;
}

void WriteConsoleText(const char* text, std::size_t size) {
  std::array<char, 512> chunk;
  std::size_t done = 0;
  for (;;) {
    std::size_t length = 0;
    for (; length < unfinished_length; ++length) chunk[length] = unfinished[length];
    unfinished_length = 0;
    const std::size_t taken = std::min(size - done, chunk.size() - length);
    for (std::size_t i = 0; i < taken; ++i) chunk[length++] = text[done + i];
    done += taken;
    // The start of a character cut off by the chunk or by the end of the text waits for the rest.
    const std::size_t whole = WholeCharacters(chunk.data(), length);
    for (std::size_t i = whole; i < length; ++i) unfinished[unfinished_length++] = chunk[i];
    if (whole > 0 && !WriteWide(chunk.data(), whole)) {
      unfinished_length = 0;
      return;  // the console has gone away: nothing can be shown any more
    }
    if (done == size) return;
  }
}

void WriteToConsole(const char* text, std::size_t size) {
  if (!Valid(output)) return;
  // Output to a file or a pipe that has gone away, or that nobody takes, is dropped.
  if (output_is_console) WriteConsoleText(text, size);
  else windows::WriteAll(output, text, size);
}

windows::ConsoleKeyEvent EventOf(const KEY_EVENT_RECORD& key) {
  windows::ConsoleKeyEvent event;
  event.key_down = key.bKeyDown != FALSE;
  event.virtual_key = key.wVirtualKeyCode;
  event.character = static_cast<char16_t>(key.uChar.UnicodeChar);
  event.repeat_count = key.wRepeatCount;
  return event;
}

int TakePushedBack() {
  if (pushed_first == pushed_end) return -1;
  const int byte = static_cast<unsigned char>(pushed_back[pushed_first++]);
  if (pushed_first == pushed_end) pushed_first = pushed_end = 0;
  return byte;
}

bool TypedWaiting() { return typed.length > 0 && typed.times > 0; }

int TakeTyped() {
  if (!TypedWaiting()) return -1;
  const int byte = typed.bytes[typed_next++];
  if (typed_next == typed.length) {
    typed_next = 0;
    if (--typed.times == 0) typed.length = 0;
  }
  return byte;
}

// The next byte typed on the console, taking events until one types something; kNothingTyped
// when the queue holds nothing that types (the wait before said there was something).
int TakeKeyByte() {
  INPUT_RECORD record;
  DWORD got = 0;
  while (::PeekConsoleInputW(input, &record, 1, &got) && got == 1) {
    if (!::ReadConsoleInputW(input, &record, 1, &got) || got != 1) return kConsoleEnded;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) windows::NoteResize();
    if (record.EventType != KEY_EVENT) continue;
    typed = key_text.Translate(EventOf(record.Event.KeyEvent));
    typed_next = 0;
    if (TypedWaiting()) return TakeTyped();
  }
  return kNothingTyped;
}

// One byte of answers from a file or a pipe (no console): the read blocks, and a break or a
// request to end cuts it short.
int ReadAnswerByte() {
  unsigned char byte = 0;
  DWORD got = 0;
  if (!windows::CallInterruptibly([&] { return ::ReadFile(input, &byte, 1, &got, nullptr); }) || got == 0) {
    return kConsoleEnded;  // the end of the file, a closed pipe, or the input failed
  }
  return byte;
}

// Whether answers from a file or a pipe have a byte now, without taking it.
bool AnswerByteReady() {
  if (!Valid(input)) return false;
  switch (::GetFileType(input)) {
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      // A pipe whose writer has gone is "ready": the read says that it has ended.
      if (!::PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) return true;
      return available > 0;
    }
    case FILE_TYPE_DISK:
    case FILE_TYPE_CHAR:
      return true;  // a file or a device never makes a reader wait for long
    default:
      return false;
  }
}

}  // namespace

namespace windows {

HANDLE ConsoleInputWaitHandle() { return is_terminal ? input : nullptr; }

bool DropEventsThatTypeNothing() {
  if (!is_terminal) return false;
  INPUT_RECORD record;
  DWORD got = 0;
  for (;;) {
    if (!::PeekConsoleInputW(input, &record, 1, &got) || got == 0) return false;
    if (record.EventType == KEY_EVENT && TypesText(EventOf(record.Event.KeyEvent))) return true;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) NoteResize();
    if (!::ReadConsoleInputW(input, &record, 1, &got)) return false;
  }
}

void EmergencyRestoreConsole() {
  if (!opened) return;
  screen_modes::WriteUndo(WriteToConsole);
  PutBackModes();
}

}  // namespace windows

void OpenConsole() {
  if (opened) return;
  // The console whatever standard input and output are, as a terminal is reached through /dev/tty.
  HANDLE console_in = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE console_out = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (Valid(console_in) && Valid(console_out) && ::GetConsoleMode(console_in, &mode)) {
    input = console_in;
    output = console_out;
    is_terminal = true;
    saved_input_mode = mode;
    input_mode_saved = true;
    output_mode_saved = ::GetConsoleMode(output, &saved_output_mode) != FALSE;
    output_is_console = output_mode_saved;
  } else {
    if (Valid(console_in)) ::CloseHandle(console_in);
    if (Valid(console_out)) ::CloseHandle(console_out);
    // No console: prompts and messages go to standard error, so that standard output carries
    // the reading data alone.
    input = ::GetStdHandle(STD_INPUT_HANDLE);
    output = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD output_mode = 0;
    output_is_console = Valid(output) && ::GetConsoleMode(output, &output_mode);
  }
  opened = true;
  EnterRawKeys();
}

void ConsoleWrite(std::string_view text) { WriteToConsole(text.data(), text.size()); }

int ConsoleReadByte() {
  if (const int pushed = TakePushedBack(); pushed >= 0) return pushed;
  if (const int byte = TakeTyped(); byte >= 0) return byte;
  if (!is_terminal) return ReadAnswerByte();
  for (;;) {
    const WaitResult ready = WaitForInput(true, -1, -1);
    if (ready.signal) return kConsoleSignal;
    if (!ready.key) continue;
    const int byte = TakeKeyByte();
    if (byte != kNothingTyped) return byte;
  }
}

int ConsoleReadByteWithin(int milliseconds) {
  if (const int pushed = TakePushedBack(); pushed >= 0) return pushed;
  if (const int byte = TakeTyped(); byte >= 0) return byte;
  if (!is_terminal) {
    if (!AnswerByteReady()) return -1;
    const int byte = ReadAnswerByte();
    return byte >= 0 ? byte : -1;
  }
  const WaitResult ready = WaitForInput(true, -1, milliseconds);
  if (!ready.key) return -1;
  const int byte = TakeKeyByte();
  return byte >= 0 ? byte : -1;
}

void ConsolePushBack(std::string_view text) {
  for (char c : text) {
    if (pushed_end == pushed_back.size()) break;
    pushed_back[pushed_end++] = c;
  }
}

bool ConsoleKeyWaiting() {
  if (pushed_first != pushed_end || TypedWaiting()) return true;
  if (is_terminal) return windows::DropEventsThatTypeNothing();
  return AnswerByteReady();
}

void ConsoleDiscardInput() {
  pushed_first = pushed_end = 0;
  typed = {};
  typed_next = 0;
  if (is_terminal) ::FlushConsoleInputBuffer(input);
}

bool ConsoleIsTerminal() { return is_terminal; }

ConsoleSize ConsoleGetSize() {
  ConsoleSize size;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output_is_console && ::GetConsoleScreenBufferInfo(output, &info)) {
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (columns > 0 && rows > 0) {
      size.columns = columns;
      size.rows = rows;
    }
  }
  return size;
}

void RestoreConsole() {
  if (!opened) return;
  ConsoleUseAlternateScreen(false);
  ConsoleShowCursor(true);
  if (!PutBackModes()) {
    static constexpr char kWarning[] = "warning: the console's modes could not be restored\r\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), kWarning, sizeof kWarning - 1, &written, nullptr);
  }
}

void ResumeConsole() {
  if (!opened) return;
  EnterRawKeys();
  screen_modes::WriteRedo();
}

// The Windows layer waits on the console's handle itself (ConsoleInputWaitHandle); there is no
// descriptor to give out.
int ConsoleInputDescriptor() { return -1; }

}  // namespace platform
