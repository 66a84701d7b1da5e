// The reading file: one reading per line in the reading text form, CR LF, no header.
// The writer and the reader each keep one 128-byte buffer. An empty name stands for standard
// output (writer) or standard input (reader). Failures other than the open and create leave a
// pending error code for CheckIoResult.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/reading_text.h"

namespace ReadingFile {

inline constexpr std::size_t kBufferSize = 128;
inline constexpr std::size_t kFieldLength = 7;

// Opens the file for writing, creating it when there is none: 0 on success, else the system's
// error code (nothing is left pending). An existing file keeps every byte until the first line
// is handed over; only then is it emptied, so a run that ends before its first reading leaves it
// exactly as it was.
std::uint16_t CreateReadingFile(std::string_view name);
// The system's words for the last failed create or open ("No such file or directory").
std::string_view OpenFailureReason();
void WriteReadingLine(Reading value);
// A line that held no temperature keeps its place (position is time in this file) as a text
// that no reader can take for a number: "  ----".
void WriteNotAReadingLine();
// Hands the lines written so far to the system at once, and puts them on the disk when the last
// time is a minute ago or more; for a writer that must not hold readings in memory.
void CommitReadingLines(std::int64_t now_milliseconds);
// Hands the rest over, puts the file on the disk and closes it. Every end of the program does
// the first two as well; a failure is reported then, whatever the end.
void CloseReadingFile();

std::uint16_t OpenReadingFile(std::string_view name);
bool ReadingFileAtEnd();

// No reading file has a line this long; a longer one means the file is not a reading file.
inline constexpr std::size_t kLongestLine = 1 << 20;

struct Field {
  std::array<char, kFieldLength> text{};
  std::size_t length = 0;
  bool too_long = false;  // the line went on past kLongestLine bytes: reading stopped there
  std::string_view view() const { return {text.data(), length}; }
};
Field ReadReadingField();

}  // namespace ReadingFile
