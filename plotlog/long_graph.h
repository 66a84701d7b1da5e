// The graph of a file of more than 600 readings: the frame, the value axis (true value axis) and
// the 640 x 480 screen of the short graph, a time axis in a unit that keeps its labels short,
// and in place of the data line the column envelope: each pixel column a stroke from the lowest
// to the highest reading in it, joined to its neighbours, so that no reading, however brief, is
// hidden by thinning. Columns with no reading leave gaps, as lines that are not readings do in
// the short graph. Readings are drawn on the rows the short graph's data line would use.
#pragma once

#include <cstdint>

#include "plotlog/clock_time_axis.h"
#include "plotlog/column_envelope.h"
#include "plotlog/graph_labels.h"
#include "plotlog/planar_screen.h"
#include "plotlog/reading_table.h"
#include "plotlog/time_axis.h"

namespace plotlog {

struct LongGraphInput {
  const ColumnEnvelope* envelope = nullptr;
  GraphQuestions questions;
  // The file's line number of the envelope's first line (--range FROM); the time labels count
  // from the file's first line.
  std::int64_t first_line = 1;
  // plotlog --csv: the envelope's columns stand for clock time from the first reading's to the
  // last's, and the time axis shows clock times; nullptr counts by the interval.
  const ClockAxisInput* clock = nullptr;
};

// True when DrawLongGraph can draw it: every counted line was gathered (no more, no fewer), at
// least one is a reading, every reading is finite, and the range has a true value axis whose
// labels fit whole (as GraphArithmeticFits decides for the short graph). Refuse the file when
// false; DrawLongGraph draws nothing for such input.
bool LongGraphFits(const LongGraphInput& input);

TimeAxisInput TimeAxisInputOf(const LongGraphInput& input);

// Draws the whole graph onto a cleared screen and records every text written in `labels`
// (cleared first), in the short graph's order: frame, time ticks each with its label, the
// time-unit label, value ticks each with its label, the envelope. Allocates nothing.
// A column with a reading whose neighbours both have none is drawn three pixels wide and one
// pixel taller at each end, as the short graph draws a lone reading, so that it is not lost.
// A column cut from the one before it (a disconnect) is not joined to it.
void DrawLongGraph(const LongGraphInput& input, PlanarScreen& screen, GraphLabels& labels);

}  // namespace plotlog
