#include "common/reading_file.h"

#include <array>
#include <cstddef>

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
  std::array<std::byte, kBufferSize> buffer{};
  std::size_t filled = 0;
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

// Hands the buffered bytes over whatever happens, so that a failed write is never repeated.
void HandOver() {
  if (writer.filled == 0) return;
  const std::size_t count = writer.filled;
  writer.filled = 0;
  const platform::TransferResult put = platform::WriteFile(writer.handle, writer.buffer.data(), count);
  if (put.error != 0) ConsoleDialogue::SetPendingError(put.error);
  else if (put.count < count) ConsoleDialogue::SetPendingError(platform::dos_error::kDiskFull);
}

void Put(std::byte byte) {
  writer.buffer[writer.filled++] = byte;
  if (writer.filled == kBufferSize) HandOver();
}

// Every end of the program writes out what the file still holds: nothing shown is lost.
void SaveBufferedLines() { HandOver(); }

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
  writer = Writer{};
  if (name.empty()) {
    writer.handle = platform::kStandardOutput;
  } else {
    const platform::OpenResult created = platform::CreateFile(name);
    if (created.error != 0) return created.error;
    writer.handle = created.handle;
  }
  writer.is_device = platform::IsCharacterDevice(writer.handle);
  ConsoleDialogue::SetOutputSaver(SaveBufferedLines);
  return 0;
}

void WriteReadingLine(Reading value) {
  const ReadingText text = FormatReading(value);
  for (char c : text.view()) Put(static_cast<std::byte>(c));
  Put(kCarriageReturn);
  Put(kLineFeed);
  if (writer.is_device) HandOver();
}

void CloseReadingFile() {
  ConsoleDialogue::SetOutputSaver(nullptr);
  HandOver();
  if (writer.handle > platform::kLastStandardHandle) {
    const std::uint16_t error = platform::CloseFile(writer.handle);
    if (error != 0) ConsoleDialogue::SetPendingError(error);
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
  if (opened.error != 0) return opened.error;
  reader.handle = opened.handle;
  return 0;
}

bool ReadingFileAtEnd() { return !Fill() || Peek() == kEndOfText; }

Field ReadReadingField() {
  Field field;
  while (field.length < kFieldLength && Fill()) {
    const std::byte next = Peek();
    if (next == kCarriageReturn || next == kEndOfText) break;
    field.text[field.length++] = static_cast<char>(Take());
  }
  while (Fill()) {
    const std::byte next = Peek();
    if (next == kEndOfText) break;
    Take();
    if (next == kCarriageReturn) {
      if (Fill() && Peek() == kLineFeed) Take();
      break;
    }
  }
  return field;
}

}  // namespace ReadingFile
