// Looking at the console's next byte without taking it: a file is read and its position put
// back, a pipe is peeked (Windows pipes let a reader look without taking).
#include "common/platform/console_line_end.h"
#include "common/platform/terminal.h"
#include "common/platform/windows/interruption_windows.h"
#include "common/platform/windows/win32_windows.h"

namespace platform {

namespace {

constexpr unsigned char kLineFeed = 0x0A;

bool TakeFromFile(HANDLE input) {
  LARGE_INTEGER here{};
  if (!::SetFilePointerEx(input, LARGE_INTEGER{}, &here, FILE_CURRENT)) return false;
  unsigned char next = 0;
  DWORD got = 0;
  if (::ReadFile(input, &next, 1, &got, nullptr) && got == 1 && next == kLineFeed) return true;
  ::SetFilePointerEx(input, here, nullptr, FILE_BEGIN);
  return false;
}

bool TakeFromPipe(HANDLE input) {
  unsigned char next = 0;
  DWORD seen = 0;
  if (!::PeekNamedPipe(input, &next, 1, &seen, nullptr, nullptr) || seen != 1 || next != kLineFeed) return false;
  // The byte is known to be there: this read does not wait.
  DWORD got = 0;
  return windows::CallInterruptibly([&] { return ::ReadFile(input, &next, 1, &got, nullptr); }) && got == 1;
}

}  // namespace

bool ConsoleTakeLineFeedIfNext() {
  // A console is typed on, and its keys are not looked at here.
  if (ConsoleIsTerminal()) return false;
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
  switch (::GetFileType(input)) {
    case FILE_TYPE_DISK: return TakeFromFile(input);
    case FILE_TYPE_PIPE: return TakeFromPipe(input);
    default: return false;
  }
}

}  // namespace platform
