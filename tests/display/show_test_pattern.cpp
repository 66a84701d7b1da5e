// plotlog's first and last steps with a fixed picture instead of a reading file: the display
// chosen and the test pattern shown by plotlog's own GraphDisplay, until a key is pressed; then
// it reports what the wait left queued. The end-to-end tests run it in a terminal under a
// virtual display; it also serves for a look by eye.
//
//   show_test_pattern [--display auto|sixel|kitty|window|text|none] [--title TEXT]
//
// Each line it writes also goes to the file named by SHOW_TEST_PATTERN_REPORT, if set, for a
// test that cannot read the terminal's screen.
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "common/console_dialogue.h"
#include "common/platform/terminal.h"
#include "plotlog/display/graph_display.h"
#include "plotlog/graph_picture.h"
#include "tests/display/test_pattern.h"

namespace {

void Say(common::ConsoleDialogue& console, const std::string& line) {
  console.output.WriteText(line);
  console.output.EndLine();
  if (const char* report = std::getenv("SHOW_TEST_PATTERN_REPORT")) {
    std::ofstream(report, std::ios::app) << line << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  plotlog::DisplayKind kind = plotlog::DisplayKind::kAuto;
  std::string title = "test pattern";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--display" && plotlog::ParseDisplayKind(argv[i + 1], kind)) continue;
    if (option == "--title") {
      title = argv[i + 1];
      continue;
    }
    return common::kExitUsage;
  }
  common::ConsoleDialogue console;
  console.OpenConsole();
  static plotlog::GraphPicture picture{display_test::PatternScreen(), {}};
  plotlog::GraphDisplay display(console, kind);
  Say(console, "display " + std::string(plotlog::DisplayKindName(display.kind())));
  display.ShowUntilKey(picture.screen, picture.labels, title);
  Say(console, "graph closed");
  // What the wait left queued, for the test to see.
  Say(console, platform::ConsoleKeyWaiting() ? "key left: " + std::to_string(platform::ConsoleReadByte()) : "no key left");
  // Stays until told to go, so that a screenshot can show the text after the graph.
  console.keys.WaitForKey();
  console.exit_path.EndProgram(common::kExitOrderly);
}
