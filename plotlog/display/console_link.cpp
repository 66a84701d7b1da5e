#include "plotlog/display/console_link.h"

#include <sys/ioctl.h>

#include "common/platform/terminal.h"

namespace plotlog {

void ConsoleLink::Write(std::string_view bytes) { platform::ConsoleWrite(bytes); }

int ConsoleLink::ReadByteWithin(int milliseconds) {
  const int byte = platform::ConsoleReadByteWithin(milliseconds);
  return byte >= 0 ? byte : -1;
}

void ConsoleLink::PushBack(std::string_view typed) { platform::ConsolePushBack(typed); }

void ConsoleLink::ReturnToTerminal(std::string_view typed) {
  const int terminal = platform::ConsoleIsTerminal() ? platform::ConsoleInputDescriptor() : -1;
  std::size_t given = 0;
  while (terminal >= 0 && given < typed.size()) {
    char byte = typed[given];
    if (::ioctl(terminal, TIOCSTI, &byte) != 0) break;
    ++given;
  }
  if (given < typed.size()) PushBack(typed.substr(given));
}

}  // namespace plotlog
