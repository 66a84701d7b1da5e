// The graph in a desktop window of its own (SDL), for terminals without graphics of their own.
// Only real displays are used (X11, Wayland, the Linux console's KMS/DRM): SDL would otherwise
// fall back to an off-screen driver, open a window nobody sees and wait for a key forever.
#pragma once

#include <string>
#include <string_view>

#include "plotlog/display/graph_window.h"
#include "plotlog/planar_screen.h"

struct SDL_Window;

namespace plotlog {

class SdlGraphWindow final : public GraphWindow {
 public:
  // Whether SDL can open a video driver here. `desktop_only` leaves the console's KMS/DRM out
  // (a desktop must be running); without it that driver is tried last. On success `driver` is
  // the one found, for Open; otherwise `reason` says in a few words why there is none.
  static bool FindDriver(bool desktop_only, std::string& driver, std::string& reason);

  SdlGraphWindow() = default;
  ~SdlGraphWindow() override;
  SdlGraphWindow(const SdlGraphWindow&) = delete;
  SdlGraphWindow& operator=(const SdlGraphWindow&) = delete;

  bool Open(const std::string& driver, const PlanarScreen& screen, std::string_view title,
            std::string& reason) override;
  // Readable when the window's connection has events; -1 when the driver gives none to wait on
  // (the caller then wakes now and then).
  int EventDescriptor() const override { return event_descriptor_; }
  Event HandleEvents() override;
  void ShowScreen(const PlanarScreen& screen) override;
  void Close() override;

 private:
  void Paint();

  SDL_Window* window_ = nullptr;
  bool video_ = false;
  int event_descriptor_ = -1;
  PlanarScreen screen_;
};

}  // namespace plotlog
