// plotlog's options: where to save the picture, where to show it, and how to draw it.
#pragma once

#include <optional>

#include "common/command_line.h"
#include "plotlog/display/display_kind.h"
#include "plotlog/reading_range_option.h"
#include "plotlog/reading_table.h"

namespace plotlog {

struct PlotOptions {
  const char* png_path = nullptr;  // also save the graph here
  DisplayKind display = DisplayKind::kAuto;
  GraphStyle style = GraphStyle::kTrueValueAxis;  // --classic: the classic DOS picture
  // Answers given as options are not asked: the reading file ("-": standard input), and the time
  // between readings.
  const char* input = nullptr;
  std::optional<IntervalOption> interval;
  // --range FROM:TO: only the readings on those lines of the file are drawn.
  std::optional<ReadingRange> range;
  // --follow: the graph is drawn again as the file grows, until a key.
  bool follow = false;
  // --csv FILE: livelog's CSV log of the reading file; the time axis shows its clock times.
  const char* csv_path = nullptr;
};

PlotOptions ReadCommandLine(int argc, char** argv);

}  // namespace plotlog
