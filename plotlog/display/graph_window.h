// The graph in a desktop window of its own, for terminals without graphics of their own. Each
// system has its own (SDL on Linux, a plain Win32 window on Windows), chosen by the build; both
// enlarge the screen by whole factors only (window_layout.h) and are titled alike.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "plotlog/planar_screen.h"

namespace plotlog {

class GraphWindow {
 public:
  enum class Event { kNone, kKey, kClosed };

  virtual ~GraphWindow() = default;

  // Opens the window on `driver` (from FindGraphWindowDriver), as large as whole factors allow
  // on the desktop, and paints the screen.
  virtual bool Open(const std::string& driver, const PlanarScreen& screen, std::string_view title,
                    std::string& reason) = 0;
  // What the one wait (platform::WaitForInput) watches for the window's events; -1 when the
  // system gives none to wait on (the caller then wakes now and then).
  virtual int EventDescriptor() const = 0;
  // Handles everything the window has received (repainting as needed) and says whether a key
  // was pressed in it or it was closed. Leaves nothing queued, so that the next wait on
  // EventDescriptor() blocks until something new arrives.
  virtual Event HandleEvents() = 0;
  // Paints a changed screen in the open window.
  virtual void ShowScreen(const PlanarScreen& screen) = 0;
  // Safe to call twice.
  virtual void Close() = 0;
};

// Whether a window can be opened here. `desktop_only` leaves out what is not a desktop (the
// Linux console's KMS/DRM); on success `driver` is what to open it on, otherwise `reason` says in
// a few words why there is none.
bool FindGraphWindowDriver(bool desktop_only, std::string& driver, std::string& reason);
std::unique_ptr<GraphWindow> NewGraphWindow();

// The window's title: the name of what is drawn.
inline std::string GraphWindowTitle(std::string_view title) {
  return std::string(title.empty() ? std::string_view("plotlog") : title);
}

// Room kept free on the desktop for the window's frame and title bar.
inline constexpr int kWindowFrameAllowance = 64;

}  // namespace plotlog
