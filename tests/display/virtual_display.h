// A virtual X display (Xvfb) for one test, with the programs that look at it and type into it:
// screenshots of the whole screen (ImageMagick's import), the search for a picture in them
// (compare), windows and keys (xdotool). Everything started here is ended here.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace display_test {

struct WindowGeometry {
  std::string id;  // the X window, as xdotool names it; empty for an area of the screen
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Empty when the display runs; otherwise why it does not (for GTEST_SKIP).
  const std::string& missing() const { return missing_; }
  const std::string& name() const { return name_; }

  // Runs a shell command against this display and returns its standard output.
  std::string Run(const std::string& command, int& status) const;
  // Starts a program on this display in the background; it is ended with the display.
  pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
  // True once the program has ended (and reaps it); its exit code goes to `code`.
  bool Ended(pid_t pid, int& code);

  bool Screenshot(const std::string& path) const;
  // The window whose name matches the pattern (a regular expression), waiting up to `limit`.
  bool FindWindow(const std::string& name_pattern, WindowGeometry& geometry, std::chrono::seconds limit) const;
  // Moves the pointer over the window and gives it the keyboard (a window that opened later may
  // have taken it), then types one key (an X key name) or a text ("\n" for the Return key).
  bool PressKey(const WindowGeometry& window, const std::string& key) const;
  bool TypeText(const WindowGeometry& window, const std::string& text) const;
  // Gives the window a new size in pixels, as a person dragging its corner would.
  bool ResizeWindow(WindowGeometry& window, int width, int height) const;

 private:
  std::string missing_;
  std::string name_;
  pid_t server_ = -1;
  std::vector<pid_t> clients_;
};

// The window's top-left part, `width` x `height` pixels or less: where a terminal puts a picture
// drawn at its first cell. Searching there is quick; ImageMagick takes many seconds per
// screenshot to rule out a picture on the whole screen.
WindowGeometry TopLeftOf(const WindowGeometry& window, int width, int height);

// Looks for `picture` (a file) in the part of a full-screen screenshot that `area` covers, and
// gives its top-left corner on the screen. Only an exact match counts; `why` says what the
// search found instead.
bool FindPicture(const std::string& screenshot, const WindowGeometry& area, const std::string& picture, int& x,
                 int& y, const std::string& scratch_folder, std::string* why = nullptr);

// Takes screenshots until the picture is in the area (`present`) or gone from it (!present), or
// the time is up. Returns whether it got there; when not, the last screenshot is kept in the
// temporary folder and named on standard error.
bool AwaitPicture(const VirtualDisplay& display, const WindowGeometry& area, const std::string& picture, bool present,
                  std::chrono::seconds limit, const std::string& scratch_folder);

}  // namespace display_test
