// Keys given back to the terminal with the TIOCSTI request, one byte at a time.
#include <sys/ioctl.h>

#include "common/platform/terminal.h"

namespace platform {

void ConsoleReturnTyped(std::string_view typed) {
  const int terminal = ConsoleIsTerminal() ? ConsoleInputDescriptor() : -1;
  std::size_t given = 0;
  while (terminal >= 0 && given < typed.size()) {
    char byte = typed[given];
    if (::ioctl(terminal, TIOCSTI, &byte) != 0) break;
    ++given;
  }
  // What the terminal did not take still belongs to the user: the program's own reads get it.
  if (given < typed.size()) ConsolePushBack(typed.substr(given));
}

}  // namespace platform
