// The pixel columns of the plot and the rule that puts a place on one of them. The 600 columns
// from x = 39 stand for equal shares of what the plot spans (readings, or time): a place lies in
// column 39 + place x 600 div whole. The product is taken in 128 bits, so that no count or time
// that fits 64 bits can overflow it.
#pragma once

#include <cstdint>

namespace plotlog {

inline constexpr std::int16_t kPlotLeft = 39;  // the value axis, and the column of the first share
inline constexpr int kPlotColumns = 600;

__extension__ using WideCount = unsigned __int128;

// The plot column (0 to 599) of `place`, for 0 <= place < whole.
constexpr int PlotColumnOf(WideCount place, WideCount whole) {
  return static_cast<int>(place * kPlotColumns / whole);
}

// The pixel x of that column.
constexpr std::int16_t PlotXOf(WideCount place, WideCount whole) {
  return static_cast<std::int16_t>(kPlotLeft + PlotColumnOf(place, whole));
}

}  // namespace plotlog
