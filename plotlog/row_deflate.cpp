#include "plotlog/row_deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace plotlog {

namespace {

// A code as it goes into the stream: deflate takes bits from the low end of each byte first, and
// its Huffman codes highest bit first, so a code is kept here with its bits already reversed.
struct Code {
  std::uint32_t bits = 0;
  int length = 0;
};

constexpr std::uint32_t Reversed(std::uint32_t value, int length) {
  std::uint32_t reversed = 0;
  for (int i = 0; i < length; ++i) reversed |= ((value >> i) & 1u) << (length - 1 - i);
  return reversed;
}

// Deflate's fixed literal/length code: symbol 0-143 in 8 bits, 144-255 in 9, 256-279 in 7,
// 280-287 in 8.
constexpr Code FixedSymbol(int symbol) {
  if (symbol < 144) return {Reversed(0x30u + static_cast<std::uint32_t>(symbol), 8), 8};
  if (symbol < 256) return {Reversed(0x190u + static_cast<std::uint32_t>(symbol - 144), 9), 9};
  if (symbol < 280) return {Reversed(static_cast<std::uint32_t>(symbol - 256), 7), 7};
  return {Reversed(0xC0u + static_cast<std::uint32_t>(symbol - 280), 8), 8};
}

constexpr int kShortestMatch = 3;
constexpr int kLongestMatch = 258;
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                               33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};

// A code followed by its extra bits, as one piece of the stream.
constexpr Code WithExtra(Code code, int extra_bits, int extra) {
  return {code.bits | (static_cast<std::uint32_t>(extra) << code.length), code.length + extra_bits};
}

constexpr std::array<Code, 256> kLiteralCodes = [] {
  std::array<Code, 256> codes{};
  for (int byte = 0; byte < 256; ++byte) codes[static_cast<std::size_t>(byte)] = FixedSymbol(byte);
  return codes;
}();

// Indexed by the match length (3 to 258): its symbol and extra bits.
constexpr std::array<Code, kLongestMatch + 1> kLengthCodes = [] {
  std::array<Code, kLongestMatch + 1> codes{};
  for (int length = kShortestMatch; length <= kLongestMatch; ++length) {
    std::size_t k = kLengthBase.size() - 1;
    while (kLengthBase[k] > length) --k;
    codes[static_cast<std::size_t>(length)] =
        WithExtra(FixedSymbol(257 + static_cast<int>(k)), kLengthExtraBits[k], length - kLengthBase[k]);
  }
  return codes;
}();

// A distance's fixed code: five bits for the code's number, then its extra bits.
constexpr Code DistanceCode(int distance) {
  std::size_t k = kDistanceBase.size() - 1;
  while (kDistanceBase[k] > distance) --k;
  const int extra_bits = k < 4 ? 0 : static_cast<int>(k) / 2 - 1;
  return WithExtra({Reversed(static_cast<std::uint32_t>(k), 5), 5}, extra_bits, distance - kDistanceBase[k]);
}

class BitSink {
 public:
  explicit BitSink(std::vector<std::uint8_t>& out) : out_(out) {}

  void Put(Code code) {
    pending_ |= static_cast<std::uint64_t>(code.bits) << count_;
    count_ += code.length;
    while (count_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(pending_));
      pending_ >>= 8;
      count_ -= 8;
    }
  }

  // The last bits, the rest of their byte left zero.
  void Finish() {
    if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(pending_));
    pending_ = 0;
    count_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t pending_ = 0;
  int count_ = 0;
};

