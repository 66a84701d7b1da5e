// What every view drawn by the terminal itself shares: the alternate screen, so that the text
// before the graph is back unchanged afterwards; a hidden cursor; and the wait for the key that
// ends the graph, which tests the key without taking it and draws the picture again, fitted
// anew, when the terminal changes its size or comes back from a stop (it then shows an empty
// alternate screen).
#pragma once

#include <string>
#include <string_view>

#include "common/platform/terminal.h"
#include "plotlog/views/graph_view.h"
#include "plotlog/views/key_filter.h"

namespace common {
class ConsoleDialogue;
}

namespace plotlog {

class TerminalView : public GraphView {
 public:
  // `keys` (may be null) looks at what waits before it ends the graph; it must outlive the view.
  TerminalView(common::ConsoleDialogue& console, KeyFilter* keys) : console_(console), keys_(keys) {}

  // The title has no place in a terminal's picture; the graph says what it shows.
  void Show(const PlanarScreen& screen, const GraphLabels& labels, std::string_view title) final;
  void WaitForKey() final;
  Wake WaitForKeyOr(int descriptor, int timeout_ms) final;
  void Redraw() final { Draw(); }
  void Close() final;

 protected:
  // Replaces `out` with the bytes that draw the whole picture on a terminal of this size.
  virtual void Render(const PlanarScreen& screen, const GraphLabels& labels, const platform::ConsoleSize& size,
                      std::string& out) = 0;
  // Appends what makes the terminal drop the pictures it keeps apart from its text, which leaving
  // the alternate screen would not remove; nothing by default.
  virtual void AppendDropPictures(std::string& /*out*/) {}

 private:
  void Draw();

  common::ConsoleDialogue& console_;
  KeyFilter* keys_;
  const PlanarScreen* screen_ = nullptr;  // set while the picture is shown
  const GraphLabels* labels_ = nullptr;
  std::string bytes_;  // kept from one drawing to the next
};

}  // namespace plotlog
