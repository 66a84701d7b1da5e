// The graph drawn from any table of readings (any doubles, 1 to 700 lines counted, some lines
// not readings), with its range found as plotlog finds it, any interval, either unit, either
// style. Every table the arithmetic check accepts is drawn and looked at: only colours 0 and 15,
// the frame in place, and every label a short number or the unit, on the text grid; with the
// true value axis, every value label in the cell of its tick, and the tick on the row where a
// reading of its value is drawn.
// The screen lives on the heap at its exact size, so a write beside it is caught.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "plotlog/graph_labels.h"
#include "plotlog/graph_layout.h"
#include "plotlog/planar_drawing.h"
#include "plotlog/planar_screen.h"
#include "plotlog/reading_loader.h"
#include "plotlog/reading_table.h"

namespace {

using plotlog::PlanarScreen;

constexpr std::int32_t kMostLinesCounted = 700;  // past the table's 640, as the loader counts them

std::unique_ptr<PlanarScreen> screen;
std::unique_ptr<plotlog::GraphLabels> labels;
std::unique_ptr<plotlog::ReadingTable> table;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint64_t Take(std::size_t count) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) bits |= std::uint64_t{at_ < size_ ? data_[at_++] : 0u} << (8 * i);
    return bits;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Line {
  Reading value = 0.0;
  bool bad = false;  // not a reading: stored as 0, as the loader stores it
};

// Readings of every kind: raw doubles, typical temperatures, wide values, the edges of the
// arithmetic, small steps from the previous reading (a smooth curve), and lines that are not
// readings.
Line NextLine(Bytes& bytes, Reading previous) {
  static constexpr double kEdges[] = {
      std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(), 0.0, -0.0, 1.7e38, -1.7e38,
      std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 2147483647.5, -2147483648.5,
      2147483647.4, -2147483648.4, 1e-300, 5e-324, 1e9, -1e9, 0.05, -0.05, 999.95, -999.95};
  const auto kind = static_cast<std::uint8_t>(bytes.Take(1));
  switch (kind & 7) {
    case 0: {
      const std::uint64_t bits = bytes.Take(8);
      double raw;
      std::memcpy(&raw, &bits, sizeof raw);
      return {raw};
    }
    case 1: return {static_cast<std::int16_t>(bytes.Take(2)) / 10.0};
    case 2: return {static_cast<std::int32_t>(bytes.Take(4)) / 100.0};
    case 3: return {kEdges[(kind >> 3) % std::size(kEdges)]};
    case 4: return {0.0, true};
    default: return {previous + static_cast<std::int8_t>(bytes.Take(1)) / 10.0};
  }
}

