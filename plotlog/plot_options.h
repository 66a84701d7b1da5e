// plotlog's options: where to save the picture and where to show it.
#pragma once

#include "plotlog/display/display_kind.h"

namespace plotlog {

struct PlotOptions {
  const char* png_path = nullptr;  // also save the graph here
  DisplayKind display = DisplayKind::kAuto;
};

PlotOptions ReadCommandLine(int argc, char** argv);

}  // namespace plotlog
