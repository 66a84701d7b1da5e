/*
 * Loads the SDL2 shared library at run time with dlopen and fills SdlLibrary's function pointers
 * by symbol name. Resolution stops at the first missing symbol, whose name becomes the reason.
 * LoadSdlLibrary makes one attempt per run and hands the same table, or the same failure reason,
 * to every later caller.
 */
#include "plotlog/display/sdl_library.h"

#include <dlfcn.h>

namespace plotlog {

namespace {

// The name the runtime package installs (the -dev package adds the unversioned one).
constexpr const char* kLibraryNames[] = {"libSDL2-2.0.so.0", "libSDL2.so"};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function, std::string& reason) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  // Only a missing symbol writes the reason, so the first failure in the chain is the one
  // reported.
  if (function == nullptr) reason = std::string("the SDL library has no ") + name;
  return function != nullptr;
}

bool LoadInto(SdlLibrary& sdl, std::string& reason) {
  void* library = nullptr;
  // The names are tried in order, and the first that opens is used.
  for (const char* name : kLibraryNames) {
    // RTLD_NOW binds every symbol of the library at load, so a broken installation fails here
    // rather than at a later call.
    library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) break;
  }
  if (library == nullptr) {
    reason = "the SDL library (libsdl2-2.0-0) is not installed";
    return false;
  }
  // Kept loaded for the rest of the run: the window lives until the program ends.
  return Resolve(library, "SDL_SetHint", sdl.SetHint, reason) &&
         Resolve(library, "SDL_SetHintWithPriority", sdl.SetHintWithPriority, reason) &&
         Resolve(library, "SDL_InitSubSystem", sdl.InitSubSystem, reason) &&
         Resolve(library, "SDL_QuitSubSystem", sdl.QuitSubSystem, reason) &&
         Resolve(library, "SDL_GetError", sdl.GetError, reason) &&
         Resolve(library, "SDL_GetCurrentVideoDriver", sdl.GetCurrentVideoDriver, reason) &&
         Resolve(library, "SDL_GetDisplayUsableBounds", sdl.GetDisplayUsableBounds, reason) &&
         Resolve(library, "SDL_CreateWindow", sdl.CreateWindow, reason) &&
         Resolve(library, "SDL_DestroyWindow", sdl.DestroyWindow, reason) &&
         Resolve(library, "SDL_StopTextInput", sdl.StopTextInput, reason) &&
         Resolve(library, "SDL_PollEvent", sdl.PollEvent, reason) &&
         Resolve(library, "SDL_GetWindowSurface", sdl.GetWindowSurface, reason) &&
         Resolve(library, "SDL_MapRGB", sdl.MapRGB, reason) &&
         Resolve(library, "SDL_UpdateWindowSurface", sdl.UpdateWindowSurface, reason) &&
         Resolve(library, "SDL_FillRect", sdl.FillRect, reason) &&
         Resolve(library, "SDL_GetWindowWMInfo", sdl.GetWindowWMInfo, reason);
}

}  // namespace

const SdlLibrary* LoadSdlLibrary(std::string& reason) {
  // Function-local statics hold the table and its outcome for the whole run.
  static SdlLibrary sdl{};
  static bool tried = false;
  static bool loaded = false;
  static std::string failure;
  // Only the first call tries to load. A failure is not retried.
  if (!tried) {
    tried = true;
    loaded = LoadInto(sdl, failure);
  }
  // On success `reason` is left untouched.
  if (!loaded) reason = failure;
  return loaded ? &sdl : nullptr;
}

}  // namespace plotlog