bool IsNumberText(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void CheckPicture(const plotlog::GraphInput& input) {
  // Colour 15 sets all four planes and nothing else is drawn: the planes must be equal.
  for (int p = 1; p < PlanarScreen::kPlaneCount; ++p) {
    FUZZ_CHECK(screen->plane(p) == screen->plane(0), "plane %d differs from plane 0: a colour other than 0 or 15", p);
  }
  const int corners[4][2] = {{39, 0}, {639, 0}, {39, 423}, {639, 423}};
  for (const auto& corner : corners) {
    FUZZ_CHECK(screen->ColourAt(corner[0], corner[1]) == 15, "frame corner (%d, %d) not drawn", corner[0], corner[1]);
  }

  FUZZ_CHECK(labels->count <= plotlog::GraphLabels::kCapacity, "%zu labels", labels->count);
  const std::string_view unit = input.interval_in_minutes ? "minutes" : "seconds";
  int unit_labels = 0;
  bool first_time_label = false;
  for (std::size_t i = 0; i < labels->count; ++i) {
    const plotlog::GraphLabel& label = labels->items[i];
    const std::string text(label.view());
    FUZZ_CHECK(label.length >= 1 && label.length <= 7, "label %zu '%s' of %u characters", i, text.c_str(),
               label.length);
    FUZZ_CHECK(label.row >= 0 && label.row < plotlog::kTextRows && label.column >= 0 &&
                   label.column + label.length <= plotlog::kTextColumns,
               "label %zu '%s' at row %d column %d", i, text.c_str(), label.row, label.column);
    if (label.view() == unit) {
      ++unit_labels;
      continue;
    }
    FUZZ_CHECK(IsNumberText(label.view()), "label %zu '%s' is not a number", i, Escaped(text).c_str());
    if (label.row == 27 && label.column == 4 && label.view() == "0") first_time_label = true;
    if (input.style == plotlog::GraphStyle::kTrueValueAxis && label.column == 0 && label.row < 27) {
      // A value label: its tick on the row a reading of its value is drawn on, in its cell.
      const double value = std::strtod(text.c_str(), nullptr);
      const plotlog::GraphLayout layout = plotlog::ComputeGraphLayout(input);
      const std::int32_t y = plotlog::ReadingRow(value, input.low_reading, layout.vertical_scale);
      FUZZ_CHECK(y >= 0 && y <= 423, "value label '%s' for row %d, off the plot", text.c_str(), y);
      FUZZ_CHECK(plotlog::LabelRowOf(y) == label.row, "value label '%s' on text row %d, its tick on pixel row %d",
                 text.c_str(), label.row, y);
      FUZZ_CHECK(screen->ColourAt(36, y) == 15, "no tick on row %d for value label '%s'", y, text.c_str());
    }
  }
  FUZZ_CHECK(unit_labels == 1, "%d '%s' labels", unit_labels, std::string(unit).c_str());
  FUZZ_CHECK(first_time_label, "no time label 0 under the first reading");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  screen = std::make_unique<PlanarScreen>();
  labels = std::make_unique<plotlog::GraphLabels>();
  table = std::make_unique<plotlog::ReadingTable>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  const auto flags = static_cast<std::uint8_t>(bytes.Take(1));
  const auto lines = static_cast<std::int32_t>(bytes.Take(2) % kMostLinesCounted) + 1;
  const plotlog::GraphStyle style =
      (flags & 2) != 0 ? plotlog::GraphStyle::kClassic : plotlog::GraphStyle::kTrueValueAxis;
  plotlog::GraphQuestions questions;
  questions.interval_in_minutes = (flags & 1) != 0;
  questions.reading_interval = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes.Take(4)));

  *table = plotlog::ReadingTable{};
  table->count = lines;
  const std::int32_t stored = std::min(lines, plotlog::ReadingTable::kCapacity);
  std::int32_t decoded = 0;
  Reading previous = 20.0;
  for (std::int32_t k = 1; k <= stored; ++k) {
    if (!bytes.empty()) {
      const Line line = NextLine(bytes, previous);
      if (!line.bad) previous = line.value;
      ++decoded;
      table->entries[k] = line.value;
      table->bad[k] = line.bad;
    } else {
      // A short input repeats its lines, so that long tables need no long inputs.
      const std::int32_t from = decoded > 0 ? (k - 1) % decoded + 1 : 0;
      table->entries[k] = decoded > 0 ? table->entries[from] : 0.0;
      table->bad[k] = decoded > 0 && table->bad[from];
    }
    if (table->bad[k]) ++table->bad_count;
  }
  plotlog::FindReadingRange(*table, style);
  FUZZ_CHECK(!(table->low > table->high), "range %.17g to %.17g", table->low, table->high);

  const plotlog::GraphInput input = plotlog::GraphInputOf(*table, questions, style);
  FUZZ_CHECK(input.readings.size() == static_cast<std::size_t>(stored) &&
                 input.readings.data() == &table->entries[1],
             "%zu readings given for %d lines", input.readings.size(), lines);

  const bool fits = plotlog::GraphArithmeticFits(input);
  if (lines > plotlog::kMaxGraphReadings) FUZZ_CHECK(!fits, "%d readings accepted", lines);
  if (style == plotlog::GraphStyle::kTrueValueAxis && table->bad_count == stored) {
    FUZZ_CHECK(!fits, "no line a reading, and still drawn");
  }
  if (!fits) return 0;  // plotlog refuses the file before it leaves text mode
  plotlog::DrawGraph(input, *screen, *labels);
  CheckPicture(input);
  return 0;
}
