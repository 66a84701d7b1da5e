#include "plotlog/display/graph_display.h"

#include <cstdlib>
#include <string_view>

#include "common/platform/terminal.h"
#include "plotlog/display/console_link.h"
#include "plotlog/display/late_answers.h"
#include "plotlog/display/sdl_graph_window.h"
#include "plotlog/display/terminal_graph_views.h"
#include "plotlog/display/terminal_probe.h"
#include "plotlog/display/window_graph_view.h"
#include "plotlog/text_view.h"

namespace plotlog {

namespace {

// Why the terminal cannot be asked about graphics; empty when it can. A terminal known to have
// no graphics is not asked either: the Linux console shows the graphics query as text.
std::string_view WhyNotAskable() {
  platform::OpenConsole();
  if (!platform::ConsoleIsTerminal()) return "the console is not a terminal";
  const char* term = std::getenv("TERM");
  const std::string_view name = term == nullptr ? "" : term;
  if (name == "dumb") return "the terminal (TERM=dumb) has no control sequences";
  if (name == "linux") return "the Linux console has no graphics of its own";
  return {};
}

// One console, one graph per run: the link and the filter of late answers live as long as the
// program.
ConsoleLink console_link;
LateAnswerFilter late_answers(console_link, false);

void AskTerminal(DisplayChoice& choice) {
  choice.terminal = ProbeTerminal(console_link, kTerminalAnswerMilliseconds);
  choice.answers_pending = !choice.terminal.device_attributes;
}

std::string Refusal(DisplayKind kind, std::string_view why) {
  std::string line = "--display ";
  line += DisplayKindName(kind);
  line += ": ";
  line += why;
  return line;
}

DisplayChoice ChooseTerminalGraphics(DisplayKind kind) {
  DisplayChoice choice;
  choice.kind = kind;
  if (const std::string_view why = WhyNotAskable(); !why.empty()) {
    choice.unavailable = Refusal(kind, why);
    return choice;
  }
  AskTerminal(choice);
  const bool available = kind == DisplayKind::kSixel ? choice.terminal.sixel : choice.terminal.kitty;
  if (!available) {
    choice.unavailable = Refusal(kind, kind == DisplayKind::kSixel
                                           ? "the terminal does not say that it shows sixel graphics"
                                           : "the terminal does not answer the kitty graphics query");
  }
  return choice;
}

}  // namespace

DisplayChoice ChooseDisplay(DisplayKind requested) {
  DisplayChoice choice;
  choice.kind = requested;
  std::string reason;
  switch (requested) {
    case DisplayKind::kNone:
    case DisplayKind::kText:
      return choice;
    case DisplayKind::kSixel:
    case DisplayKind::kKitty:
      return ChooseTerminalGraphics(requested);
    case DisplayKind::kWindow:
      if (!SdlGraphWindow::FindDriver(false, choice.window_driver, reason)) {
        choice.unavailable = Refusal(requested, reason);
      }
      return choice;
    case DisplayKind::kAuto:
      break;
  }

  if (WhyNotAskable().empty()) {
    AskTerminal(choice);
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
  if (SdlGraphWindow::FindDriver(true, choice.window_driver, reason)) {
    choice.kind = DisplayKind::kWindow;
    return choice;
  }
  choice.kind = DisplayKind::kText;
  return choice;
}

std::unique_ptr<GraphView> MakeGraphView(const DisplayChoice& choice) {
  late_answers = LateAnswerFilter(console_link, choice.answers_pending);
  KeyFilter* const keys = &late_answers;
  switch (choice.kind) {
    case DisplayKind::kSixel:
      return std::make_unique<SixelGraphView>(choice.terminal, keys);
    case DisplayKind::kKitty:
      return std::make_unique<KittyGraphView>(keys);
    case DisplayKind::kWindow:
      return std::make_unique<WindowGraphView>(choice.window_driver, keys);
    case DisplayKind::kNone:
      return nullptr;
    case DisplayKind::kAuto:
    case DisplayKind::kText:
      break;
  }
  return std::make_unique<TextView>(keys);
}

}  // namespace plotlog
