// The graph in a desktop window. A key pressed in the window ends the graph and is used up
// there; a key typed in the terminal ends it too and stays queued, as with the other views;
// closing the window ends it as well.
#pragma once

#include <memory>
#include <string>

#include "plotlog/display/sdl_graph_window.h"
#include "plotlog/graph_view.h"

namespace plotlog {

class WindowGraphView final : public GraphView {
 public:
  explicit WindowGraphView(std::string driver) : driver_(std::move(driver)) {}

  void Show(const PlanarScreen& screen, const GraphLabels& labels, std::string_view title) override;
  void WaitForKey() override;
  void Close() override;

 private:
  std::string driver_;
  std::unique_ptr<SdlGraphWindow> window_;
  // Used when the window cannot be opened after all (the display went away since the start).
  std::unique_ptr<GraphView> fallback_;
};

}  // namespace plotlog
