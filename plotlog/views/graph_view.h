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
  // What ended a wait for a key or for something else (plotlog --follow).
  enum class Wake { kKey, kDescriptor, kTimedOut };
  // Blocks until a key is pressed, `descriptor` (-1 for none) is readable, or `timeout_ms` (-1
  // for no limit) has passed; a signal may end the wait early as kDescriptor, so that the caller
  // looks again.
  virtual Wake WaitForKeyOr(int descriptor, int timeout_ms) = 0;
  // A descriptor of the view's own that the descriptor above must also wake on (a window's
  // events); -1 for none.
  virtual int OwnDescriptor() const { return -1; }
  // Shows the screen and labels given to Show again, after they changed.
  virtual void Redraw() = 0;
  // Back to text (leaves the alternate screen, closes the window). Safe to call twice.
  virtual void Close() = 0;
};

}  // namespace plotlog
