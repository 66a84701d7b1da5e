// The console on a POSIX terminal. The settings found at start are saved once and put back on
// every end; input is read one byte at a time so that type-ahead stays in the terminal's queue,
// where the key test and whatever runs after the program can still see it.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "common/platform/posix/console_state_posix.h"
#include "common/platform/posix/interruption_posix.h"
#include "common/platform/screen_modes.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"

namespace platform {

namespace {

int input_descriptor = STDIN_FILENO;
int output_descriptor = STDOUT_FILENO;
bool opened = false;
bool is_terminal = false;
bool settings_saved = false;
termios saved_settings{};

std::array<char, 256> pushed_back{};
std::size_t pushed_first = 0;
std::size_t pushed_end = 0;


bool SetSettings(const termios& settings) {
  // In the background the system stops the program here until it is in the foreground again.
  return posix::RetryOnInterrupt([&] { return ::tcsetattr(input_descriptor, TCSANOW, &settings); }) == 0;
}

// Raw keys, except that the break key still raises its signal. Ctrl-Z and Ctrl-\ become
// ordinary control keys, which the line input ignores.
void EnterRawKeys() {
  if (!settings_saved) return;
  termios raw = saved_settings;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG | NOFLSH;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  SetSettings(raw);
}

void PutBackSettings() {
  if (settings_saved && !SetSettings(saved_settings)) {
    static constexpr char kWarning[] = "warning: the terminal's settings could not be restored (try 'stty sane')\n";
    posix::WriteAll(STDERR_FILENO, kWarning, sizeof kWarning - 1, false);
  }
}

}  // namespace

namespace posix {

namespace {

// Safe in a fatal signal's handler: write calls and nothing else (no waits, no acting on other
// signals, which would start the exit path from inside the handler).
void WriteRawToConsole(const char* text, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(output_descriptor, text + done, size - done);
    if (put > 0) done += static_cast<std::size_t>(put);
    else if (put < 0 && errno == EINTR) continue;
    else return;
  }
}

}  // namespace

void EmergencyRestoreConsole() {
  if (!opened) return;
  screen_modes::WriteUndo(WriteRawToConsole);
  if (settings_saved) ::tcsetattr(input_descriptor, TCSANOW, &saved_settings);
}

void SuspendConsole() {
  if (!opened) return;
  screen_modes::WriteUndo(WriteRawToConsole);
  PutBackSettings();
}

}  // namespace posix

void OpenConsole() {
  if (opened) return;
  // Not blocking: every wait for the terminal happens in the one wait, where signals are seen.
  int descriptor = posix::RetryOnInterrupt([] { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK); });
  if (descriptor >= 0 && descriptor <= STDERR_FILENO) {
    // A standard descriptor was closed: keep it closed, so that writes meant for it fail there
    // instead of landing on the terminal.
    const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(descriptor);
    descriptor = moved;
  }
  if (descriptor >= 0) {
    input_descriptor = output_descriptor = descriptor;
  } else {
    // No terminal: prompts and messages go to standard error, so that standard output carries
    // the reading data alone.
    input_descriptor = STDIN_FILENO;
    output_descriptor = STDERR_FILENO;
  }
  is_terminal = ::isatty(input_descriptor) == 1;
  if (is_terminal && ::tcgetattr(input_descriptor, &saved_settings) == 0) settings_saved = true;
  opened = true;
  EnterRawKeys();
}

// A terminal that does not take output (held with Ctrl-S, or nobody reading it) is waited for
// where a signal can end the wait, and given up when the program is ending; a console that has
// gone away shows nothing any more.
void ConsoleWrite(std::string_view text) { posix::WriteAll(output_descriptor, text.data(), text.size(), false); }

namespace {

int TakePushedBack() {
  if (pushed_first == pushed_end) return -1;
  const int byte = static_cast<unsigned char>(pushed_back[pushed_first++]);
  if (pushed_first == pushed_end) pushed_first = pushed_end = 0;
  return byte;
}

// One byte from the console; the wait before it has already said that input is there.
int TakeByte() {
  for (;;) {
    unsigned char byte = 0;
    const ssize_t got = ::read(input_descriptor, &byte, 1);
    if (got == 1) return byte;
    if (got == 0) return kConsoleEnded;
    if (errno == EINTR) return kConsoleSignal;
    if (errno == EAGAIN) return -3;
    return kConsoleEnded;  // EIO: the terminal was hung up
  }
}

}  // namespace

int ConsoleReadByte() {
  const int pushed = TakePushedBack();
  if (pushed >= 0) return pushed;
  for (;;) {
    const WaitResult ready = WaitForInput(true, -1, -1);
    if (ready.signal) return kConsoleSignal;
    if (!ready.key) continue;
    const int byte = TakeByte();
    if (byte != -3) return byte;
  }
}

int ConsoleReadByteWithin(int milliseconds) {
  const int pushed = TakePushedBack();
  if (pushed >= 0) return pushed;
  const WaitResult ready = WaitForInput(true, -1, milliseconds);
  if (!ready.key) return -1;
  const int byte = TakeByte();
  return byte >= 0 ? byte : -1;
}

void ConsolePushBack(std::string_view typed) {
  for (char c : typed) {
    if (pushed_end == pushed_back.size()) break;
    pushed_back[pushed_end++] = c;
  }
}

bool ConsoleKeyWaiting() {
  if (pushed_first != pushed_end) return true;
  pollfd probe{input_descriptor, POLLIN, 0};
  if (::poll(&probe, 1, 0) <= 0) return false;
  return (probe.revents & (POLLIN | POLLHUP)) != 0;
}

void ConsoleDiscardInput() {
  pushed_first = pushed_end = 0;
  if (is_terminal) ::tcflush(input_descriptor, TCIFLUSH);
}

bool ConsoleIsTerminal() { return is_terminal; }

ConsoleSize ConsoleGetSize() {
  ConsoleSize size;
  winsize window{};
  if (::ioctl(output_descriptor, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
    size.columns = window.ws_col;
    size.rows = window.ws_row;
    size.pixel_width = window.ws_xpixel;
    size.pixel_height = window.ws_ypixel;
  }
  return size;
}

void RestoreConsole() {
  if (!opened) return;
  ConsoleUseAlternateScreen(false);
  ConsoleShowCursor(true);
  PutBackSettings();
}

void ResumeConsole() {
  if (!opened) return;
  EnterRawKeys();
  screen_modes::WriteRedo();
}

int ConsoleInputDescriptor() { return input_descriptor; }

}  // namespace platform
