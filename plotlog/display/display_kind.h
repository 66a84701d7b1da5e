// The places plotlog can show its graph in, as named on the command line.
#pragma once

#include <string_view>

namespace plotlog {

enum class DisplayKind { kAuto, kSixel, kKitty, kWindow, kText, kNone };

// Accepts exactly the names DisplayKindName gives; anything else leaves `kind` alone.
bool ParseDisplayKind(std::string_view name, DisplayKind& kind);
std::string_view DisplayKindName(DisplayKind kind);

}  // namespace plotlog
