// The graph shown in the terminal itself with braille symbols: works on any terminal that shows
// Unicode, needs no graphics protocol.
#pragma once

#include "plotlog/views/terminal_view.h"

namespace plotlog {

class TextView final : public TerminalView {
 public:
  TextView(common::ConsoleDialogue& console, KeyFilter* keys) : TerminalView(console, keys) {}

 protected:
  // The picture fitted to the terminal, its labels as real text.
  void Render(const PlanarScreen& screen, const GraphLabels& labels, const platform::ConsoleSize& size,
              std::string& out) override;
};

}  // namespace plotlog
