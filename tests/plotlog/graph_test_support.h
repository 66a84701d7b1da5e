// Small helpers for looking at a drawn graph.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "plotlog/graph_labels.h"
#include "plotlog/graph_layout.h"
#include "plotlog/planar_screen.h"

namespace plotlog::testing {

// Readings with their range found as the program finds it (lines that are not readings left
// out of it with the true value axis, taken in as 0 in the classic style).
struct GraphFixture {
  std::vector<Reading> readings;
  std::array<bool, ReadingTable::kCapacity> bad{};
  GraphInput input;
  PlanarScreen screen;
  GraphLabels labels;

  GraphFixture(std::vector<Reading> values, std::int32_t interval, bool minutes = false,
               GraphStyle style = GraphStyle::kTrueValueAxis)
      : readings(std::move(values)) {
    input.readings = readings;
    input.bad = std::span<const bool>(bad).first(readings.size());
    input.style = style;
    input.reading_interval = interval;
    input.interval_in_minutes = minutes;
    FindRange();
  }

  // Lines (numbered from 1) that are not readings: 0, as a bad text parses.
  void MarkBad(std::initializer_list<int> lines) {
    for (int line : lines) {
      bad[static_cast<std::size_t>(line - 1)] = true;
      readings[static_cast<std::size_t>(line - 1)] = 0.0;
    }
    FindRange();
  }

  void FindRange() {
    bool found = false;
    for (std::size_t k = 0; k < readings.size(); ++k) {
      if (input.style == GraphStyle::kTrueValueAxis && bad[k]) continue;
      const Reading r = readings[k];
      if (!found || r > input.high_reading) input.high_reading = r;
      if (!found || r < input.low_reading) input.low_reading = r;
      found = true;
    }
  }

  GraphFixture(const GraphFixture&) = delete;  // input.readings points into this object
  GraphFixture& operator=(const GraphFixture&) = delete;

  void Draw() { DrawGraph(input, screen, labels); }

  bool Lit(int x, int y) const { return screen.ColourAt(x, y) != 0; }

  // The x of every lit pixel of row y within [x_from, x_to].
  std::vector<int> LitInRow(int y, int x_from, int x_to) const {
    std::vector<int> xs;
    for (int x = x_from; x <= x_to; ++x) {
      if (Lit(x, y)) xs.push_back(x);
    }
    return xs;
  }
  // The y of every lit pixel of column x within [y_from, y_to].
  std::vector<int> LitInColumn(int x, int y_from, int y_to) const {
    std::vector<int> ys;
    for (int y = y_from; y <= y_to; ++y) {
      if (Lit(x, y)) ys.push_back(y);
    }
    return ys;
  }
  bool AnyLit(int x_from, int y_from, int x_to, int y_to) const {
    for (int y = y_from; y <= y_to; ++y) {
      for (int x = x_from; x <= x_to; ++x) {
        if (Lit(x, y)) return true;
      }
    }
    return false;
  }

  // The first label with this text (in this column, when one is given).
  std::optional<GraphLabel> Label(std::string_view text, int column = -1) const {
    for (std::size_t i = 0; i < labels.count; ++i) {
      const GraphLabel& label = labels.items[i];
      if (label.view() == text && (column < 0 || label.column == column)) return label;
    }
    return std::nullopt;
  }
  std::vector<std::string_view> LabelTexts() const {
    std::vector<std::string_view> texts;
    for (std::size_t i = 0; i < labels.count; ++i) texts.push_back(labels.items[i].view());
    return texts;
  }
};

}  // namespace plotlog::testing
