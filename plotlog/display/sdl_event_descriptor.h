// The descriptor an SDL window's events arrive on, kept apart from the rest because the
// window system's headers it needs define many short macro names.
#pragma once

struct SDL_Window;

namespace plotlog {

// The X11 connection's descriptor; -1 for any other driver.
int SdlEventDescriptor(SDL_Window* window);

}  // namespace plotlog
