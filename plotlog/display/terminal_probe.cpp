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
    if (left <= 0 && !reader.InSequence()) break;
    int byte = link.ReadByteWithin(left > 0 ? static_cast<int>(left) : kAnswerRestMilliseconds);
    // The time ran out in the middle of an answer: its rest is still waited for.
    if (byte < 0 && left > 0 && reader.InSequence()) byte = link.ReadByteWithin(kAnswerRestMilliseconds);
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
