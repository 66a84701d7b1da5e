// The time of day as the programs show it.
#pragma once

#include <cstdint>

namespace platform {

struct TimeOfDay {
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t hundredths = 0;
};

TimeOfDay ReadClock();
// A clock that only moves forward, for pacing what is shown; its zero means nothing.
std::int64_t MonotonicMilliseconds();

}  // namespace platform
