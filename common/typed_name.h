// A file name as typed: at most 20 characters, kept exactly, blanks included.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

struct TypedName {
  static constexpr std::size_t kCapacity = 20;
  std::array<char, kCapacity + 1> text{};  // always NUL-terminated, for the host's file calls
  std::size_t length = 0;

  std::string_view view() const { return {text.data(), length}; }
  const char* c_str() const { return text.data(); }
  bool empty() const { return length == 0; }
};
