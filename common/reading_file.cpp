#include "common/reading_file.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "common/console_dialogue.h"
#include "common/platform/files.h"

namespace ReadingFile {

namespace {

constexpr std::byte kCarriageReturn{0x0D};
constexpr std::byte kLineFeed{0x0A};
constexpr std::byte kEndOfText{0x1A};  // Ctrl-Z: nothing after it belongs to the file

struct Writer {
  platform::FileHandle handle = -1;
  bool is_device = false;
  // An existing file keeps every byte until the first line is about to replace them.
  bool empty_before_first_line = false;
  // A regular file of the program's own can be cut back to its last whole line after a failure.
  bool can_cut_back = false;
  std::array<std::byte, kBufferSize> buffer{};
  std::size_t filled = 0;
  std::uint64_t handed_over = 0;  // bytes of the file written so far
  std::uint64_t whole_lines = 0;  // where the last whole line handed over ends
  std::int64_t last_sync = 0;
  bool changed_since_sync = false;
  std::string name;  // as shown in a failure line
  // The first failure: after it nothing more is written, so no reading ever lands out of place.
  std::uint16_t failure = 0;
  std::string_view failure_reason;
};

struct Reader {
  platform::FileHandle handle = -1;
  std::array<std::byte, kBufferSize> buffer{};
  std::size_t position = 0;
  std::size_t filled = 0;
  bool ended = false;
};

Writer writer;
Reader reader;
std::string_view open_failure_reason;

constexpr std::int64_t kSyncIntervalMilliseconds = 60'000;
constexpr std::string_view kNotAReadingText = "  ----";

void Fail(std::uint16_t code, std::string_view reason) {
  if (writer.failure == 0) {
    writer.failure = code;
    writer.failure_reason = reason;
  }
  ConsoleDialogue::SetPendingError(code);
}

// Nothing of a line that did not fit stays in the file: a reader would take its first digits
// for a reading.
void CutBackToWholeLines() {
  if (writer.can_cut_back && writer.handed_over != writer.whole_lines) {
    platform::TruncateFile(writer.handle, writer.whole_lines);
  }
}

// Hands the buffered bytes over whatever happens, so that a failed write is never repeated. A
// write that a signal interrupts does not come back (the program ends from inside it); its bytes
// are then still in the buffer, for the end to hand over.
void HandOver() {
  if (writer.filled == 0) return;
  if (writer.failure != 0) {
    writer.filled = 0;
    return;
  }
  if (writer.empty_before_first_line) {
    writer.empty_before_first_line = false;
    if (const std::uint16_t error = platform::TruncateFile(writer.handle, 0); error != 0) {
      writer.filled = 0;
      Fail(error, "the old readings could not be removed");
      return;
    }
  }
  const std::size_t count = writer.filled;
  const platform::TransferResult put = platform::WriteFile(writer.handle, writer.buffer.data(), count);
  writer.filled = 0;
  for (std::size_t i = put.count; i > 0; --i) {
    if (writer.buffer[i - 1] == kLineFeed) {
      writer.whole_lines = writer.handed_over + i;
      break;
    }
  }
  writer.handed_over += put.count;
  writer.changed_since_sync = writer.changed_since_sync || put.count > 0;
  if (put.error != 0 || put.count < count) {
    Fail(put.error != 0 ? put.error : platform::dos_error::kDiskFull,
         put.reason != nullptr ? put.reason : "No space left on device");
    CutBackToWholeLines();
  }
}

void Sync() {
  if (writer.failure != 0 || !writer.changed_since_sync) return;
  writer.changed_since_sync = false;
  if (const std::uint16_t error = platform::SyncFile(writer.handle); error != 0) {
    Fail(error, "the disk did not take the readings");
  }
}

void Put(std::byte byte) {
  writer.buffer[writer.filled++] = byte;
  if (writer.filled == kBufferSize) HandOver();
}

void PutLine(std::string_view text) {
  for (char c : text) Put(static_cast<std::byte>(c));
  Put(kCarriageReturn);
  Put(kLineFeed);
  if (writer.is_device) HandOver();
}

// Every end of the program writes out what the file still holds and puts it on the disk, and
// tells whether every reading got there.
ConsoleDialogue::SaveOutcome SaveOnExit() {
  if (writer.handle >= 0) {
    HandOver();
    Sync();
  }
  return {writer.failure, writer.name, writer.failure_reason};
}

bool Fill() {
  if (reader.position < reader.filled) return true;
  if (reader.ended) return false;
  const platform::TransferResult got = platform::ReadFile(reader.handle, reader.buffer.data(), kBufferSize);
  reader.position = 0;
  reader.filled = got.count;
  if (got.error != 0) ConsoleDialogue::SetPendingError(got.error);
  if (got.count == 0) reader.ended = true;
  return got.count > 0;
}

// The next byte, taken; call only after Fill() said there is one.
std::byte Take() { return reader.buffer[reader.position++]; }
std::byte Peek() { return reader.buffer[reader.position]; }

}  // namespace

std::uint16_t CreateReadingFile(std::string_view name) {
  writer.handle = -1;
  writer.filled = 0;
  writer.handed_over = writer.whole_lines = 0;
  writer.failure = 0;
  writer.failure_reason = {};
  writer.changed_since_sync = false;
  writer.last_sync = 0;
  if (name.empty()) {
    writer.handle = platform::kStandardOutput;
    writer.name = "standard output";
    writer.empty_before_first_line = writer.can_cut_back = false;
    ConsoleDialogue::SetStandardOutputCarriesReadings(true);
  } else {
    const platform::OpenResult opened = platform::OpenFileForWriting(name);
    if (opened.error != 0) {
      open_failure_reason = opened.reason != nullptr ? opened.reason : "";
      return opened.error;
    }
    writer.handle = opened.handle;
    writer.name.assign(name);
    const std::optional<std::uint64_t> size = platform::RegularFileSize(writer.handle);
    writer.can_cut_back = size.has_value();
    writer.empty_before_first_line = size.value_or(0) > 0;
  }
  writer.is_device = platform::IsCharacterDevice(writer.handle);
  ConsoleDialogue::SetOutputSaver(SaveOnExit);
  return 0;
}

std::string_view OpenFailureReason() { return open_failure_reason; }

void WriteReadingLine(Reading value) { PutLine(FormatReading(value).view()); }

void WriteNotAReadingLine() { PutLine(kNotAReadingText); }

void CommitReadingLines(std::int64_t now_milliseconds) {
  HandOver();
  if (now_milliseconds - writer.last_sync >= kSyncIntervalMilliseconds) {
    writer.last_sync = now_milliseconds;
    Sync();
  }
}

void CloseReadingFile() {
  HandOver();
  Sync();
  if (writer.handle > platform::kLastStandardHandle) {
    const std::uint16_t error = platform::CloseFile(writer.handle);
    if (error != 0) Fail(error, "the file could not be closed");
  }
  writer.handle = -1;
}

std::uint16_t OpenReadingFile(std::string_view name) {
  reader = Reader{};
  if (name.empty()) {
    reader.handle = platform::kStandardInput;
    return 0;
  }
  const platform::OpenResult opened = platform::OpenFileForReading(name);
  if (opened.error != 0) {
    open_failure_reason = opened.reason != nullptr ? opened.reason : "";
    return opened.error;
  }
  reader.handle = opened.handle;
  return 0;
}

bool ReadingFileAtEnd() { return !Fill() || Peek() == kEndOfText; }

Field ReadReadingField() {
  Field field;
  while (field.length < kFieldLength && Fill()) {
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
    if (++skipped > kLongestLine) {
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

}  // namespace ReadingFile
