// Keys given back to the console's own input queue as key events, one press and release for each
// character, so that whatever reads the console after the program gets them as typed.
#include <vector>

#include "common/platform/terminal.h"
#include "common/platform/windows/console_state_windows.h"
#include "common/platform/windows/text_windows.h"

namespace platform {

namespace {

INPUT_RECORD KeyRecord(wchar_t character, bool down) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  return record;
}

}  // namespace

void ConsoleReturnTyped(std::string_view typed) {
  if (typed.empty()) return;
  HANDLE input = windows::ConsoleInputWaitHandle();
  std::vector<INPUT_RECORD> records;
  for (wchar_t character : windows::WideFromUtf8(typed)) {
    records.push_back(KeyRecord(character, true));
    records.push_back(KeyRecord(character, false));
  }
  // All of it in one call, so that the console takes all or nothing.
  DWORD written = 0;
  if (input != nullptr && ::WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written) &&
      written == records.size()) {
    return;
  }
  // What the console did not take still belongs to the user: the program's own reads get it.
  ConsolePushBack(typed);
}

}  // namespace platform
