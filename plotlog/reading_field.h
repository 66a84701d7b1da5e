// A reading file's field turned into a reading, as common's ParseReadingField does, quickly for
// the form the writers use (blanks, a sign, digits and a point: "  23.5"), which is nearly every
// line of a long file; any other form (an exponent, a fault) goes to ParseReadingField itself.
// A field has at most 7 characters, so its digits make a whole number far below 2^53, and that
// number divided by a power of ten (both exact) rounds once, to the nearest reading, exactly as
// the full conversion does.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "common/reading_text.h"

namespace plotlog {

ParsedReading ParseDrawnField(std::string_view text);

// What ConvertShortLines took.
struct ShortLines {
  std::size_t lines = 0;      // lines converted
  std::size_t bytes = 0;      // the bytes they fill, their line ends included
  std::size_t bad_lines = 0;  // of those, the lines that are not readings
};

// The whole lines at the start of `bytes`, each converted as ParseDrawnField converts its field
// (a line's first 7 characters), into `values` and `bad` (a line that is not a reading: its
// value is the one ParseDrawnField gives), at most as many as `values` has room for. Only short
// lines are taken: ended within their first 8 bytes by CR, LF or CR LF, with 8 bytes after the
// line's start still in `bytes`, so that a CR's LF is never in bytes not yet read. Taking stops
// before the first other line (longer, ended by Ctrl-Z, or near the end of `bytes`), which the
// caller reads by the full rules.
//
// Eight bytes of a line are looked at together: where the line ends, whether its field has the
// writers' form and the digits' value come from a few operations on one 64-bit word instead of
// a loop over its characters, so a long file converts at a few nanoseconds a line.
ShortLines ConvertShortLines(std::span<const std::byte> bytes, std::span<Reading> values, std::span<bool> bad);

}  // namespace plotlog
