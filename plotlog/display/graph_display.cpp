/*
 * Picks the graph's display once and shows the graph there until a key. ChooseDisplay checks a
 * forced kind (terminal queries for sixel and kitty, a window driver for window). For auto it
 * tries kitty, then sixel, then a desktop window, then text. GraphDisplay runs that choice in its
 * constructor through its own ConsoleLink, and keeps a LateAnswerFilter for answers still on their
 * way. ShowUntilKey builds the view for the chosen kind, shows it, waits on it, and closes it.
 */
#include "plotlog/display/graph_display.h"

#include <cstdlib>
#include <memory>

#include "common/console_dialogue.h"
#include "common/platform/clock.h"
#include "common/platform/terminal.h"
#include "plotlog/display/graph_window.h"
#include "plotlog/display/terminal_probe.h"
#include "plotlog/views/graph_view.h"
#include "plotlog/views/terminal_picture_views.h"
#include "plotlog/views/text_view.h"
#include "plotlog/views/window_graph_view.h"

namespace plotlog {

namespace {

// Why the terminal cannot be asked about graphics; empty when it can. A terminal known to have
// no graphics is not asked either: the Linux console shows the graphics query as text.
std::string_view WhyNotAskable() {
  if (!platform::ConsoleIsTerminal()) return "the console is not a terminal";
  const char* term = std::getenv("TERM");
  // An unset or empty TERM passes both checks below, so such a terminal is still asked.
  const std::string_view name = term == nullptr ? "" : term;
  if (name == "dumb") return "the terminal (TERM=dumb) has no control sequences";
  if (name == "linux") return "the Linux console has no graphics of its own";
  return {};
}

void AskTerminal(TerminalLink& console, DisplayChoice& choice) {
  choice.terminal = ProbeTerminal(console, kTerminalAnswerMilliseconds);
  // The device attributes answer counts as the last one. Without it in time, the other answers may
  // still arrive while the graph is shown.
  choice.answers_pending = !choice.terminal.device_attributes;
}

std::string Refusal(DisplayKind kind, std::string_view why) {
  std::string line = "--display ";
  line += DisplayKindName(kind);
  line += ": ";
  line += why;
  return line;
}

DisplayChoice ChooseTerminalGraphics(DisplayKind kind, TerminalLink& console) {
  DisplayChoice choice;
  choice.kind = kind;
  if (const std::string_view why = WhyNotAskable(); !why.empty()) {
    choice.unavailable = Refusal(kind, why);
    return choice;
  }
  AskTerminal(console, choice);
  // Any kind other than kSixel that reaches here is kKitty, checked by its own answer.
  const bool available = kind == DisplayKind::kSixel ? choice.terminal.sixel : choice.terminal.kitty;
  if (!available) {
    choice.unavailable = Refusal(kind, kind == DisplayKind::kSixel
                                           ? "the terminal does not say that it shows sixel graphics"
                                           : "the terminal does not answer the kitty graphics query");
  }
  return choice;
}

}  // namespace

DisplayChoice ChooseDisplay(DisplayKind requested, TerminalLink& console) {
  DisplayChoice choice;
  choice.kind = requested;
  std::string reason;
  switch (requested) {
    case DisplayKind::kNone:
    case DisplayKind::kText:
      return choice;
    case DisplayKind::kSixel:
    case DisplayKind::kKitty:
      return ChooseTerminalGraphics(requested, console);
    case DisplayKind::kWindow:
      // false: a forced window may use the console's KMS/DRM as well as a desktop.
      if (!FindGraphWindowDriver(false, choice.window_driver, reason)) {
        choice.unavailable = Refusal(requested, reason);
      }
      return choice;
    case DisplayKind::kAuto:
      break;
  }

  // A terminal that cannot be asked skips its graphics and goes straight to a window.
  if (WhyNotAskable().empty()) {
    AskTerminal(console, choice);
    // Both pictures are exact; the PNG is much shorter than the sixel text and needs no colour
    // registers, so a terminal that offers both gets the PNG.
    if (choice.terminal.kitty) {
      choice.kind = DisplayKind::kKitty;
      return choice;
    }
    if (choice.terminal.sixel) {
      choice.kind = DisplayKind::kSixel;
      return choice;
    }
  }
  // true: unasked, auto only takes a window on a running desktop.
  if (FindGraphWindowDriver(true, choice.window_driver, reason)) {
    choice.kind = DisplayKind::kWindow;
    return choice;
  }
  choice.kind = DisplayKind::kText;
  return choice;
}

// Members start in declaration order: console_ before choice_, which asks the terminal through it,
// and choice_ before late_answers_, which takes its pending flag.
GraphDisplay::GraphDisplay(common::ConsoleDialogue& console, DisplayKind requested)
    : dialogue_(console),
      console_(console.output),
      choice_(ChooseDisplay(requested, console_)),
      late_answers_(console_, choice_.answers_pending) {
  // A refused forced display ends the program here, before the dialogue starts.
  if (!choice_.unavailable.empty()) dialogue_.exit_path.GiveUp(choice_.unavailable);
}

namespace {

// A new picture at most this often, so that a file written many times a second costs little.
constexpr std::int64_t kUpdateMilliseconds = 1000;

void FollowUntilKey(GraphView& view, ChangingPicture& changing) {
  // The view's own descriptor, such as a window's events, wakes the same wait as changes do.
  changing.AlsoWakeOn(view.OwnDescriptor());
  std::int64_t last_update = platform::MonotonicMilliseconds();
  bool changed = false;
  for (;;) {
    // With nothing changed, the wait has no timeout and ends only on a key or a change.
    int timeout_ms = -1;
    if (changed) {
      const std::int64_t now = platform::MonotonicMilliseconds();
      // Example: the last update at 0 ms and a change at 300 ms gives a 700 ms timeout. At 1000 ms
      // the picture is updated.
      if (now - last_update >= kUpdateMilliseconds) {
        // The view is redrawn only when Update reports a real change.
        if (changing.Update()) view.Redraw();
        last_update = now;
        changed = false;
        // Goes back to an unbounded wait, now that the change is taken.
        continue;
      }
      timeout_ms = static_cast<int>(last_update + kUpdateMilliseconds - now);
    }
    // Any wake other than a key falls through to collect changes. A wake with none leaves
    // `changed` as it was.
    if (view.WaitForKeyOr(changing.Descriptor(), timeout_ms) == GraphView::Wake::kKey) break;
    if (changing.TakeChanges()) changed = true;
  }
  // Detaches the view's descriptor before the view is closed.
  changing.AlsoWakeOn(-1);
}

}  // namespace

void GraphDisplay::ShowUntilKey(const PlanarScreen& screen, const GraphLabels& labels, std::string_view title,
                                ChangingPicture* changing) {
  std::unique_ptr<GraphView> view;
  switch (choice_.kind) {
    case DisplayKind::kSixel:
      // Each view gets the filter, so late terminal answers are not taken for the ending key.
      view = std::make_unique<SixelGraphView>(dialogue_, choice_.terminal, &late_answers_);
      break;
    case DisplayKind::kKitty:
      view = std::make_unique<KittyGraphView>(dialogue_, &late_answers_);
      break;
    case DisplayKind::kWindow:
      view = std::make_unique<WindowGraphView>(dialogue_, choice_.window_driver, &late_answers_);
      break;
    case DisplayKind::kText:
    // kAuto never stays after ChooseDisplay. It is shown as text only so that every case is
    // covered.
    case DisplayKind::kAuto:
      view = std::make_unique<TextView>(dialogue_, &late_answers_);
      break;
    case DisplayKind::kNone:
      // No view is built, so nothing is shown and no key is waited for.
      return;
  }
  view->Show(screen, labels, title);
  if (changing != nullptr) {
    FollowUntilKey(*view, *changing);
  } else {
    view->WaitForKey();
  }
  // Reached after either kind of wait, so the terminal is always given back.
  view->Close();
}

}  // namespace plotlog
