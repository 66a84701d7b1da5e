// A file made by this program and nobody else: created only where nothing has its name yet, so
// that no file or link put in a shared folder beforehand is written through. One file per
// system: the C library's "x" mode does it on POSIX systems, and Windows' msvcrt refuses that
// mode as an invalid argument (Wine's ignores it and replaces what is there).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Opened for writing bytes; null with errno set otherwise (EEXIST when the name is taken). The
// name is in the form the C library's fopen takes on this system.
std::FILE* CreateNewFile(const std::string& name);

}  // namespace platform
