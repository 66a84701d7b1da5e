#include "plotlog/display/terminal_probe.h"

#include <chrono>

namespace plotlog {

TerminalAnswers ProbeTerminal(TerminalLink& link, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  link.Write(kTerminalQueries);

  TerminalAnswerReader reader;
  while (!reader.Complete()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    const int byte = link.ReadByteWithin(static_cast<int>(left));
    // Nothing in time, input gone or a signal: stop asking rather than go round again, so a
    // console that keeps saying "nothing" cannot turn this into a busy loop.
    if (byte < 0) break;
    reader.Take(static_cast<unsigned char>(byte));
  }
  reader.Finish();
  if (!reader.typed().empty()) link.PushBack(reader.typed());
  return reader.answers();
}

}  // namespace plotlog
