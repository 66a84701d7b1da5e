// The graph as text for any terminal: each character cell shows 2 x 4 dots with the Unicode
// braille symbols, and the labels are put as real text where they fall, so that numbers stay
// readable at any size. No I/O: the result is the bytes a terminal is given.
#pragma once

#include <string>

#include "common/platform/terminal.h"
#include "plotlog/graph_labels.h"
#include "plotlog/planar_screen.h"

namespace plotlog {

// The cells the picture takes: the whole terminal, unless that would stretch the 4:3 screen by
// more than a third in one direction; then the picture is narrowed (or lowered) and centred.
struct BrailleArea {
  int left = 0;  // first column, counted from 0
  int top = 0;   // first row, counted from 0
  int columns = 0;
  int rows = 0;
};

BrailleArea FitBrailleArea(const platform::ConsoleSize& terminal);

// Replaces `out` with the bytes that clear the terminal and draw the picture. A dot is lit when
// any pixel under it is lit, so one-pixel lines survive any shrinking; the pixels of the labels'
// glyphs are left out, since the labels themselves are written as text.
void RenderBraille(const PlanarScreen& screen, const GraphLabels& labels,
                   const platform::ConsoleSize& terminal, std::string& out);

}  // namespace plotlog
