#include "plotlog/display/sdl_graph_window.h"

#include <cstdlib>
#include <memory>

#include "plotlog/display/sdl_event_descriptor.h"
#include "plotlog/display/sdl_library.h"
#include "plotlog/display/window_layout.h"

namespace plotlog {

namespace {

// Set once the library has been loaded; every use below comes after that.
const SdlLibrary* sdl = nullptr;

bool Present(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Settings that must be in place before SDL starts: the program keeps its own signal handling
// (SDL would turn the break key into a quit event), and the screen saver is left alone.
void PrepareSdl(const char* drivers) {
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl->SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  sdl->SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers, SDL_HINT_OVERRIDE);
}

bool IsModifierKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool SdlGraphWindow::FindDriver(bool desktop_only, std::string& driver, std::string& reason) {
  // Only the desktops that say they are there are tried: a driver that looks for one that is not
  // may complain on the terminal.
  std::string drivers;
  if (Present("DISPLAY")) drivers += "x11,";
  if (Present("WAYLAND_DISPLAY")) drivers += "wayland,";
  if (!desktop_only) drivers += "kmsdrm,";
  if (drivers.empty()) {
    reason = "no desktop display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  drivers.pop_back();
  sdl = LoadSdlLibrary(reason);
  if (sdl == nullptr) return false;
  PrepareSdl(drivers.c_str());
  if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = "no display to open a window on (";
    if (!Present("DISPLAY") && !Present("WAYLAND_DISPLAY")) reason += "DISPLAY and WAYLAND_DISPLAY are not set; ";
    reason += sdl->GetError();
    reason += ')';
    return false;
  }
  driver = sdl->GetCurrentVideoDriver();
  sdl->QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

bool FindGraphWindowDriver(bool desktop_only, std::string& driver, std::string& reason) {
  return SdlGraphWindow::FindDriver(desktop_only, driver, reason);
}

std::unique_ptr<GraphWindow> NewGraphWindow() { return std::make_unique<SdlGraphWindow>(); }

SdlGraphWindow::~SdlGraphWindow() { Close(); }

bool SdlGraphWindow::Open(const std::string& driver, const PlanarScreen& screen, std::string_view title,
                          std::string& reason) {
  Close();
  screen_ = screen;
  sdl = LoadSdlLibrary(reason);
  if (sdl == nullptr) return false;
  PrepareSdl(driver.c_str());
  if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = sdl->GetError();
    return false;
  }
  video_ = true;

  int scale = 1;
  SDL_Rect usable{};
  if (sdl->GetDisplayUsableBounds(0, &usable) == 0) scale = WholeScaleFor(usable.w, usable.h - kWindowFrameAllowance);
  const std::string name = GraphWindowTitle(title);
  window_ = sdl->CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             PlanarScreen::kWidth * scale, PlanarScreen::kHeight * scale,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    reason = sdl->GetError();
    Close();
    return false;
  }
  // Keys are keys here, not text for an input method.
  sdl->StopTextInput();
  event_descriptor_ = SdlEventDescriptor(window_);
  Paint();
  return true;
}

SdlGraphWindow::Event SdlGraphWindow::HandleEvents() {
  if (window_ == nullptr) return Event::kClosed;
  for (;;) {
    Event event = Event::kNone;
    bool repaint = false;
    SDL_Event received;
    while (sdl->PollEvent(&received) == 1) {
      switch (received.type) {
        case SDL_QUIT:
          event = Event::kClosed;
          break;
        case SDL_KEYDOWN:
          if (!IsModifierKey(received.key.keysym.sym) && event == Event::kNone) event = Event::kKey;
          break;
        case SDL_WINDOWEVENT:
          switch (received.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
              event = Event::kClosed;
              break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
              repaint = true;
              break;
            default:
              break;
          }
          break;
        default:
          break;
      }
    }
    if (event != Event::kNone || !repaint) return event;
    // Painting talks to the display, which can bring more events in: look again before the
    // caller goes back to waiting on the connection.
    Paint();
  }
}

void SdlGraphWindow::ShowScreen(const PlanarScreen& screen) {
  screen_ = screen;
  if (window_ != nullptr) Paint();
}

void SdlGraphWindow::Paint() {
  SDL_Surface* surface = sdl->GetWindowSurface(window_);
  if (surface == nullptr) return;
  const Uint32 black = sdl->MapRGB(surface->format, 0, 0, 0);
  const Uint32 white = sdl->MapRGB(surface->format, 255, 255, 255);
  sdl->FillRect(surface, nullptr, black);
  const WindowPlacement place = PlaceInWindow(surface->w, surface->h);
  for (int y = 0; y < PlanarScreen::kHeight; ++y) {
    ForEachLitRun(screen_, y, [&](int x, int length) {
      SDL_Rect run{place.x + x * place.scale, place.y + y * place.scale, length * place.scale, place.scale};
      sdl->FillRect(surface, &run, white);
    });
  }
  sdl->UpdateWindowSurface(window_);
}

void SdlGraphWindow::Close() {
  if (window_ != nullptr) {
    sdl->DestroyWindow(window_);
    window_ = nullptr;
  }
  event_descriptor_ = -1;
  if (video_) {
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
  }
}

}  // namespace plotlog
