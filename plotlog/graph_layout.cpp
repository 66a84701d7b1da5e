#include "plotlog/graph_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "plotlog/planar_drawing.h"
#include "plotlog/plot_columns.h"
#include "plotlog/time_axis.h"

namespace plotlog {
namespace {

using detail::Wrap16;

// Fixed geometry of the picture, in pixels.
constexpr std::int16_t kPlotRight = 639;
constexpr std::int16_t kPlotTop = 0;
constexpr std::int16_t kPlotBottom = 423;  // time axis, and the row of the lowest reading
constexpr double kPlotHeight = 424.0;
constexpr std::int16_t kPlotWidth = 600;
constexpr std::int16_t kTimeTickBottom = 440;
constexpr std::uint8_t kTimeLabelRow = 27;
constexpr std::uint8_t kUnitLabelRow = 28;
constexpr std::uint8_t kUnitLabelColumn = 35;
constexpr std::int16_t kValueTickLeft = 10;
// Classic value labels are placed by dividing the tick row by 17, not by the cell height: lower
// down the label stands clear above its tick, near the top the tick runs through it.
constexpr int kValueLabelRowDivisor = 17;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// A true-axis tick starts right of its label's text, so that it never strikes through the
// digits; a label too long for that still keeps this much of its tick beside the axis.
constexpr std::int16_t kShortestValueTick = 8;
// A value label is cut to 7 characters; the true value axis allows only values that fit whole.
constexpr std::int64_t kLowestWholeLabel = -999999;
constexpr std::int64_t kHighestWholeLabel = 9999999;

// A rounded value stays in 32 bits when the real lies strictly inside these bounds.
constexpr double kRoundLow = -2147483648.5;
constexpr double kRoundHigh = 2147483647.5;

bool RoundsIntoInt32(double value) { return value > kRoundLow && value < kRoundHigh; }

// Value ticks stand at i = 0, 1, ... while i x scale + 24 < 424; this is the last such i.
std::int64_t LastValueTick(double vertical_scale) {
  auto inside = [vertical_scale](std::int64_t i) {
    return static_cast<double>(i) * vertical_scale + 24.0 < kPlotHeight;
  };
  auto i = static_cast<std::int64_t>((kPlotHeight - 24.0) / vertical_scale);
  while (i > 0 && !inside(i)) --i;
  while (inside(i + 1)) ++i;
  return i;
}

// Returns the length of the whole number, which the label text may have had to cut.
std::size_t PutNumber(LabelText& label_text, std::int64_t value) {
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  const auto length = static_cast<std::size_t>(result.ptr - digits.data());
  label_text.Set({digits.data(), length});
  return length;
}

// Pixel row of a reading above the time axis's row.
std::int32_t HeightOf(Reading reading, Reading low_reading, double vertical_scale) {
  return RoundToInt32((reading - low_reading) * vertical_scale);
}

bool IsReading(const GraphInput& input, std::size_t index) {
  return input.style == GraphStyle::kClassic || input.bad.empty() || !input.bad[index];
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  std::int64_t quotient = value / divisor;
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
  return quotient;
}

// The true value axis: every multiple of the tick spacing whose reading would be drawn on the
// plot (rows 0 to 423), from the bottom up, with the row it is drawn on. The walk starts at the
// multiple at or below the lowest reading; ticks are at least dozens of pixels apart, so it
// takes a handful of steps, bounded all the same.
template <typename Visit>
void ForEachTrueValueTick(const GraphInput& input, const GraphLayout& layout, Visit&& visit) {
  const std::int64_t spacing = layout.value_tick_spacing;
  const auto low_whole = static_cast<std::int64_t>(std::floor(input.low_reading));
  std::int64_t value = FloorDiv(low_whole, spacing) * spacing;
  for (int step = 0; step <= kPlotBottom + 1; ++step, value += spacing) {
    const std::int32_t height = HeightOf(static_cast<double>(value), input.low_reading, layout.vertical_scale);
    if (height < 0) continue;
    if (height > kPlotBottom) return;
    visit(value, static_cast<std::int16_t>(kPlotBottom - height));
  }
}

// Ticks may run past the last reading: they go on while their place is inside the plot width.
// The classic style writes every label, cut to 7 characters or by the screen's edge; the true
// value axis leaves out a label that would be cut or run into the one before it.
void DrawTimeTicks(const GraphInput& input, const GraphLayout& layout, PlanarScreen& screen,
                   GraphLabels& labels, LabelText& label_text) {
  TimeLabelPlacer placer;
  const LabelText no_label;
  for (int i = 0; i * layout.horizontal_step < kPlotWidth; ++i) {
    if (i % layout.time_tick_spacing != 0) continue;
    const std::int16_t x = Wrap16(i * layout.horizontal_step + kPlotLeft);
    // Time since the first reading, in 64 bits so that long recordings do not wrap.
    const std::size_t width = PutNumber(label_text, static_cast<std::int64_t>(i) * input.reading_interval);
    const bool labelled = input.style == GraphStyle::kClassic || placer.Place(x / kCellWidth, width);
    DrawTimeTick(screen, labels, x, labelled ? label_text : no_label);
  }
}

// Each tick on the row where a reading of its value is drawn, its label in the text cell that
// holds that row, so no label stands even one row away from its value. The tick runs from just
// right of the label's text to the value axis.
void DrawTrueValueTicks(const GraphInput& input, const GraphLayout& layout, PlanarScreen& screen,
                        GraphLabels& labels, LabelText& label_text) {
  ForEachTrueValueTick(input, layout, [&](std::int64_t value, std::int16_t y) {
    PutNumber(label_text, value);
    const int text_end = kCellWidth * label_text.length();
    const auto left = static_cast<std::int16_t>(
        std::clamp(text_end, static_cast<int>(kValueTickLeft), kPlotLeft - kShortestValueTick + 1));
    DrawLine(screen, left, y, kPlotLeft, y, kGraphColour);
    WriteTextCell(screen, labels, label_text, 0, static_cast<std::uint8_t>(LabelRowOf(y)), label_text.length());
  });
}

// One tick per degree above the lowest reading's whole number, labelled where the value is a
// multiple of the spacing. Only those ticks draw anything, so the loop steps from one to the
// next; the ticks and their order are those of a walk over every degree. The tick rows use the
// rounded scale, so they are evenly spaced and may climb above the screen (clipped there); a
// label whose text row would be negative is left out.
void DrawClassicValueTicks(const GraphInput& input, const GraphLayout& layout, PlanarScreen& screen,
                           GraphLabels& labels, LabelText& label_text) {
  const std::int64_t scale_rounded = RoundToInt32(layout.vertical_scale);
  const std::int64_t low_rounded = RoundToInt32(input.low_reading);
  const std::int64_t spacing = layout.value_tick_spacing;
  std::int64_t i = ((-low_rounded) % spacing + spacing) % spacing;
  for (; static_cast<double>(i) * layout.vertical_scale + 24.0 < kPlotHeight; i += spacing) {
    const std::int16_t y = Wrap16(static_cast<int>(424 - scale_rounded * i));
    DrawLine(screen, kValueTickLeft, y, kPlotLeft, y, kGraphColour);
    PutNumber(label_text, low_rounded + i);
    const int row = y / kValueLabelRowDivisor;
    if (row < 0) continue;
    WriteTextCell(screen, labels, label_text, 0, static_cast<std::uint8_t>(row),
                  label_text.length());
  }
}

}  // namespace

void DrawFrame(PlanarScreen& screen) {
  DrawLine(screen, kPlotLeft, kPlotTop, kPlotRight, kPlotTop, kGraphColour);
  DrawLine(screen, kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom, kGraphColour);
  DrawLine(screen, kPlotLeft, kPlotTop, kPlotLeft, kPlotBottom, kGraphColour);
  DrawLine(screen, kPlotRight, kPlotTop, kPlotRight, kPlotBottom, kGraphColour);
}

void DrawTimeTick(PlanarScreen& screen, GraphLabels& labels, std::int16_t x, const LabelText& label) {
  DrawLine(screen, x, kPlotBottom, x, kTimeTickBottom, kGraphColour);
  if (label.length() == 0) return;
  WriteTextCell(screen, labels, label, static_cast<std::uint8_t>(x / kCellWidth), kTimeLabelRow, label.length());
}

void WriteTimeUnit(PlanarScreen& screen, GraphLabels& labels, std::string_view unit) {
  LabelText label_text;
  label_text.Set(unit);
  WriteTextCell(screen, labels, label_text, kUnitLabelColumn, kUnitLabelRow, label_text.length());
}

void DrawValueAxis(const GraphInput& input, const GraphLayout& layout, PlanarScreen& screen, GraphLabels& labels) {
  LabelText label_text;
  if (input.style == GraphStyle::kClassic) {
    DrawClassicValueTicks(input, layout, screen, labels, label_text);
  } else {
    DrawTrueValueTicks(input, layout, screen, labels, label_text);
  }
}

void DrawDataStroke(PlanarScreen& screen, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  // Upright (a long graph's column): the three lines are two runs, the stroke's column a pixel
  // longer at the bottom.
  if (x1 == x2) {
    const std::int16_t top = y1 < y2 ? y1 : y2;
    const std::int16_t bottom = y1 < y2 ? y2 : y1;
    DrawColumnRun(screen, x1, top, Wrap16(bottom + 1), kGraphColour);
    DrawColumnRun(screen, Wrap16(x1 - 1), top, bottom, kGraphColour);
    return;
  }
  DrawLine(screen, x1, y1, x2, y2, kGraphColour);
  DrawLine(screen, Wrap16(x1 - 1), y1, Wrap16(x2 - 1), y2, kGraphColour);
  DrawLine(screen, x1, Wrap16(y1 + 1), x2, Wrap16(y2 + 1), kGraphColour);
}

namespace {

std::int16_t ReadingX(int index, const GraphLayout& layout) {
  return Wrap16(index * layout.horizontal_step + kPlotLeft);
}

std::int16_t ReadingY(const GraphInput& input, const GraphLayout& layout, std::size_t index) {
  return Wrap16(static_cast<int>(ReadingRow(input.readings[index], input.low_reading, layout.vertical_scale)));
}

// A reading with no segment to stand on, centred on its place.
void DrawDot(PlanarScreen& screen, std::int16_t x, std::int16_t y) {
  for (int dy = -1; dy <= 1; ++dy) {
    DrawLine(screen, Wrap16(x - 1), Wrap16(y + dy), Wrap16(x + 1), Wrap16(y + dy), kGraphColour);
  }
}

// Three strokes per pair of readings: the line, one pixel to its left, one pixel lower. A pair
// with a line that is not a reading has no segment (true value axis only).
void DrawDataLine(const GraphInput& input, const GraphLayout& layout, PlanarScreen& screen) {
  const auto count = static_cast<std::int16_t>(input.readings.size());
  for (std::int16_t k = 1; k < count; ++k) {
    if (!IsReading(input, static_cast<std::size_t>(k - 1)) || !IsReading(input, static_cast<std::size_t>(k))) continue;
    const std::int16_t x1 = ReadingX(k - 1, layout);
    const std::int16_t x2 = ReadingX(k, layout);
    const std::int16_t y1 = ReadingY(input, layout, static_cast<std::size_t>(k - 1));
    const std::int16_t y2 = ReadingY(input, layout, static_cast<std::size_t>(k));
    DrawDataStroke(screen, x1, y1, x2, y2);
  }
  if (input.style == GraphStyle::kClassic || count < 2) return;
  for (std::int16_t k = 0; k < count; ++k) {
    const auto index = static_cast<std::size_t>(k);
    const bool joined_left = k > 0 && IsReading(input, index - 1);
    const bool joined_right = k + 1 < count && IsReading(input, index + 1);
    if (IsReading(input, index) && !joined_left && !joined_right) {
      DrawDot(screen, ReadingX(k, layout), ReadingY(input, layout, index));
    }
  }
}

}  // namespace

std::int32_t RoundToInt32(double value) {
  if (!(value > kRoundLow)) {
    return std::isnan(value) ? 0 : std::numeric_limits<std::int32_t>::min();
  }
  if (!(value < kRoundHigh)) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::round(value));
}

