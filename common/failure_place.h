// Where a failed check stands in the program: a module number and a line, printed as two
// groups of four upper-case hexadecimal digits.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

struct FailurePlace {
  std::uint16_t module = 0;
  std::uint16_t position = 0;
};

// Modules are numbered from their source file's name, so a place stays the same from build to
// build as long as the file and the line do.
constexpr std::uint16_t ModuleNumber(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;
  for (char c : file_name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

constexpr FailurePlace PlaceOf(const std::source_location& where) {
  return {ModuleNumber(where.file_name()), static_cast<std::uint16_t>(where.line())};
}