class Adler32 {
 public:
  void Add(const std::uint8_t* bytes, std::size_t count) {
    // 5552 bytes is the most that can be added up before the sums can pass 32 bits.
    constexpr std::size_t kLongestUnreduced = 5552;
    while (count > 0) {
      std::size_t part = std::min(count, kLongestUnreduced);
      count -= part;
      // Eight zero bytes (black, the picture's most common) add nothing to the first sum and
      // eight times it to the second.
      for (; part >= 8; part -= 8, bytes += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, bytes, sizeof eight);
        if (eight == 0) {
          b_ += 8 * a_;
          continue;
        }
        for (int i = 0; i < 8; ++i) {
          a_ += bytes[i];
          b_ += a_;
        }
      }
      for (; part > 0; --part) {
        a_ += *bytes++;
        b_ += a_;
      }
      a_ %= kModulus;
      b_ %= kModulus;
    }
  }
  std::uint32_t value() const { return (b_ << 16) | a_; }

 private:
  static constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a_ = 1;
  std::uint32_t b_ = 0;
};

// How many bytes from `at` on equal those `distance` before them, at most `most`. Eight bytes at
// a time: runs of black are the picture's most common bytes by far.
int MatchLength(const std::uint8_t* at, std::size_t distance, int most) {
  const std::uint8_t* earlier = at - distance;
  int length = 0;
  while (length + 8 <= most) {
    std::uint64_t here;
    std::uint64_t there;
    std::memcpy(&here, at + length, sizeof here);
    std::memcpy(&there, earlier + length, sizeof there);
    if (const std::uint64_t differ = here ^ there; differ != 0) {
      if constexpr (std::endian::native == std::endian::little) return length + std::countr_zero(differ) / 8;
      else return length + std::countl_zero(differ) / 8;
    }
    length += 8;
  }
  while (length < most && at[length] == earlier[length]) ++length;
  return length;
}

}  // namespace

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void DeflateRows(int rows, int row_bytes, const RowFill& fill, std::vector<std::uint8_t>& out) {
  const auto row = static_cast<std::size_t>(row_bytes);
  // The row above, the row being coded and the one after it, which a match may run on into.
  std::vector<std::uint8_t> window(3 * row);
  std::uint8_t* const above = window.data();
  std::uint8_t* const current = above + row;
  std::uint8_t* const below = current + row;
  Adler32 adler;
  const auto take_row = [&](int index, std::uint8_t* into) {
    fill(index, into);
    adler.Add(into, row);
  };

  // The zlib header: deflate with a 32 KB window, no dictionary, the check bits that make the
  // pair a multiple of 31.
  out.push_back(0x78);
  out.push_back(0x01);
  BitSink bits(out);
  bits.Put({0b011, 3});  // the only block: final, fixed codes
  const Code up = DistanceCode(row_bytes);
  const Code before = DistanceCode(1);

  if (rows > 0) take_row(0, current);
  if (rows > 1) take_row(1, below);
  std::size_t at = row;  // in the window: the next byte to code
  for (int r = 0; r < rows; ++r) {
    const std::size_t row_start = static_cast<std::size_t>(r) * row;  // in the stream
    const std::size_t data_end = r + 1 < rows ? 3 * row : 2 * row;
    while (at < 2 * row) {
      const std::size_t position = row_start + (at - row);
      const int most = static_cast<int>(std::min<std::size_t>(kLongestMatch, data_end - at));
      const std::uint8_t* here = window.data() + at;
      int length = 0;
      Code distance;
      if (position >= 1) {
        length = MatchLength(here, 1, most);
        distance = before;
      }
      if (length < most && position >= row) {
        const int from_above = MatchLength(here, row, most);
        if (from_above > length) {
          length = from_above;
          distance = up;
        }
      }
      if (length >= kShortestMatch) {
        bits.Put(kLengthCodes[static_cast<std::size_t>(length)]);
        bits.Put(distance);
        at += static_cast<std::size_t>(length);
      } else {
        bits.Put(kLiteralCodes[*here]);
        ++at;
      }
    }
    if (r + 1 < rows) {
      std::memmove(above, current, 2 * row);
      at -= row;
      if (r + 2 < rows) take_row(r + 2, below);
    }
  }
  bits.Put(FixedSymbol(256));  // the block's end
  bits.Finish();
  AppendBigEndian(out, adler.value());
}

}  // namespace plotlog
