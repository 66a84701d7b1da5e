// The reading file: one reading per line in the reading text form, CR LF, no header.
// The writer and the reader each keep one 128-byte buffer. An empty name stands for standard
// output (writer) or standard input (reader). Failures other than the open and create leave a
// pending error code for CheckIoResult.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/exit_path.h"
#include "common/platform/files.h"
#include "common/reading_text.h"

namespace common {

class ConsoleDialogue;
class PendingError;

inline constexpr std::size_t kReadingFileBufferSize = 128;
inline constexpr std::size_t kReadingFieldLength = 7;
// No reading file has a line this long; a longer one means the file is not a reading file.
inline constexpr std::size_t kLongestReadingLine = 1 << 20;

class ReadingFileWriter {
 public:
  // Every end of the program saves what the writer holds through the console's exit path.
  explicit ReadingFileWriter(ConsoleDialogue& console);
  ~ReadingFileWriter();
  ReadingFileWriter(const ReadingFileWriter&) = delete;
  ReadingFileWriter& operator=(const ReadingFileWriter&) = delete;

  // Opens the file for writing, creating it when there is none: 0 on success, else the system's
  // error code (nothing is left pending). An existing file keeps every byte until the first line
  // is handed over; only then is it emptied, so a run that ends before its first reading leaves
  // it exactly as it was.
  std::uint16_t CreateReadingFile(std::string_view name);
  // Opens the file for adding readings to its end, creating it when there is none; it is never
  // emptied. A file whose last byte is no line end gets CR LF first, so that the first reading
  // added is a line of its own. An empty name is standard output, as for CreateReadingFile.
  std::uint16_t AppendToReadingFile(std::string_view name);
  // The system's words for the last failed create ("No such file or directory").
  std::string_view OpenFailureReason() const { return open_failure_reason_; }
  void WriteReadingLine(Reading value);
  // A line that held no temperature keeps its place (position is time in this file) as a text
  // that no reader can take for a number: "  ----".
  void WriteNotAReadingLine();
  // Hands the lines written so far to the system at once, and puts them on the disk when the
  // last time is a minute ago or more; for a writer that must not hold readings in memory.
  void CommitReadingLines(std::int64_t now_milliseconds);
  // Hands the rest over, puts the file on the disk and closes it. Every end of the program does
  // the first two as well; a failure is reported then, whatever the end.
  void CloseReadingFile();
  // Hands over what is buffered and puts the file on the disk now, whenever the last time was:
  // before a wait of unknown length (the device gone).
  void SyncReadingFile(std::int64_t now_milliseconds);

 private:
  std::uint16_t OpenReadingFile(std::string_view name, bool append);
  static SaveOutcome SaveOnExit(void* writer);
  void Fail(std::uint16_t code, std::string_view reason);
  void CutBackToWholeLines();
  void HandOver();
  void Sync();
  void Put(std::byte byte);
  void PutLine(std::string_view text);

  ConsoleDialogue& console_;
  platform::FileHandle handle_ = -1;
  bool is_device_ = false;
  // An existing file keeps every byte until the first line is about to replace them.
  bool empty_before_first_line_ = false;
  // A regular file of the program's own can be cut back to its last whole line after a failure.
  bool can_cut_back_ = false;
  // An appended file's last line has no line end yet: it gets one before the first reading.
  bool line_end_owed_ = false;
  std::array<std::byte, kReadingFileBufferSize> buffer_{};
  std::size_t filled_ = 0;
  std::uint64_t handed_over_ = 0;  // bytes of the file written so far
  std::uint64_t whole_lines_ = 0;  // where the last whole line handed over ends
  std::int64_t last_sync_ = 0;
  bool changed_since_sync_ = false;
  std::string name_;  // as shown in a failure line
  // The first failure: after it nothing more is written, so no reading ever lands out of place.
  std::uint16_t failure_ = 0;
  std::string_view failure_reason_;
  std::string_view open_failure_reason_;
  bool saves_on_exit_ = false;
};

class ReadingFileReader {
 public:
  explicit ReadingFileReader(PendingError& errors) : errors_(errors) {}

  std::uint16_t OpenReadingFile(std::string_view name);
  // The system's words for the last failed open ("No such file or directory").
  std::string_view OpenFailureReason() const { return open_failure_reason_; }
  bool ReadingFileAtEnd();

  struct Field {
    std::array<char, kReadingFieldLength> text{};
    std::size_t length = 0;
    bool too_long = false;  // the line went on past kLongestReadingLine bytes: reading stopped there
    std::string_view view() const { return {text.data(), length}; }
  };
  Field ReadReadingField();

 private:
  bool Fill();
  // The next byte, taken; call only after Fill() said there is one.
  std::byte Take() { return buffer_[position_++]; }
  std::byte Peek() const { return buffer_[position_]; }

  PendingError& errors_;
  platform::FileHandle handle_ = -1;
  std::array<std::byte, kReadingFileBufferSize> buffer_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  std::string_view open_failure_reason_;
};

}  // namespace common
