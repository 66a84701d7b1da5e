// The graph in a desktop window. A key pressed in the window ends the graph and is used up
// there; a key typed in the terminal ends it too and stays queued, as with the other views;
// closing the window ends it as well.
#pragma once

#include <memory>
#include <string>

#include "plotlog/display/graph_window.h"
#include "plotlog/views/graph_view.h"
#include "plotlog/views/key_filter.h"

namespace common {
class ConsoleDialogue;
}

namespace plotlog {

class WindowGraphView final : public GraphView {
 public:
  // `keys` (may be null) looks at what waits in the terminal before it ends the graph; it must
  // outlive the view.
  WindowGraphView(common::ConsoleDialogue& console, std::string driver, KeyFilter* keys)
      : console_(console), driver_(std::move(driver)), keys_(keys) {}

  void Show(const PlanarScreen& screen, const GraphLabels& labels, std::string_view title) override;
  void WaitForKey() override;
  Wake WaitForKeyOr(int descriptor, int timeout_ms) override;
  int OwnDescriptor() const override;
  void Redraw() override;
  void Close() override;

 private:
  common::ConsoleDialogue& console_;
  std::string driver_;
  KeyFilter* keys_;
  std::unique_ptr<GraphWindow> window_;
  // Used when the window cannot be opened after all (the display went away since the start).
  std::unique_ptr<GraphView> fallback_;
  const PlanarScreen* screen_ = nullptr;  // set while the window is open
};

}  // namespace plotlog
