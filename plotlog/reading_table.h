// What plotlog knows about the file it draws: fixed room for the first 640 readings it draws,
// numbered from 1, and the count of every line, kept in 64 bits so that no file is too long.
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
  std::int64_t count = 0;      // lines drawn, good and bad; may pass the capacity
  std::int64_t bad_count = 0;  // of those, the lines that are not readings
  std::int64_t first_line = 1;  // the file's line number of entry 1 (--range FROM)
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
