// The lines of a named reading file, read again and again while it is followed: each line's
// field as the dialogue's reader gives it (its first 7 characters; CR LF, CR or LF ends a line,
// Ctrl-Z ends the file), from a buffer of its own, and the file closed after every reading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/platform/files.h"
#include "common/reading_file.h"

namespace plotlog {

class ReadingLines {
 public:
  ReadingLines() = default;
  ~ReadingLines() { Close(); }
  ReadingLines(const ReadingLines&) = delete;
  ReadingLines& operator=(const ReadingLines&) = delete;

  // `whole_lines_only`: a last line with no line end yet is being written, and is not taken.
  bool Open(std::string_view name, bool whole_lines_only);
  void Close();

  enum class Next { kLine, kEnd, kTooLong, kFailed };
  Next NextField(common::ReadingFileReader::Field& field);

 private:
  bool Fill();

  platform::FileHandle handle_ = -1;
  bool whole_lines_only_ = false;
  bool failed_ = false;
  bool ended_ = false;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::array<std::byte, 1 << 16> buffer_{};
};

}  // namespace plotlog
