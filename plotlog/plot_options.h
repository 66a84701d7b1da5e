// plotlog's options: where to save the picture, where to show it, and how to draw it.
#pragma once

#include "plotlog/display/display_kind.h"
#include "plotlog/reading_table.h"

namespace plotlog {

struct PlotOptions {
  const char* png_path = nullptr;  // also save the graph here
  DisplayKind display = DisplayKind::kAuto;
  GraphStyle style = GraphStyle::kTrueValueAxis;  // --classic: the classic DOS picture
};

PlotOptions ReadCommandLine(int argc, char** argv);

}  // namespace plotlog
