// The program's console as the link the terminal's answers come back on.
#pragma once

#include "plotlog/display/terminal_probe.h"

namespace common {
class ConsoleOutput;
}

namespace plotlog {

class ConsoleLink final : public TerminalLink {
 public:
  explicit ConsoleLink(common::ConsoleOutput& output) : output_(output) {}

  void Write(std::string_view bytes) override;
  int ReadByteWithin(int milliseconds) override;
  void PushBack(std::string_view typed) override;
  // Into the terminal's own input queue, as if typed again, so that the shell gets the key after
  // the program. A system that refuses that (Linux can forbid it to anybody but root) keeps the
  // bytes for the program instead: the key still ends the graph but goes with the program.
  void ReturnToTerminal(std::string_view typed) override;

 private:
  common::ConsoleOutput& output_;
};

}  // namespace plotlog
