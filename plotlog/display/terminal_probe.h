// Asking the terminal what graphics it has, without hanging on one that does not answer and
// without losing a key typed while the answers come in.
#pragma once

#include <string_view>

#include "plotlog/display/terminal_answers.h"

namespace plotlog {

// The three things the question needs from a terminal; the program's console is one, a test's
// pseudo-terminal another.
class TerminalLink {
 public:
  virtual ~TerminalLink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // One byte if it comes within the time, -1 otherwise (also when input has ended).
  virtual int ReadByteWithin(int milliseconds) = 0;
  // Hands typed bytes back so that the next read sees them first.
  virtual void PushBack(std::string_view typed) = 0;
  // Hands typed bytes back to the terminal itself, so that they stay queued for whatever reads
  // it after the program; where the terminal cannot take them back, as PushBack.
  virtual void ReturnToTerminal(std::string_view typed) { PushBack(typed); }
};

// How long the rest of an answer that has begun may take to arrive.
inline constexpr int kAnswerRestMilliseconds = 200;

// Sends kTerminalQueries and reads until the device attributes come back or `timeout_ms` has
// passed since the queries went out; an answer under way at that moment is read to its end (or
// until its bytes stop coming), so that its tail is not later taken for typing. Bytes typed
// meanwhile are pushed back in the order typed.
TerminalAnswers ProbeTerminal(TerminalLink& link, int timeout_ms);

}  // namespace plotlog
