// The displays seen as a person sees them: a real xterm (as a VT340, with sixel graphics) on a
// virtual X display, screenshots compared with the picture, keys typed with xdotool. The
// program in the terminal is the test pattern's stand-in for plotlog's last step, or plotlog
// itself once it is built.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/reading_text.h"
#include "plotlog/graph_layout.h"
#include "plotlog/graph_picture.h"
#include "tests/display/image_tools.h"
#include "tests/display/test_pattern.h"
#include "tests/display/virtual_display.h"

namespace {

using namespace std::chrono_literals;
using display_test::VirtualDisplay;
using display_test::WindowGeometry;

constexpr char kXterm[] = "/usr/bin/xterm";

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Waits until the file holds the text; files are written by the program under test.
bool AwaitInFile(const std::string& path, const std::string& text, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (ReadWhole(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

class XtermDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display_test::HaveProgram(kXterm)) GTEST_SKIP() << "xterm is not installed (apt-get install xterm)";
    if (!display_.missing().empty()) GTEST_SKIP() << display_.missing();
  }

  // An xterm at the screen's top-left corner, as a VT340 with 256 colour registers, running the
  // command through the shell in the scratch folder. It stays open after the command ends.
  WindowGeometry StartXterm(const std::string& title, const std::string& geometry, const std::string& command,
                            const std::vector<std::string>& environment = {}) {
    display_.Start({kXterm, "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340", "-xrm",
                    "XTerm*numColorRegisters: 256", "-xrm", "XTerm*allowTitleOps: false", "-title", title,
                    "-geometry", geometry, "-hold", "-e", "/bin/sh", "-c", "cd " + display_test::ShellQuote(folder_.path()) + " && " + command},
                   environment);
    WindowGeometry window;
    EXPECT_TRUE(display_.FindWindow("^" + title + "$", window, 15s)) << "no xterm window";
    return window;
  }

  std::string ExpectedPicture(const display_test::GrayImage& image, const std::string& name) {
    const std::string path = folder_.File(name);
    std::string error;
    EXPECT_TRUE(display_test::WriteGrayPng(image, path, error)) << error;
    return path;
  }

  VirtualDisplay display_{1400, 800};
  display_test::ScratchFolder folder_;
};

TEST_F(XtermDisplayTest, SixelPictureIsExactAndAKeyReturnsToTheTextLeavingTheKeyQueued) {
  const std::string report = folder_.File("report.txt");
  const WindowGeometry terminal = StartXterm(
      "sixel pattern", "110x42+0+0", display_test::ShellQuote(SHOW_TEST_PATTERN_PATH) + " --display sixel",
      {"SHOW_TEST_PATTERN_REPORT=" + report});
  ASSERT_TRUE(AwaitInFile(report, "display sixel\n", 15s)) << ReadWhole(report);

  const std::string picture = ExpectedPicture(display_test::ExpectedImage(display_test::PatternScreen()), "pattern.png");
  const WindowGeometry corner = display_test::TopLeftOf(terminal, 660, 500);
  ASSERT_TRUE(display_test::AwaitPicture(display_, corner, picture, true, 15s, folder_.path()))
      << "the terminal does not show the screen pixel for pixel";

  ASSERT_TRUE(display_.PressKey(terminal, "x"));
  EXPECT_TRUE(AwaitInFile(report, "graph closed\nkey left: 120\n", 10s)) << ReadWhole(report);
  EXPECT_TRUE(display_test::AwaitPicture(display_, corner, picture, false, 10s, folder_.path()))
      << "the picture is still there after the key";
}

TEST_F(XtermDisplayTest, SmallTerminalGetsTheLargestPictureThatFits) {
  const std::string report = folder_.File("report.txt");
  // 80 x 30 cells of 6 x 13 pixels: 480 x 390, less the row kept free below the picture: room
  // for 480 x 360, three quarters of the size, a factor that is not whole.
  const WindowGeometry terminal = StartXterm(
      "small sixel", "80x30+0+0", display_test::ShellQuote(SHOW_TEST_PATTERN_PATH) + " --display sixel",
      {"SHOW_TEST_PATTERN_REPORT=" + report});
  ASSERT_TRUE(AwaitInFile(report, "display sixel\n", 15s)) << ReadWhole(report);
  const std::string picture =
      ExpectedPicture(display_test::ExpectedImage(display_test::PatternScreen(), 480, 360), "shrunk.png");
  EXPECT_TRUE(display_test::AwaitPicture(display_, display_test::TopLeftOf(terminal, 500, 380), picture, true, 15s,
                                         folder_.path()))
      << "the terminal does not show the screen shrunk to 480 x 360";
}

TEST_F(XtermDisplayTest, ResizedTerminalGetsThePictureFittedAgain) {
  const std::string report = folder_.File("report.txt");
  WindowGeometry terminal = StartXterm("resized sixel", "110x42+0+0",
                                       display_test::ShellQuote(SHOW_TEST_PATTERN_PATH) + " --display sixel",
                                       {"SHOW_TEST_PATTERN_REPORT=" + report});
  ASSERT_TRUE(AwaitInFile(report, "display sixel\n", 15s)) << ReadWhole(report);
  const std::string full = ExpectedPicture(display_test::ExpectedImage(display_test::PatternScreen()), "full.png");
  ASSERT_TRUE(display_test::AwaitPicture(display_, display_test::TopLeftOf(terminal, 660, 500), full, true, 15s,
                                         folder_.path()));
  ASSERT_TRUE(display_.ResizeWindow(terminal, 484, 394));
  const std::string shrunk =
      ExpectedPicture(display_test::ExpectedImage(display_test::PatternScreen(), 480, 360), "shrunk.png");
  EXPECT_TRUE(display_test::AwaitPicture(display_, display_test::TopLeftOf(terminal, 500, 380), shrunk, true, 15s,
                                         folder_.path()))
      << "the picture was not fitted to the smaller terminal";
}

TEST_F(XtermDisplayTest, WindowEndsOnAKeyInItOrInTheTerminal) {
  struct Case {
    const char* name;
    bool key_in_window;
    const char* left;
  };
  const Case cases[] = {
      {"key in the window is used up there", true, "no key left\n"},
      {"key in the terminal stays queued", false, "key left: 120\n"},
  };
  const std::string picture = ExpectedPicture(display_test::ExpectedImage(display_test::PatternScreen()), "pattern.png");
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string report = folder_.File("report" + std::to_string(run) + ".txt");
    const std::string title = "pattern window " + std::to_string(run);
    // A small terminal in the corner, clear of the window in the middle of the screen.
    const WindowGeometry terminal = StartXterm(
        "terminal " + std::to_string(run++), "40x8+0+0",
        display_test::ShellQuote(SHOW_TEST_PATTERN_PATH) + " --display window --title " + display_test::ShellQuote(title),
        {"SHOW_TEST_PATTERN_REPORT=" + report});
    WindowGeometry window;
    ASSERT_TRUE(display_.FindWindow("^" + title + "$", window, 15s)) << ReadWhole(report);
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 480);
    ASSERT_TRUE(display_test::AwaitPicture(display_, window, picture, true, 15s, folder_.path()))
        << "the window does not show the screen pixel for pixel";

