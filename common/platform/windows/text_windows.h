// Inside the Windows layer only: text crosses into the system as UTF-16 and comes back as UTF-8,
// the form every string above this layer has (typed names, messages, the system's own words).
#pragma once

#include <string>
#include <string_view>

#include "common/platform/windows/win32_windows.h"

namespace platform::windows {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// What the system says about one of its error codes, in the user's language, as one line with no
// full stop (the form the POSIX layer's strerror gives).
std::string SystemWords(DWORD error);
// The same, kept for the life of the program, for results that carry a plain pointer.
const char* LastingSystemWords(DWORD error);

}  // namespace platform::windows
