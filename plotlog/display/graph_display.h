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
// them at once; a line with no terminal on it lets the time run out, and so may a slow remote
// link, whose answers then come later and are dropped (DisplayChoice::answers_pending).
inline constexpr int kTerminalAnswerMilliseconds = 500;

struct DisplayChoice {
  DisplayKind kind = DisplayKind::kText;  // never kAuto
  // Not empty when the requested display cannot be had: one line saying why, for the user.
  std::string unavailable;
  TerminalAnswers terminal;   // what the terminal said about itself, when it was asked
  // The terminal was asked and its last answer had not come in time: the answers may still
  // arrive, while the graph is shown, and are then dropped rather than taken for a key.
  bool answers_pending = false;
  std::string window_driver;  // the video driver a window opens on
};

// Resolves kAuto, or checks that a forced kind is available. Opens the console (raw keys) when
// the terminal has to be asked; keys typed meanwhile stay queued for the dialogue.
DisplayChoice ChooseDisplay(DisplayKind requested);

// The view for a choice that is available; null for kNone. Its key wait drops terminal answers
// that arrive late.
std::unique_ptr<GraphView> MakeGraphView(const DisplayChoice& choice);

}  // namespace plotlog
