// The live stream turned into reading texts and values, as the collection loop does it, over
// any received bytes.
#include <cmath>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/reading_text.h"
#include "fuzz/fuzz_check.h"
#include "livelog/reading_collector.h"

namespace {

bool Kept(std::uint8_t byte) { return byte >= '-' && byte <= '9'; }  // minus, point, slash, digits

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  livelog::ReadingTextCollector collector;
  std::size_t line_feeds = 0;
  std::size_t lines = 0;
  std::string expected;  // the kept bytes of the line so far, counted by hand
  collector.Clear();
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = data[i];
    if (byte == 0x0A) ++line_feeds;
    else if (Kept(byte) && expected.size() < livelog::ReadingTextCollector::kMaxLength) expected += static_cast<char>(byte);
    if (!collector.Feed(byte)) continue;

    ++lines;
    const std::string_view text = collector.text();
    const std::string shown = Escaped(text);
    FUZZ_CHECK(text.size() <= livelog::ReadingTextCollector::kMaxLength, "line %zu: text '%s'", lines,
               shown.c_str());
    for (const char c : text) {
      FUZZ_CHECK(Kept(static_cast<std::uint8_t>(c)), "line %zu: text '%s' holds a byte not kept", lines,
                 shown.c_str());
    }
    FUZZ_CHECK(text == expected, "line %zu: text '%s', the bytes give '%s'", lines, shown.c_str(),
               Escaped(expected).c_str());

    const std::optional<Reading> reading = livelog::ParseReadingText(text);
    const ParsedReading parsed = ParseReadingField(text);
    FUZZ_CHECK(reading.has_value() == (parsed.error_position == 0), "line %zu: '%s' a reading: %d", lines,
               shown.c_str(), reading.has_value() ? 1 : 0);
    const Reading value = reading.value_or(0.0);
    FUZZ_CHECK(value == (parsed.error_position == 0 ? parsed.value : 0.0), "line %zu: '%s' gave %.17g",
               lines, shown.c_str(), value);
    // Six characters of these spell at most 999999 and nothing finer than 1e-5; no exponent.
    FUZZ_CHECK(std::fabs(value) <= 999999.0 && !(value == 0.0 && std::signbit(value)),
               "line %zu: '%s' gave %.17g", lines, shown.c_str(), value);
    if (value != 0.0) FUZZ_CHECK(std::fabs(value) >= 1e-5, "line %zu: '%s' gave %.17g", lines, shown.c_str(), value);

    collector.Clear();
    expected.clear();
  }
  FUZZ_CHECK(lines == line_feeds, "%zu lines from %zu line feeds", lines, line_feeds);
  return 0;
}
