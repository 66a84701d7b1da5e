#include "plotlog/reading_lines.h"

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
  whole_lines_only_ = whole_lines_only;
  failed_ = ended_ = false;
  position_ = filled_ = 0;
  return true;
}

void ReadingLines::Close() {
  if (handle_ >= 0) platform::CloseFile(handle_);
  handle_ = -1;
}

bool ReadingLines::Fill() {
  if (position_ < filled_) return true;
  if (ended_ || handle_ < 0) return false;
  const platform::TransferResult got = platform::ReadFile(handle_, buffer_.data(), buffer_.size());
  position_ = 0;
  filled_ = got.count;
  if (got.error != 0) failed_ = true;
  if (got.count == 0) ended_ = true;
  return got.count > 0;
}

ReadingLines::Next ReadingLines::NextField(common::ReadingFileReader::Field& field) {
  field = {};
  if (!Fill() || buffer_[position_] == kEndOfText) return failed_ ? Next::kFailed : Next::kEnd;
  while (field.length < common::kReadingFieldLength && Fill()) {
    const std::byte next = buffer_[position_];
    if (next == kCarriageReturn || next == kLineFeed || next == kEndOfText) break;
    field.text[field.length++] = static_cast<char>(next);
    ++position_;
  }
  std::size_t skipped = field.length;
  for (;;) {
    if (!Fill()) return failed_ ? Next::kFailed : whole_lines_only_ ? Next::kEnd : Next::kLine;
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