    ASSERT_TRUE(display_.PressKey(c.key_in_window ? window : terminal, "x"));
    EXPECT_TRUE(AwaitInFile(report, std::string("graph closed\n") + c.left, 10s)) << ReadWhole(report);
    EXPECT_TRUE(display_test::AwaitPicture(display_, window, picture, false, 10s, folder_.path()))
        << "the window is still there after the key";
  }
}

// plotlog itself, once it is built: the graph of a sample file, drawn here the same way, must be
// on the screen pixel for pixel.
class PlotlogDisplayTest : public XtermDisplayTest {
 protected:
  void SetUp() override {
    XtermDisplayTest::SetUp();
    if (IsSkipped()) return;
    if (std::string(PLOTLOG_PATH).empty() || !display_test::HaveProgram(PLOTLOG_PATH)) {
      GTEST_SKIP() << "plotlog is not built (target plotlog)";
    }
    std::string lines;
    for (Reading reading : kReadings) {
      lines += FormatReading(reading).view();
      lines += "\r\n";
    }
    ASSERT_TRUE(display_test::WriteFile(folder_.File("data.txt"), lines));
  }

  // The graph of the sample file, drawn as plotlog draws it.
  static const plotlog::PlanarScreen& ExpectedScreen() {
    static plotlog::GraphPicture picture;
    plotlog::GraphInput input;
    input.readings = kReadings;
    input.low_reading = 18.5;
    input.high_reading = 26.9;
    input.reading_interval = 5;
    input.interval_in_minutes = false;
    plotlog::DrawGraph(input, picture.screen, picture.labels);
    return picture.screen;
  }

