// Inside the Windows layer only: what the programs' small numbers stand for.
//
// Files are numbered as DOS numbered them: 0 to 2 are the process's standard input, output and
// error, 3 and 4 were the auxiliary device and the printer (none here), and a file the program
// opens gets a number above them. A device that is waited on (the serial port) gets a number of
// its own too, which WaitForInput turns back into the event to wait for.
#pragma once

#include "common/platform/files.h"
#include "common/platform/windows/win32_windows.h"

namespace platform::windows {

// The system's handle behind a file number; INVALID_HANDLE_VALUE when there is none.
HANDLE HostHandle(FileHandle handle);
// A standard handle the process did not have when it started.
bool ClosedAtStart(FileHandle handle);

// A device's numbers for the wait: `event` becomes signalled when the device has something to
// say, `device` is the device itself. -1 when no number is free.
int RegisterWaitable(HANDLE event, HANDLE device);
void ForgetWaitable(int number);
HANDLE WaitableEvent(int number);
HANDLE WaitableDevice(int number);

// The thread's window messages as a waitable: `wait` is MsgWaitForMultipleObjectsEx, handed in by
// the window that needs it so that the programs without windows do not load the window system.
// It returns WAIT_OBJECT_0 + count when messages wait.
using MessageWait = DWORD (*)(DWORD count, const HANDLE* handles, DWORD milliseconds);
int RegisterMessageQueue(MessageWait wait);
// A wait on `number` wakes for `also` as well (-1: no longer), so that one number stands for
// both where the wait takes one device (a followed file and a window's messages).
void WakeAlsoOn(int number, int also);

}  // namespace platform::windows
