// Inside the Windows layer only: the event every wait watches for a break, a request to end or a
// resized console, the counterpart of the POSIX layer's wake-up pipe.
#pragma once

#include "common/platform/windows/win32_windows.h"

namespace platform::windows {

// Signalled when anything the flow must act on has come; nullptr before the handlers are installed.
HANDLE SignalWakeEvent();
// A console event said that the window changed its size.
void NoteResize();

}  // namespace platform::windows
