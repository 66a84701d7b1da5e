#include "plotlog/reading_lines.h"

#include <algorithm>
#include <cstring>

#include "plotlog/reading_spool.h"

namespace plotlog {

namespace {

constexpr std::byte kCarriageReturn{0x0D};
constexpr std::byte kLineFeed{0x0A};
constexpr std::byte kEndOfText{0x1A};

// The line ends among bytes that hold no Ctrl-Z: every CR, and every LF but one right after a
// CR (`after_carriage_return`: the byte before the first was one). Counted 128 bytes at a time
// in 8-bit counters (128 bytes hold at most 128 ends), a loop compilers turn into vector
// instructions: a few hundredths of a nanosecond a byte.
std::int64_t CountLineEnds(const std::byte* bytes, std::size_t size, bool after_carriage_return) {
  constexpr std::size_t kChunk = 128;
  const auto* const text = reinterpret_cast<const unsigned char*>(bytes);
  std::int64_t ends = 0;
  std::size_t at = 0;
  // Each chunk looks at the byte after it for a CR's LF, so the last byte goes the plain way.
  for (; size - at > kChunk; at += kChunk) {
    unsigned char chunk_ends = 0;
    unsigned char pairs = 0;
    for (std::size_t i = 0; i < kChunk; ++i) {
      const unsigned char byte = text[at + i];
      chunk_ends = static_cast<unsigned char>(chunk_ends + (byte == 0x0D) + (byte == 0x0A));
      pairs = static_cast<unsigned char>(pairs + ((byte == 0x0D) & (text[at + i + 1] == 0x0A)));
    }
    ends += chunk_ends - pairs;
  }
  for (; at < size; ++at) {
    ends += (text[at] == 0x0D || text[at] == 0x0A) ? 1 : 0;
    if (text[at] == 0x0D && at + 1 < size && text[at + 1] == 0x0A) --ends;
  }
  if (after_carriage_return && size > 0 && text[0] == 0x0A) --ends;
  return ends;
}

}  // namespace

bool ReadingLines::Open(std::string_view name, bool whole_lines_only) {
  Close();
  const platform::OpenResult opened = platform::OpenFileForReading(name);
  if (opened.error != 0) return false;
  Start(opened.handle, true, whole_lines_only);
  return true;
}

void ReadingLines::OpenStandardInput() {
  Close();
  Start(platform::kStandardInput, false, false);
}

void ReadingLines::Start(platform::FileHandle handle, bool owns_handle, bool whole_lines_only) {
  handle_ = handle;
  owns_handle_ = owns_handle;
  whole_lines_only_ = whole_lines_only;
  error_ = 0;
  ended_ = false;
  position_ = filled_ = 0;
}

void ReadingLines::Close() {
  if (handle_ >= 0 && owns_handle_) platform::CloseFile(handle_);
  handle_ = -1;
}

bool ReadingLines::Fill() {
  if (position_ < filled_) return true;
  if (ended_ || handle_ < 0) return false;
  const platform::TransferResult got = platform::ReadFile(handle_, buffer_.data(), buffer_.size());
  position_ = 0;
  filled_ = got.count;
  if (got.error != 0) error_ = got.error;
  if (got.count == 0) ended_ = true;
  return got.count > 0;
}

ReadingLines::Count ReadingLines::CountLines(ReadingSpool* spool) {
  Count count;
  // Every byte of a line, its line end included, counts toward the longest line, as the field
  // reader counts them.
  std::size_t line_bytes = 0;
  bool line_open = false;
  bool after_carriage_return = false;
  while (Fill()) {
    if (spool != nullptr) spool->KeepBytes(buffer_.data() + position_, filled_ - position_);
    // Locals, not members: the bytes are std::byte, which may alias anything, so members would
    // be loaded and stored again for every byte.
    const std::byte* const bytes = buffer_.data();
    const std::size_t end = filled_;
    std::size_t at = position_;
    // Nearly every read: no Ctrl-Z, and the line that runs on from the read before (if any)
    // cannot pass the longest line even if it takes all of this one. Then only the ends count,
    // and the bytes after the last of them.
    const std::size_t size = end - at;
    if (std::memchr(bytes + at, 0x1A, size) == nullptr && line_bytes + size <= common::kLongestReadingLine) {
      // Every line ended here was counted where it opened: the one open before this read
      // earlier, the others here, with the one left open at its end.
      std::size_t last = end;
      while (last > at && bytes[last - 1] != kLineFeed && bytes[last - 1] != kCarriageReturn) --last;
      // Bytes after the last end (or no end at all): a line is open.
      const bool open_at_end = last < end;
      count.lines += CountLineEnds(bytes + at, size, after_carriage_return) - (line_open ? 1 : 0) +
                     (open_at_end ? 1 : 0);
      line_bytes = last == at ? (line_open ? line_bytes : 0) + size : end - last;
      line_open = open_at_end;
      after_carriage_return = bytes[end - 1] == kCarriageReturn;
      position_ = end;
      continue;
    }
    for (; at < end; ++at) {
      const std::byte next = bytes[at];
      if (after_carriage_return) {
        after_carriage_return = false;
        if (next == kLineFeed) continue;
      }
      if (next == kEndOfText) {
        ended_ = true;
        at = end;
        break;
      }
      if (!line_open) {
        line_open = true;
        line_bytes = 0;
        ++count.lines;
      }
      if (++line_bytes > common::kLongestReadingLine) {
        position_ = at;
        count.too_long_line = count.lines;
        return count;
      }
      if (next == kLineFeed || next == kCarriageReturn) {
        line_open = false;
        after_carriage_return = next == kCarriageReturn;
      }
    }
    position_ = at;
  }
  count.error = error_;
  if (line_open && whole_lines_only_) --count.lines;
  return count;
}

std::span<const std::byte> ReadingLines::Buffered() {
  if (!Fill()) return {};
  return {buffer_.data() + position_, filled_ - position_};
}

ReadingLines::Next ReadingLines::NextField(common::ReadingFileReader::Field& field) {
  field = {};
  if (!Fill() || buffer_[position_] == kEndOfText) return error_ != 0 ? Next::kFailed : Next::kEnd;
  // Nearly every line is short and wholly in the buffer, its line end too (and, after a CR, the
  // byte that may be its LF): taken in one scan. The buffer is far shorter than the longest
  // line, so such a line is never too long. A line that runs past the buffer or meets Ctrl-Z
  // goes the byte-by-byte way below, from its start.
  {
    const std::byte* const bytes = buffer_.data();
    const std::size_t start = position_;
    const std::size_t end = filled_;
    std::size_t at = start;
    while (at < end && bytes[at] != kLineFeed && bytes[at] != kCarriageReturn && bytes[at] != kEndOfText) ++at;
    if (at < end && (bytes[at] == kLineFeed || (bytes[at] == kCarriageReturn && at + 1 < end))) {
      const std::size_t length = std::min(at - start, common::kReadingFieldLength);
      std::memcpy(field.text.data(), bytes + start, length);
      field.length = length;
      std::size_t after = at + 1;
      if (bytes[at] == kCarriageReturn && bytes[after] == kLineFeed) ++after;
      position_ = after;
      return Next::kLine;
    }
  }
  while (field.length < common::kReadingFieldLength && Fill()) {
    const std::byte next = buffer_[position_];
    if (next == kCarriageReturn || next == kLineFeed || next == kEndOfText) break;
    field.text[field.length++] = static_cast<char>(next);
    ++position_;
  }
  std::size_t skipped = field.length;
  for (;;) {
    if (!Fill()) return error_ != 0 ? Next::kFailed : whole_lines_only_ ? Next::kEnd : Next::kLine;
    const std::byte next = buffer_[position_];
    if (next == kEndOfText) return whole_lines_only_ ? Next::kEnd : Next::kLine;
    if (++skipped > common::kLongestReadingLine) return Next::kTooLong;
    ++position_;
    if (next == kLineFeed) return Next::kLine;
    if (next == kCarriageReturn) {
      // A CR that ends what has been written so far may still get its LF.
      if (Fill() && buffer_[position_] == kLineFeed) ++position_;
      return Next::kLine;
    }
  }
}

}  // namespace plotlog
