// Exit codes shared by all three programs.
#pragma once

namespace common {

inline constexpr int kExitOrderly = 0;
inline constexpr int kExitCouldNotWork = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBreak = 255;
inline constexpr int kExitSignalBase = 128;

}  // namespace common
