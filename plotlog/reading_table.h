// What plotlog knows about the file it draws: fixed room for 640 readings, numbered from 1.
#pragma once

#include <array>
#include <cstdint>

#include "common/reading_text.h"

namespace plotlog {

struct ReadingTable {
  static constexpr std::int32_t kCapacity = 640;
  std::array<Reading, kCapacity + 1> entries{};  // entry 0 is never used
  std::int32_t count = 0;                        // lines loaded, good and bad; may pass the capacity
  Reading low = 0.0;
  Reading high = 0.0;
};

struct GraphQuestions {
  bool interval_in_minutes = false;
  std::int32_t reading_interval = 0;
};

}  // namespace plotlog
