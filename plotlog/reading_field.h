// A reading file's field turned into a reading, as common's ParseReadingField does, quickly for
// the form the writers use (blanks, a sign, digits and a point: "  23.5"), which is nearly every
// line of a long file; any other form (an exponent, a fault) goes to ParseReadingField itself.
// A field has at most 7 characters, so its digits make a whole number far below 2^53, and that
// number divided by a power of ten (both exact) rounds once, to the nearest reading, exactly as
// the full conversion does.
#pragma once

#include <string_view>

#include "common/reading_text.h"

namespace plotlog {

ParsedReading ParseDrawnField(std::string_view text);

}  // namespace plotlog