std::int32_t ReadingRow(Reading reading, Reading low_reading, double vertical_scale) {
  const std::int64_t row = kPlotBottom - static_cast<std::int64_t>(HeightOf(reading, low_reading, vertical_scale));
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(row, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

int LabelRowOf(int pixel_row) { return pixel_row / kCellHeight; }

GraphInput GraphInputOf(const ReadingTable& table, const GraphQuestions& questions, GraphStyle style) {
  std::int64_t count = table.count;
  if (count < 0) count = 0;
  if (count > ReadingTable::kCapacity) count = ReadingTable::kCapacity;
  GraphInput input;
  input.readings =
      std::span<const Reading>(table.entries).subspan(1, static_cast<std::size_t>(count));
  input.bad = std::span<const bool>(table.bad).subspan(1, static_cast<std::size_t>(count));
  input.style = style;
  input.low_reading = table.low;
  input.high_reading = table.high;
  input.reading_interval = questions.reading_interval;
  input.interval_in_minutes = questions.interval_in_minutes;
  return input;
}

double ValueSpan(Reading low_reading, Reading high_reading) {
  const double span = (high_reading - low_reading) + (high_reading - low_reading) * 0.2;
  return span < 1.0 ? 1.0 : span;
}

double VerticalScale(double value_span) { return kPlotHeight / value_span; }

std::int16_t HorizontalStep(std::int16_t reading_count) {
  return static_cast<std::int16_t>(kPlotWidth / reading_count);
}

std::int16_t TimeTickSpacing(std::int16_t reading_count) {
  int spacing = reading_count / 8;
  if (spacing == 0) spacing = 1;
  if (reading_count > 10) {
    while (spacing % 5 != 0) ++spacing;
  }
  if (reading_count > 30) {
    while (spacing % 10 != 0) ++spacing;
  }
  return static_cast<std::int16_t>(spacing);
}

std::int32_t ValueTickSpacing(double value_span) {
  std::int32_t spacing = RoundToInt32(value_span) / 8;
  if (spacing == 0) spacing = 1;
  if (value_span > 10.0) {
    while (spacing % 5 != 0) ++spacing;
  }
  if (value_span > 30.0) {
    while (spacing % 10 != 0) ++spacing;
  }
  return spacing;
}

GraphLayout ComputeGraphLayout(const GraphInput& input) {
  const auto count = static_cast<std::int16_t>(input.readings.size());
  GraphLayout layout;
  layout.value_span = ValueSpan(input.low_reading, input.high_reading);
  layout.horizontal_step = HorizontalStep(count);
  layout.vertical_scale = VerticalScale(layout.value_span);
  layout.time_tick_spacing = TimeTickSpacing(count);
  layout.value_tick_spacing = ValueTickSpacing(layout.value_span);
  return layout;
}

bool GraphArithmeticFits(const GraphInput& input) {
  if (input.readings.empty() ||
      input.readings.size() > static_cast<std::size_t>(kMaxGraphReadings)) {
    return false;
  }
  if (!input.bad.empty() && input.bad.size() != input.readings.size()) return false;
  bool any_reading = false;
  for (std::size_t k = 0; k < input.readings.size(); ++k) any_reading = any_reading || IsReading(input, k);
  if (!any_reading) return false;
  if (!std::isfinite(input.low_reading) || !std::isfinite(input.high_reading)) return false;
  const double span = ValueSpan(input.low_reading, input.high_reading);
  if (!std::isfinite(span) || !RoundsIntoInt32(span)) return false;
  const double scale = VerticalScale(span);
  if (!RoundsIntoInt32(input.low_reading)) return false;
  for (std::size_t k = 0; k < input.readings.size(); ++k) {
    if (IsReading(input, k) && !RoundsIntoInt32((input.readings[k] - input.low_reading) * scale)) return false;
  }
  if (input.style == GraphStyle::kClassic) {
    // The largest value label: the lowest reading's whole number plus the last tick's degrees.
    const std::int64_t top_label =
        static_cast<std::int64_t>(RoundToInt32(input.low_reading)) + LastValueTick(scale);
    return top_label <= std::numeric_limits<std::int32_t>::max();
  }
  bool labels_whole = true;
  ForEachTrueValueTick(input, ComputeGraphLayout(input), [&](std::int64_t value, std::int16_t) {
    if (value < kLowestWholeLabel || value > kHighestWholeLabel) labels_whole = false;
  });
  return labels_whole;
}

void DrawGraph(const GraphInput& input, PlanarScreen& screen, GraphLabels& labels) {
  screen.Clear();
  labels.Clear();
  // The caller refuses such input while the screen still shows text; should one come here
  // anyway, it gets a blank picture rather than a loop without end or a wrapped number.
  if (!GraphArithmeticFits(input)) return;
  LabelText label_text;
  const GraphLayout layout = ComputeGraphLayout(input);
  DrawFrame(screen);
  DrawTimeTicks(input, layout, screen, labels, label_text);
  WriteTimeUnit(screen, labels, input.interval_in_minutes ? "minutes" : "seconds");
  DrawValueAxis(input, layout, screen, labels);
  DrawDataLine(input, layout, screen);
}

}  // namespace plotlog
