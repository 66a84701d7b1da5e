// The choice of display as the program makes it at start, in a pseudo-terminal that answers no
// query (as a serial line or a very plain terminal would) and with no desktop.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/pty_session.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PtySession;

PtySession::Options PatternProgram(const std::string& display) {
  PtySession::Options options;
  options.arguments = {SHOW_TEST_PATTERN_PATH, "--display", display};
  // No desktop (an empty variable counts as none), and a terminal that may be asked.
  options.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "TERM=xterm"};
  return options;
}

TEST(DisplayChoiceTest, ForcedDisplayThatCannotBeHadIsRefusedBeforeAnythingElse) {
  struct Case {
    const char* display;
    const char* reason;
  };
  const Case cases[] = {
      {"window", "--display window: no display to open a window on"},
      {"sixel", "--display sixel: the terminal does not say that it shows sixel graphics"},
      {"kitty", "--display kitty: the terminal does not answer the kitty graphics query"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    PtySession program(PatternProgram(c.display));
    const testing_support::ExitStatus status = program.WaitForExit(10s);
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 1);
    const std::string output = program.Output();
    EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    EXPECT_EQ(output.find("display " + std::string(c.display) + "\r\n"), std::string::npos) << "went on: " << output;
  }
}

TEST(DisplayChoiceTest, AutoFallsBackToTextKeepingAKeyTypedWhileTheTerminalWasAsked) {
  PtySession program(PatternProgram("auto"));
  // Typed at once: it arrives while the program waits for answers that never come.
  program.Send("z");
  ASSERT_TRUE(program.WaitFor("display text\r\n", 10s)) << program.Output();
  // The key typed early ends the graph at once and is still there afterwards.
  ASSERT_TRUE(program.WaitFor("graph closed\r\nkey left: 122\r\n", 10s)) << program.Output();
  program.Send("\r");
  EXPECT_EQ(program.WaitForExit(10s).code, 0);
}

}  // namespace
