/*
 * Draws the terminal view's picture in braille symbols, leaving the screen handling to
 * TerminalView.
 */
#include "plotlog/views/text_view.h"

#include "plotlog/braille_picture.h"

namespace plotlog {

void TextView::Render(const PlanarScreen& screen, const GraphLabels& labels, const platform::ConsoleSize& size,
                      std::string& out) {
  RenderBraille(screen, labels, size, out);
}

}  // namespace plotlog
