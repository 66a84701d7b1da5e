#include "plotlog/long_graph.h"

#include <array>
#include <span>

#include "plotlog/graph_layout.h"
#include "plotlog/planar_drawing.h"
#include "plotlog/plot_columns.h"

namespace plotlog {
namespace {

using detail::Wrap16;

// The short graph's value axis serves the envelope: a graph of just the lowest and the highest
// reading has the same span, scale, ticks and labels. `ends` must outlive the input.
GraphInput ValueAxisInput(const ColumnEnvelope& envelope, const std::array<Reading, 2>& ends) {
  GraphInput input;
  input.readings = ends;
  input.style = GraphStyle::kTrueValueAxis;
  input.low_reading = envelope.low();
  input.high_reading = envelope.high();
  return input;
}

struct ColumnRows {
  std::int16_t top = 0;     // the highest reading's row
  std::int16_t bottom = 0;  // the lowest reading's row
};

// Every reading lies within the range, so its row lies on the plot and fits 16 bits.
ColumnRows RowsOf(const EnvelopeColumn& column, Reading low_reading, double vertical_scale) {
  return {static_cast<std::int16_t>(ReadingRow(column.high, low_reading, vertical_scale)),
          static_cast<std::int16_t>(ReadingRow(column.low, low_reading, vertical_scale))};
}

void DrawTimeAxis(const TimeAxis& axis, PlanarScreen& screen, GraphLabels& labels) {
  LabelText label_text;
  for (std::size_t i = 0; i < axis.tick_count; ++i) {
    label_text.Set(axis.ticks[i].label());
    DrawTimeTick(screen, labels, axis.ticks[i].x, label_text);
  }
  WriteTimeUnit(screen, labels, TimeUnitName(axis.unit));
}

// A column alone between gaps: three pixels wide and a pixel longer at both ends.
void DrawLoneColumn(PlanarScreen& screen, std::int16_t x, ColumnRows rows) {
  for (int dx = -1; dx <= 1; ++dx) {
    DrawLine(screen, Wrap16(x + dx), Wrap16(rows.top - 1), Wrap16(x + dx), Wrap16(rows.bottom + 1), kGraphColour);
  }
}

// Neighbouring strokes that share a row already touch; otherwise a stroke from the near end of
// one to the near end of the other bridges the rows between, which the readings passed through.
void JoinColumns(PlanarScreen& screen, std::int16_t x, ColumnRows here, ColumnRows next) {
  if (next.bottom < here.top) {
    DrawDataStroke(screen, x, here.top, Wrap16(x + 1), next.bottom);
  } else if (next.top > here.bottom) {
    DrawDataStroke(screen, x, here.bottom, Wrap16(x + 1), next.top);
  }
}

void DrawEnvelope(const ColumnEnvelope& envelope, double vertical_scale, PlanarScreen& screen) {
  const Reading low_reading = envelope.low();
  for (int c = 0; c < ColumnEnvelope::kColumns; ++c) {
    const EnvelopeColumn& column = envelope.column(c);
    if (!column.has_reading) continue;
    const auto x = static_cast<std::int16_t>(kPlotLeft + c);
    const ColumnRows rows = RowsOf(column, low_reading, vertical_scale);
    const bool joined_left = c > 0 && envelope.column(c - 1).has_reading;
    const bool joined_right = c + 1 < ColumnEnvelope::kColumns && envelope.column(c + 1).has_reading;
    if (!joined_left && !joined_right) {
      DrawLoneColumn(screen, x, rows);
      continue;
    }
    DrawDataStroke(screen, x, rows.top, x, rows.bottom);
    if (joined_right) JoinColumns(screen, x, rows, RowsOf(envelope.column(c + 1), low_reading, vertical_scale));
  }
}

}  // namespace

bool LongGraphFits(const LongGraphInput& input) {
  if (input.envelope == nullptr) return false;
  const ColumnEnvelope& envelope = *input.envelope;
  if (!envelope.Complete() || !envelope.HasReading() || !envelope.AllFinite()) return false;
  const std::array<Reading, 2> ends{envelope.low(), envelope.high()};
  return GraphArithmeticFits(ValueAxisInput(envelope, ends));
}

TimeAxisInput TimeAxisInputOf(const LongGraphInput& input) {
  TimeAxisInput time;
  time.reading_count = input.envelope != nullptr ? input.envelope->line_count() : 0;
  time.reading_interval = input.questions.reading_interval;
  time.interval_in_minutes = input.questions.interval_in_minutes;
  time.first_line = input.first_line;
  return time;
}

void DrawLongGraph(const LongGraphInput& input, PlanarScreen& screen, GraphLabels& labels) {
  screen.Clear();
  labels.Clear();
  if (!LongGraphFits(input)) return;
  const ColumnEnvelope& envelope = *input.envelope;
  const std::array<Reading, 2> ends{envelope.low(), envelope.high()};
  const GraphInput value_input = ValueAxisInput(envelope, ends);
  const GraphLayout layout = ComputeGraphLayout(value_input);
  DrawFrame(screen);
  DrawTimeAxis(LayOutTimeAxis(TimeAxisInputOf(input)), screen, labels);
  DrawValueAxis(value_input, layout, screen, labels);
  DrawEnvelope(envelope, layout.vertical_scale, screen);
}

}  // namespace plotlog
