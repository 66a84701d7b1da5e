// The graph shown in the terminal itself with braille symbols: works on any terminal that shows
// Unicode, needs no graphics protocol.
#pragma once

#include <string>
#include <string_view>

#include "plotlog/graph_key.h"
#include "plotlog/graph_view.h"

namespace plotlog {

class TextView final : public GraphView {
 public:
  // `keys` (may be null) looks at what waits before it ends the graph; it must outlive the view.
  explicit TextView(KeyFilter* keys = nullptr) : keys_(keys) {}

  // Takes the alternate screen, hides the cursor and draws the picture fitted to the terminal.
  // The screen and labels must stay alive until Close: the picture is drawn again from them.
  void Show(const PlanarScreen& screen, const GraphLabels& labels, std::string_view title) override;
  // Blocks until a key waits; the key is left for whoever reads next. The picture is drawn
  // again, fitted anew, when the terminal changes its size or comes back from a stop.
  void WaitForKey() override;
  // Shows the cursor and leaves the alternate screen. Safe to call twice.
  void Close() override;

 private:
  void Draw();

  KeyFilter* keys_;
  const PlanarScreen* screen_ = nullptr;
  const GraphLabels* labels_ = nullptr;
  std::string bytes_;
};

}  // namespace plotlog
