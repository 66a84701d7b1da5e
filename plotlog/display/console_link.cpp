/*
 * Forwards the terminal link's writes to the console output, and its reads, push-backs and returns
 * of typed bytes to the platform's console calls.
 */
#include "plotlog/display/console_link.h"

#include "common/console_output.h"
#include "common/platform/terminal.h"

namespace plotlog {

void ConsoleLink::Write(std::string_view bytes) { output_.WriteInPlace(bytes); }

int ConsoleLink::ReadByteWithin(int milliseconds) {
  const int byte = platform::ConsoleReadByteWithin(milliseconds);
  // Any negative result from the platform becomes -1.
  return byte >= 0 ? byte : -1;
}

void ConsoleLink::PushBack(std::string_view typed) { platform::ConsolePushBack(typed); }

void ConsoleLink::ReturnToTerminal(std::string_view typed) { platform::ConsoleReturnTyped(typed); }

}  // namespace plotlog
