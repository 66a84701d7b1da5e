// A picture's rows as a zlib stream, the compression PNG uses for its pixels.
//
// The graph is a few thin lines and letters on black: nearly every byte repeats the one before it
// or the one above it. So the stream looks for exactly those two matches (the byte before, the
// row above) and codes them with deflate's fixed codes, which need no tables built or sent. For
// the graph it packs as small as general-purpose deflate with run-length matching, in a fraction
// of the time and with no memory beyond three rows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace plotlog {

// Fills `row` (row_bytes long) with the bytes of row number `index`; called once a row, in order.
using RowFill = std::function<void(int index, std::uint8_t* row)>;

// Appends to `out` the zlib stream (header, one deflate block, Adler-32) of `rows` rows of
// `row_bytes` bytes each (1 to 32768), taken from `fill`.
void DeflateRows(int rows, int row_bytes, const RowFill& fill, std::vector<std::uint8_t>& out);

// Appends `value` highest byte first, as zlib's check and PNG's numbers are written.
void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace plotlog
