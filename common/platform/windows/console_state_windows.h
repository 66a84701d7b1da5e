// Inside the Windows layer only: the console as the wait and the fault handler need it.
#pragma once

#include "common/platform/windows/win32_windows.h"

namespace platform::windows {

// The console's input to wait on; nullptr when the program has no console (answers from a file
// or a pipe), which has nothing to wait on.
HANDLE ConsoleInputWaitHandle();
// Takes the console events at the head of its queue that type nothing (key releases, Shift
// alone, the mouse, focus changes) so that a wait does not wake for them again; true when what
// is left at the head types something. A change of the window's size is noted as a resize.
bool DropEventsThatTypeNothing();
// The console's modes put back at once, for a fault that ends the program.
void EmergencyRestoreConsole();

}  // namespace platform::windows
