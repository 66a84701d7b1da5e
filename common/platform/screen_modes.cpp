// The alternate screen and the cursor, switched by the same sequences on every system whose
// console takes them (a POSIX terminal, a Windows console with virtual terminal output).
#include "common/platform/screen_modes.h"

#include "common/platform/terminal.h"

namespace platform {

namespace {

bool alternate_screen = false;
bool cursor_hidden = false;

constexpr char kEnterAlternate[] = "\x1b[?1049h";
constexpr char kLeaveAlternate[] = "\x1b[?1049l";
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";

}  // namespace

void ConsoleUseAlternateScreen(bool on) {
  if (on == alternate_screen) return;
  ConsoleWrite(on ? kEnterAlternate : kLeaveAlternate);
  alternate_screen = on;
}

void ConsoleShowCursor(bool visible) {
  if (visible != cursor_hidden) return;
  ConsoleWrite(visible ? kShowCursor : kHideCursor);
  cursor_hidden = !visible;
}

namespace screen_modes {

void WriteUndo(RawWrite write) {
  if (alternate_screen) write(kLeaveAlternate, sizeof kLeaveAlternate - 1);
  if (cursor_hidden) write(kShowCursor, sizeof kShowCursor - 1);
}

void WriteRedo() {
  if (alternate_screen) ConsoleWrite(kEnterAlternate);
  if (cursor_hidden) ConsoleWrite(kHideCursor);
}

}  // namespace screen_modes

}  // namespace platform
