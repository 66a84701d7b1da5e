// SDL, loaded when a window is wanted rather than linked: a linked SDL makes every start of
// plotlog load the whole desktop stack (X11, Wayland, sound libraries) before its first prompt,
// even when the graph is shown in the terminal or only saved.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

namespace plotlog {

struct SdlLibrary {
  decltype(&::SDL_SetHint) SetHint;
  decltype(&::SDL_SetHintWithPriority) SetHintWithPriority;
  decltype(&::SDL_InitSubSystem) InitSubSystem;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem;
  decltype(&::SDL_GetError) GetError;
  decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&::SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
  decltype(&::SDL_CreateWindow) CreateWindow;
  decltype(&::SDL_DestroyWindow) DestroyWindow;
  decltype(&::SDL_StopTextInput) StopTextInput;
  decltype(&::SDL_PollEvent) PollEvent;
  decltype(&::SDL_GetWindowSurface) GetWindowSurface;
  decltype(&::SDL_MapRGB) MapRGB;
  decltype(&::SDL_FillRect) FillRect;
  decltype(&::SDL_UpdateWindowSurface) UpdateWindowSurface;
  decltype(&::SDL_GetWindowWMInfo) GetWindowWMInfo;
};

// The library, loaded on first use; null (with the reason) when it is not installed.
const SdlLibrary* LoadSdlLibrary(std::string& reason);

}  // namespace plotlog
