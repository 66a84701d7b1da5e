// Which display shows the graph, decided once at start, before the dialogue: a display that was
// asked for and cannot be had here is refused before anything else happens.
//
// Without a choice on the command line the best one available is taken, in this order: the
// terminal's own graphics (kitty's graphics protocol, then sixel), a desktop window, symbols in
// the terminal. Nothing is said about the choice.
#pragma once

#include <memory>
#include <string>

#include "plotlog/display/display_kind.h"
#include "plotlog/display/terminal_answers.h"
#include "plotlog/graph_view.h"

namespace plotlog {

// How long the terminal has to answer the graphics queries. Every terminal answers the last of
// them at once; only a line with no terminal on it lets the time run out.
inline constexpr int kTerminalAnswerMilliseconds = 500;

struct DisplayChoice {
  DisplayKind kind = DisplayKind::kText;  // never kAuto
  // Not empty when the requested display cannot be had: one line saying why, for the user.
  std::string unavailable;
  TerminalAnswers terminal;   // what the terminal said about itself, when it was asked
  std::string window_driver;  // the video driver a window opens on
};

// Resolves kAuto, or checks that a forced kind is available. Opens the console (raw keys) when
// the terminal has to be asked; keys typed meanwhile stay queued for the dialogue.
DisplayChoice ChooseDisplay(DisplayKind requested);

// The view for a choice that is available; null for kNone.
std::unique_ptr<GraphView> MakeGraphView(const DisplayChoice& choice);

}  // namespace plotlog
