// The texts written onto the graph, kept beside the pixels so that a display that cannot show
// every pixel (the symbol picture in a terminal) can still put the labels there as real text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plotlog {

struct GraphLabel {
  std::array<char, 8> text{};  // at most 7 characters
  std::uint8_t length = 0;
  int row = 0;     // text cell row (16 pixels high)
  int column = 0;  // text cell column (8 pixels wide)
  std::string_view view() const { return {text.data(), length}; }
};

// Fixed room: a graph has at most one label per pixel row of the plot and one per time tick.
struct GraphLabels {
  static constexpr std::size_t kCapacity = 1200;
  std::array<GraphLabel, kCapacity> items{};
  std::size_t count = 0;

  void Clear() { count = 0; }
  void Add(std::string_view text, int row, int column) {
    if (count == kCapacity) return;
    GraphLabel& label = items[count++];
    label.length = static_cast<std::uint8_t>(text.size() < 7 ? text.size() : 7);
    for (std::size_t i = 0; i < label.length; ++i) label.text[i] = text[i];
    label.row = row;
    label.column = column;
  }
};

}  // namespace plotlog