  // Starts plotlog in an xterm and answers its questions: the sample file, seconds, 5.
  WindowGeometry StartPlotlog(const std::string& title, const std::string& display) {
    const WindowGeometry terminal = StartXterm(
        title, "110x42+0+0",
        display_test::ShellQuote(PLOTLOG_PATH) + " --display " + display + "; echo $? > status.txt");
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(display_.TypeText(terminal, "data.txt\nn\n5\n"));
    return terminal;
  }

  static constexpr Reading kReadings[] = {18.5, 19.0, 20.2, 21.7, 23.4, 24.9, 26.9, 25.1, 22.0, 20.4, 19.6, 21.3};
};

TEST_F(PlotlogDisplayTest, SixelGraphIsExactAndAKeyEndsTheProgram) {
  const WindowGeometry terminal = StartPlotlog("plotlog sixel", "sixel");
  const std::string picture = ExpectedPicture(display_test::ExpectedImage(ExpectedScreen()), "graph.png");
  const WindowGeometry corner = display_test::TopLeftOf(terminal, 660, 500);
  ASSERT_TRUE(display_test::AwaitPicture(display_, corner, picture, true, 20s, folder_.path()))
      << "plotlog's graph is not on the screen pixel for pixel";
  ASSERT_TRUE(display_.PressKey(terminal, "x"));
  EXPECT_TRUE(AwaitInFile(folder_.File("status.txt"), "0\n", 10s)) << ReadWhole(folder_.File("status.txt"));
  EXPECT_TRUE(display_test::AwaitPicture(display_, corner, picture, false, 10s, folder_.path()))
      << "the graph is still there after the key";
}

TEST_F(PlotlogDisplayTest, WindowGraphIsExactTitledWithTheFileAndClosedByAKey) {
  StartPlotlog("plotlog window", "window");
  WindowGeometry window;
  ASSERT_TRUE(display_.FindWindow("data\\.txt", window, 20s)) << "no window titled with the file name";
  // The window is enlarged by a whole factor: compare with the graph enlarged the same way.
  const int scale = window.width / plotlog::PlanarScreen::kWidth;
  const std::string picture = ExpectedPicture(display_test::EnlargedImage(ExpectedScreen(), scale), "graph.png");
  ASSERT_TRUE(display_test::AwaitPicture(display_, window, picture, true, 20s, folder_.path()))
      << "plotlog's window does not show the graph pixel for pixel";
  ASSERT_TRUE(display_.PressKey(window, "x"));
  EXPECT_TRUE(AwaitInFile(folder_.File("status.txt"), "0\n", 10s)) << ReadWhole(folder_.File("status.txt"));
  EXPECT_TRUE(display_test::AwaitPicture(display_, window, picture, false, 10s, folder_.path()))
      << "the window is still there after the key";
}

}  // namespace
