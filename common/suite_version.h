// The version every program of the suite reports with --version.
#pragma once

#include <string_view>

inline constexpr std::string_view kSuiteVersion = "1.0.0";
