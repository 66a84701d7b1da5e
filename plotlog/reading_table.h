// What plotlog knows about the file it draws: fixed room for 640 readings, numbered from 1.
#pragma once

#include <array>
#include <cstdint>

#include "common/reading_text.h"

namespace plotlog {

struct ReadingTable {
  static constexpr std::int32_t kCapacity = 640;
  std::array<Reading, kCapacity + 1> entries{};  // entry 0 is never used
  // Lines that are not readings: their entries hold 0, the value a bad text parses to. Their
  // place on the time axis is kept either way.
  std::array<bool, kCapacity + 1> bad{};
  std::int32_t count = 0;      // lines loaded, good and bad; may pass the capacity
  std::int32_t bad_count = 0;  // of those, the lines that are not readings
  Reading low = 0.0;
  Reading high = 0.0;
};

// How the graph is drawn.
enum class GraphStyle {
  // Value ticks stand where readings of their values are drawn; lines that are not readings
  // break the data line and take no part in the range.
  kTrueValueAxis,
  // The classic DOS picture, pixel for pixel: value labels by their own formula, lines that are
  // not readings drawn as 0.
  kClassic,
};

struct GraphQuestions {
  bool interval_in_minutes = false;
  std::int32_t reading_interval = 0;
};

}  // namespace plotlog
