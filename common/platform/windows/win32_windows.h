// Inside the Windows layer only: the system's headers, with the macros that would clash with
// ordinary C++ (min, max) and the parts nothing here uses left out.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
