#include "plotlog/reading_lines.h"

#include <algorithm>
#include <cstring>

#include "plotlog/reading_spool.h"

namespace plotlog {

namespace {

constexpr std::byte kCarriageReturn{0x0D};
constexpr std::byte kLineFeed{0x0A};
constexpr std::byte kEndOfText{0x1A};

}  // namespace

bool ReadingLines::Open(std::string_view name, bool whole_lines_only) {
  Close();
  const platform::OpenResult opened = platform::OpenFileForReading(name);
  if (opened.error != 0) return false;
  handle_ = opened.handle;
  owns_handle_ = true;
  whole_lines_only_ = whole_lines_only;
  error_ = 0;
  ended_ = false;
  position_ = filled_ = 0;
  return true;
}

void ReadingLines::OpenStandardInput() {
  Close();
  handle_ = platform::kStandardInput;
  owns_handle_ = false;
  whole_lines_only_ = false;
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
