// A place where the finished graph is shown: the terminal's own graphics, a desktop window, or
// a picture of symbols. plotlog picks one at start and uses it once.
#pragma once

#include <string_view>

#include "plotlog/graph_labels.h"
#include "plotlog/planar_screen.h"

namespace plotlog {

class GraphView {
 public:
  virtual ~GraphView() = default;
  // Switches to the graph (the terminal's alternate screen, or a window) and shows it. The
  // screen and labels must stay alive until Close: a view may draw them again.
  virtual void Show(const PlanarScreen& screen, const GraphLabels& labels, std::string_view title) = 0;
  // Blocks until a key is pressed; the key is left unread where the view allows it.
  virtual void WaitForKey() = 0;
  // Back to text (leaves the alternate screen, closes the window). Safe to call twice.
  virtual void Close() = 0;
};

}  // namespace plotlog
