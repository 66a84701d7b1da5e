// The collection loop: one console line and one file line per reading, until the count is
// reached or a key is pressed. Ends the program.
#pragma once

#include <cstdint>

namespace livelog {

[[noreturn]] void CollectReadings(std::int32_t requested_count, bool use_fahrenheit);

}  // namespace livelog
