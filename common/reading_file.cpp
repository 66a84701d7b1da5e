#include "common/reading_file.h"

#include <optional>

#include "common/console_dialogue.h"

namespace common {

namespace {

constexpr std::byte kCarriageReturn{0x0D};
constexpr std::byte kLineFeed{0x0A};
constexpr std::byte kEndOfText{0x1A};  // Ctrl-Z: nothing after it belongs to the file

constexpr std::int64_t kSyncIntervalMilliseconds = 60'000;
constexpr std::string_view kNotAReadingText = "  ----";

}  // namespace

ReadingFileWriter::ReadingFileWriter(ConsoleDialogue& console) : console_(console) {}

ReadingFileWriter::~ReadingFileWriter() {
  // The exit path must never reach a writer that is gone.
  if (saves_on_exit_) console_.exit_path.RemoveOutputSaver(this);
}

void ReadingFileWriter::Fail(std::uint16_t code, std::string_view reason) {
  if (failure_ == 0) {
    failure_ = code;
    failure_reason_ = reason;
  }
  console_.errors.SetPendingError(code);
}

// Nothing of a line that did not fit stays in the file: a reader would take its first digits
// for a reading.
void ReadingFileWriter::CutBackToWholeLines() {
  if (can_cut_back_ && handed_over_ != whole_lines_) platform::TruncateFile(handle_, whole_lines_);
}

// Hands the buffered bytes over whatever happens, so that a failed write is never repeated. A
// write that a signal interrupts does not come back (the program ends from inside it); its bytes
// are then still in the buffer, for the end to hand over.
void ReadingFileWriter::HandOver() {
  if (filled_ == 0) return;
  if (failure_ != 0) {
    filled_ = 0;
    return;
  }
  if (empty_before_first_line_) {
    empty_before_first_line_ = false;
    if (const std::uint16_t error = platform::TruncateFile(handle_, 0); error != 0) {
      filled_ = 0;
      Fail(error, "the old readings could not be removed");
      return;
    }
  }
  const std::size_t count = filled_;
  const platform::TransferResult put = platform::WriteFile(handle_, buffer_.data(), count);
  filled_ = 0;
  for (std::size_t i = put.count; i > 0; --i) {
    if (buffer_[i - 1] == kLineFeed) {
      whole_lines_ = handed_over_ + i;
      break;
    }
  }
  handed_over_ += put.count;
  changed_since_sync_ = changed_since_sync_ || put.count > 0;
  if (put.error != 0 || put.count < count) {
    Fail(put.error != 0 ? put.error : platform::dos_error::kDiskFull,
         put.reason != nullptr ? put.reason : "No space left on device");
    CutBackToWholeLines();
  }
}

void ReadingFileWriter::Sync() {
  if (failure_ != 0 || !changed_since_sync_) return;
  changed_since_sync_ = false;
  if (const std::uint16_t error = platform::SyncFile(handle_); error != 0) {
    Fail(error, "the disk did not take the readings");
  }
}

void ReadingFileWriter::Put(std::byte byte) {
  buffer_[filled_++] = byte;
  if (filled_ == kReadingFileBufferSize) HandOver();
}

void ReadingFileWriter::PutLine(std::string_view text) {
  // Only with a reading to add: a run that adds none leaves the file as it was.
  if (line_end_owed_) {
    line_end_owed_ = false;
    Put(kCarriageReturn);
    Put(kLineFeed);
  }
  for (char c : text) Put(static_cast<std::byte>(c));
  Put(kCarriageReturn);
  Put(kLineFeed);
  if (is_device_) HandOver();
}

// Every end of the program writes out what the file still holds and puts it on the disk, and
// tells whether every reading got there.
SaveOutcome ReadingFileWriter::SaveOnExit(void* context) {
  ReadingFileWriter& writer = *static_cast<ReadingFileWriter*>(context);
  if (writer.handle_ >= 0) {
    writer.HandOver();
    writer.Sync();
  }
  return {writer.failure_, writer.name_, writer.failure_reason_};
}

std::uint16_t ReadingFileWriter::CreateReadingFile(std::string_view name) { return OpenReadingFile(name, false); }

std::uint16_t ReadingFileWriter::AppendToReadingFile(std::string_view name) { return OpenReadingFile(name, true); }

std::uint16_t ReadingFileWriter::OpenReadingFile(std::string_view name, bool append) {
  handle_ = -1;
  filled_ = 0;
  handed_over_ = whole_lines_ = 0;
  line_end_owed_ = false;
  failure_ = 0;
  failure_reason_ = {};
  changed_since_sync_ = false;
  last_sync_ = 0;
  if (name.empty()) {
    handle_ = platform::kStandardOutput;
    name_ = "standard output";
    empty_before_first_line_ = can_cut_back_ = false;
    console_.exit_path.SetStandardOutputCarriesReadings(true);
  } else {
    const platform::OpenResult opened =
        append ? platform::OpenFileForAppending(name) : platform::OpenFileForWriting(name);
    if (opened.error != 0) {
      open_failure_reason_ = opened.reason != nullptr ? opened.reason : "";
      return opened.error;
    }
    handle_ = opened.handle;
    name_.assign(name);
    const std::optional<std::uint64_t> size = platform::RegularFileSize(handle_);
    can_cut_back_ = size.has_value();
    empty_before_first_line_ = !append && size.value_or(0) > 0;
    if (append) {
      // Offsets count from the start of the file: what it held is whole lines already.
      handed_over_ = whole_lines_ = size.value_or(0);
      std::optional<std::byte> last = platform::LastByteOfFile(handle_);
      // A file that ends in Ctrl-Z ends there for every reader: the readings go before it.
      if (last == kEndOfText && platform::TruncateFile(handle_, handed_over_ - 1) == 0) {
        handed_over_ = whole_lines_ = handed_over_ - 1;
        last = platform::LastByteOfFile(handle_);
      }
      line_end_owed_ = last && *last != kLineFeed && *last != kCarriageReturn;
    }
  }
  is_device_ = platform::IsCharacterDevice(handle_);
  console_.exit_path.AddOutputSaver(&SaveOnExit, this);
  saves_on_exit_ = true;
  return 0;
}

void ReadingFileWriter::WriteReadingLine(Reading value) { PutLine(FormatReading(value).view()); }

void ReadingFileWriter::WriteNotAReadingLine() { PutLine(kNotAReadingText); }

void ReadingFileWriter::CommitReadingLines(std::int64_t now_milliseconds) {
  HandOver();
  if (now_milliseconds - last_sync_ >= kSyncIntervalMilliseconds) {
    last_sync_ = now_milliseconds;
    Sync();
  }
}

void ReadingFileWriter::CloseReadingFile() {
  HandOver();
  Sync();
  if (handle_ > platform::kLastStandardHandle) {
    const std::uint16_t error = platform::CloseFile(handle_);
    if (error != 0) Fail(error, "the file could not be closed");
  }
  handle_ = -1;
}

void ReadingFileWriter::SyncReadingFile(std::int64_t now_milliseconds) {
  HandOver();
  last_sync_ = now_milliseconds;
  Sync();
}

bool ReadingFileReader::Fill() {
  if (position_ < filled_) return true;
  if (ended_) return false;
  const platform::TransferResult got = platform::ReadFile(handle_, buffer_.data(), kReadingFileBufferSize);
  position_ = 0;
  filled_ = got.count;
  if (got.error != 0) errors_.SetPendingError(got.error);
  if (got.count == 0) ended_ = true;
  return got.count > 0;
}

std::uint16_t ReadingFileReader::OpenReadingFile(std::string_view name) {
  handle_ = -1;
  position_ = filled_ = 0;
  ended_ = false;
  if (name.empty()) {
    handle_ = platform::kStandardInput;
    return 0;
  }
  const platform::OpenResult opened = platform::OpenFileForReading(name);
  if (opened.error != 0) {
    open_failure_reason_ = opened.reason != nullptr ? opened.reason : "";
    return opened.error;
  }
  handle_ = opened.handle;
  return 0;
}

bool ReadingFileReader::ReadingFileAtEnd() { return !Fill() || Peek() == kEndOfText; }

ReadingFileReader::Field ReadingFileReader::ReadReadingField() {
  Field field;
  while (field.length < kReadingFieldLength && Fill()) {
    const std::byte next = Peek();
    if (next == kCarriageReturn || next == kLineFeed || next == kEndOfText) break;
    field.text[field.length++] = static_cast<char>(Take());
  }
  // A line ends at CR LF, at a CR alone, or at a line feed alone (files made on other systems).
  // A line that never ends (a device such as /dev/zero, a file that is no text) is not skipped
  // for ever: the reader gives up on it and says so.
  std::size_t skipped = field.length;
  while (Fill()) {
    const std::byte next = Peek();
    if (next == kEndOfText) break;
    if (++skipped > kLongestReadingLine) {
      field.too_long = true;
      break;
    }
    Take();
    if (next == kLineFeed) break;
    if (next == kCarriageReturn) {
      if (Fill() && Peek() == kLineFeed) Take();
      break;
    }
  }
  return field;
}

}  // namespace common
