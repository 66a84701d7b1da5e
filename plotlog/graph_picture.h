// The finished graph: its pixels, and the texts written onto them, kept beside the pixels for the
// displays that write the labels as real text.
#pragma once

#include "plotlog/graph_labels.h"
#include "plotlog/planar_screen.h"

namespace plotlog {

struct GraphPicture {
  PlanarScreen screen;
  GraphLabels labels;
};

}  // namespace plotlog
