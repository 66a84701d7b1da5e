// The program's console as the link the terminal's answers come back on.
#pragma once

#include "plotlog/display/terminal_probe.h"

namespace plotlog {

class ConsoleLink final : public TerminalLink {
 public:
  void Write(std::string_view bytes) override;
  int ReadByteWithin(int milliseconds) override;
  void PushBack(std::string_view typed) override;
};

}  // namespace plotlog
