// Clang before 15 lacks the builtin that the standard library's <source_location> is built on,
// so with clang 14 that header declares nothing. This gives the same interface from the
// builtins clang 14 does have: a default argument still takes the caller's place.
// Forced into every file of a fuzz build made with such a clang (see CMakeLists.txt).
#pragma once

#if defined(__clang__) && !__has_builtin(__builtin_source_location)
#include <source_location>  // first, so that its guard keeps it from coming back later

namespace std {
struct source_location {
  static constexpr source_location current(const char* file = __builtin_FILE(),
                                          const char* function = __builtin_FUNCTION(),
                                          unsigned line = __builtin_LINE(),
                                          unsigned column = __builtin_COLUMN()) noexcept {
    source_location place;
    place.file_ = file;
    place.function_ = function;
    place.line_ = line;
    place.column_ = column;
    return place;
  }
  constexpr source_location() noexcept = default;
  constexpr unsigned line() const noexcept { return line_; }
  constexpr unsigned column() const noexcept { return column_; }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr const char* function_name() const noexcept { return function_; }

 private:
  const char* file_ = "";
  const char* function_ = "";
  unsigned line_ = 0;
  unsigned column_ = 0;
};
}  // namespace std
#endif
