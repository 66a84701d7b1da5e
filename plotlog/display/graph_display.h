// Which display shows the graph, decided once at start, before the dialogue: a display that was
// asked for and cannot be had here is refused before anything else happens.
//
// Without a choice on the command line the best one available is taken, in this order: the
// terminal's own graphics (kitty's graphics protocol, then sixel), a desktop window, symbols in
// the terminal. Nothing is said about the choice.
#pragma once

#include <string>
#include <string_view>

#include "plotlog/display/console_link.h"
#include "plotlog/display/display_kind.h"
#include "plotlog/display/late_answers.h"
#include "plotlog/display/terminal_answers.h"
#include "plotlog/graph_labels.h"
#include "plotlog/planar_screen.h"

namespace common {
class ConsoleDialogue;
}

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

// Resolves kAuto, or checks that a forced kind is available. The terminal is asked through
// `console`, which must be open with raw keys; keys typed meanwhile stay queued for the dialogue.
DisplayChoice ChooseDisplay(DisplayKind requested, TerminalLink& console);

// A picture that changes while it is shown (plotlog --follow): the display waits on its
// descriptor together with the keys and the signals, and asks for a new picture at most once a
// second, and only when something changed.
class ChangingPicture {
 public:
  virtual ~ChangingPicture() = default;
  // Readable when the picture may have to change.
  virtual int Descriptor() const = 0;
  // Folds a view's own descriptor (a window's events) into Descriptor(); -1 for none.
  virtual void AlsoWakeOn(int descriptor) = 0;
  // Takes what made Descriptor() readable: true when the picture may have to change.
  virtual bool TakeChanges() = 0;
  // Draws the picture anew onto the screen and labels being shown; true when it changed.
  virtual bool Update() = 0;
};

// The display of one run: chosen when it is made, used once to show the graph. It holds the
// console's link for the terminal's answers and the filter that drops those that come late.
class GraphDisplay {
 public:
  // Chooses as ChooseDisplay does, with the console (open already). A display that cannot be
  // had ends the program with one line saying why.
  GraphDisplay(common::ConsoleDialogue& console, DisplayKind requested);
  GraphDisplay(const GraphDisplay&) = delete;
  GraphDisplay& operator=(const GraphDisplay&) = delete;

  DisplayKind kind() const { return choice_.kind; }
  // Shows the picture until a key is pressed (the key left queued where the display allows it),
  // then gives the terminal back to text. Does nothing for kNone.
  // With `changing`, the picture is drawn again as it changes, until the key.
  void ShowUntilKey(const PlanarScreen& screen, const GraphLabels& labels, std::string_view title,
                    ChangingPicture* changing = nullptr);

 private:
  common::ConsoleDialogue& dialogue_;
  ConsoleLink console_;
  DisplayChoice choice_;
  LateAnswerFilter late_answers_;
};

}  // namespace plotlog
