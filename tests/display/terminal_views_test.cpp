// The views drawn by the terminal itself, as plotlog shows them (the test pattern's program, in a
// pseudo-terminal that answers as a terminal of each kind would): the picture in the alternate
// screen with the cursor hidden, drawn again when the terminal changes size, ended by a key that
// stays queued, and on the way out every picture the terminal keeps dropped before the cursor
// comes back and the alternate screen is left.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/pty_session.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PtySession;

constexpr char kEnterAlternate[] = "\x1b[?1049h";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kLeaveAlternate[] = "\x1b[?1049l";

struct ViewCase {
  const char* display;
  const char* answers;  // what the terminal says to the graphics queries; null: it is not asked
  const char* picture;  // what starts each drawing of the picture
  const char* drop;     // what drops the terminal's own pictures; empty when it keeps none
};

TEST(TerminalViewsTest, ShowRedrawOnResizeAndGiveTheTerminalBack) {
  const ViewCase cases[] = {
      {"text", nullptr, "\x1b[H\x1b[2J", ""},
      {"sixel", "\x1b[6;16;8t\x1b[?63;1;2;4;6;9;15;22c", "\x1bP0;1;0q", ""},
      {"kitty", "\x1b_Gi=4711;OK\x1b\\\x1b[6;16;8t\x1b[?62;22c", "\x1b_Ga=T,f=100", "\x1b_Ga=d,d=A,q=2\x1b\\"},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.display);
    PtySession::Options options;
    options.arguments = {SHOW_TEST_PATTERN_PATH, "--display", c.display};
    options.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "TERM=xterm"};
    options.columns = 100;
    options.rows = 40;
    PtySession program(options);
    if (c.answers != nullptr) {
      ASSERT_TRUE(program.WaitFor("\x1b[c")) << program.Output();
      program.Send(c.answers);
    }
    ASSERT_TRUE(program.WaitFor(std::string("display ") + c.display + "\r\n")) << program.Output();
    ASSERT_TRUE(program.WaitFor(c.picture)) << program.Output();
    std::string output = program.Output();
    const std::size_t entered = output.find(kEnterAlternate);
    const std::size_t hidden = output.find(kHideCursor, entered);
    ASSERT_NE(entered, std::string::npos) << output;
    ASSERT_NE(hidden, std::string::npos) << output;
    EXPECT_LT(hidden, output.find(c.picture, entered)) << "the cursor was seen over the picture";

    // A new size: the picture again, with the screen still the graph's.
    const std::size_t mark = output.size();
    program.Resize(120, 45);
    ASSERT_TRUE(program.WaitFor(c.picture, 10s, mark)) << program.Output().substr(mark);
    EXPECT_EQ(program.Output().find(kLeaveAlternate), std::string::npos) << "the resize closed the graph";

    program.Send("q");
    ASSERT_TRUE(program.WaitFor("graph closed\r\nkey left: 113\r\n")) << program.Output();
    output = program.Output();
    const std::size_t left = output.find(kLeaveAlternate);
    const std::size_t shown = output.rfind(kShowCursor, left);
    ASSERT_NE(left, std::string::npos) << output;
    ASSERT_NE(shown, std::string::npos) << output;
    EXPECT_GT(shown, output.rfind(c.picture)) << "the cursor came back before the last picture";
    if (*c.drop != '\0') {
      const std::size_t dropped = output.rfind(c.drop, shown);
      EXPECT_NE(dropped, std::string::npos) << "the terminal's pictures were left behind";
      EXPECT_GT(dropped, output.rfind(c.picture, shown));
    }
    program.Send("\r");
    EXPECT_EQ(program.WaitForExit(10s).code, 0);
  }
}

}  // namespace
