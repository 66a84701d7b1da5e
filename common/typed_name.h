// A file name as typed: kept whole and exactly, blanks included, up to the longest path the host
// takes (PATH_MAX is 4096 with its NUL). The line editor takes no more characters than this, so a
// name is never cut after it was shown whole.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The longest line that can be typed as an answer; the line editor stops taking characters there.
inline constexpr std::size_t kLongestTypedLine = 4095;

struct TypedName {
  static constexpr std::size_t kCapacity = kLongestTypedLine;
  std::array<char, kCapacity + 1> text{};  // always NUL-terminated, for the host's file calls
  std::size_t length = 0;

  std::string_view view() const { return {text.data(), length}; }
  const char* c_str() const { return text.data(); }
  bool empty() const { return length == 0; }
};
