// The desktop window on a virtual X display: what it shows is compared with the screen enlarged
// by the whole factor the desktop allows, and a key typed into it is seen.
#include "plotlog/display/sdl_graph_window.h"

#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/display/image_tools.h"
#include "tests/display/test_pattern.h"
#include "tests/display/virtual_display.h"

namespace {

using namespace std::chrono_literals;
using display_test::VirtualDisplay;
using display_test::WindowGeometry;
using plotlog::SdlGraphWindow;

// Handles the window's events until one of them ends the wait, blocking in between.
SdlGraphWindow::Event AwaitEvent(SdlGraphWindow& window, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const SdlGraphWindow::Event event = window.HandleEvents();
    if (event != SdlGraphWindow::Event::kNone) return event;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return event;
    pollfd wait{window.EventDescriptor(), POLLIN, 0};
    ::poll(&wait, 1, static_cast<int>(left.count()));
  }
}

// Puts a variable of the environment back as it was.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    if (value != nullptr) value_ = value;
    had_ = value != nullptr;
  }
  ~SavedVariable() {
    if (had_) {
      ::setenv(name_, value_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string value_;
  bool had_ = false;
};

class SdlGraphWindowTest : public ::testing::Test {
 protected:
  SavedVariable display_variable_{"DISPLAY"};
  SavedVariable wayland_variable_{"WAYLAND_DISPLAY"};
  display_test::ScratchFolder folder_;
};

TEST_F(SdlGraphWindowTest, ShowsTheScreenEnlargedByAWholeFactorAndEndsOnAKey) {
  // Room for twice the size, not three times: the window is 1280 x 960.
  VirtualDisplay display(1400, 1100);
  if (!display.missing().empty()) GTEST_SKIP() << display.missing();
  ::setenv("DISPLAY", display.name().c_str(), 1);

  std::string driver;
  std::string reason;
  ASSERT_TRUE(SdlGraphWindow::FindDriver(true, driver, reason)) << reason;
  EXPECT_EQ(driver, "x11");

  const plotlog::PlanarScreen screen = display_test::PatternScreen();
  SdlGraphWindow window;
  ASSERT_TRUE(window.Open(driver, screen, "graph window test", reason)) << reason;
  ASSERT_GE(window.EventDescriptor(), 0) << "an X11 window has a connection to wait on";

  WindowGeometry geometry;
  ASSERT_TRUE(display.FindWindow("^graph window test$", geometry, 10s));
  EXPECT_EQ(geometry.width, 1280);
  EXPECT_EQ(geometry.height, 960);
  AwaitEvent(window, 200ms);  // the first expose paints

  const std::string expected = folder_.File("expected.png");
  ASSERT_TRUE(display_test::WriteGrayPng(display_test::EnlargedImage(screen, 2), expected, reason)) << reason;
  EXPECT_TRUE(display_test::AwaitPicture(display, geometry, expected, true, 10s, folder_.path()))
      << "the window does not show the screen enlarged twice";

  ASSERT_TRUE(display.PressKey(geometry, "Shift_L"));
  EXPECT_EQ(AwaitEvent(window, 500ms), SdlGraphWindow::Event::kNone) << "a modifier alone is no key";
  ASSERT_TRUE(display.PressKey(geometry, "x"));
  EXPECT_EQ(AwaitEvent(window, 10s), SdlGraphWindow::Event::kKey);

  window.Close();
  window.Close();
  EXPECT_TRUE(display_test::AwaitPicture(display, geometry, expected, false, 10s, folder_.path()))
      << "the window is still there after Close";
}

TEST_F(SdlGraphWindowTest, NoDisplayMeansNoDriver) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  std::string driver;
  std::string reason;
  EXPECT_FALSE(SdlGraphWindow::FindDriver(true, driver, reason));
  EXPECT_NE(reason.find("DISPLAY"), std::string::npos) << reason;
  // Also when the console's display may be tried, SDL must not fall back to an off-screen driver.
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine has a KMS/DRM display";
  EXPECT_FALSE(SdlGraphWindow::FindDriver(false, driver, reason));
  EXPECT_FALSE(reason.empty());
}

}  // namespace
