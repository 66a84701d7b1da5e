/*
 * Prints one tab-separated row of the benchmark table and builds its cells printf-style into a
 * std::string.
 */
#include "bench/support/bench_row.h"

#include <cstdarg>
#include <cstdio>

namespace bench {

void PrintRow(std::string_view figure, std::string_view target, std::string_view measured,
              std::string_view peer, Verdict verdict) {
  // Any verdict other than pass or fail prints as info.
  const char* said = verdict == Verdict::kPass ? "PASS" : verdict == Verdict::kFail ? "FAIL" : "info";
  // Each cell goes through %.*s with its length, since a string_view need not end in a null.
  std::printf("%.*s\t%.*s\t%.*s\t%.*s\t%s\n", static_cast<int>(figure.size()), figure.data(),
              static_cast<int>(target.size()), target.data(), static_cast<int>(measured.size()), measured.data(),
              static_cast<int>(peer.size()), peer.data(), said);
  std::fflush(stdout);
}

std::string Text(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  // Text longer than 511 characters is cut short by vsnprintf.
  return buffer;
}

}  // namespace bench
