/*
 * Gets the file descriptor of an SDL window's X11 connection, for the caller's wait. A build
 * without X11, a failed load or another subsystem gives -1.
 */
#include "plotlog/display/sdl_event_descriptor.h"

#include "plotlog/display/sdl_library.h"

namespace plotlog {

int SdlEventDescriptor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  std::string not_loaded;
  const SdlLibrary* sdl = LoadSdlLibrary(not_loaded);
  if (sdl == nullptr) return -1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl->GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

}  // namespace plotlog
