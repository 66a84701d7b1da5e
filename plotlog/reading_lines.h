// The lines of a reading file as plotlog reads them, twice: first counted (and, for what cannot
// be read again, kept in the spool), then each line's field as the dialogue's reader gives it
// (its first 7 characters; CR LF, CR or LF ends a line, Ctrl-Z ends the file), from a buffer of
// its own that holds many lines per read, the file closed after every reading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/platform/files.h"
#include "common/reading_file.h"

namespace plotlog {

class ReadingSpool;

class ReadingLines {
 public:
  ReadingLines() = default;
  ~ReadingLines() { Close(); }
  ReadingLines(const ReadingLines&) = delete;
  ReadingLines& operator=(const ReadingLines&) = delete;

  // `whole_lines_only`: a last line with no line end yet is being written, and is not taken.
  // False when the file cannot be opened.
  bool Open(std::string_view name, bool whole_lines_only);
  // Standard input, which is never closed here.
  void OpenStandardInput();
  void Close();

  struct Count {
    std::int64_t lines = 0;
    // Not 0: the line of this number goes on past common::kLongestReadingLine characters, and
    // counting stopped there.
    std::int64_t too_long_line = 0;
    std::uint16_t error = 0;  // the DOS code of a failed read; counting stopped there
  };
  // Counts the lines to the end, as NextField would give them, handing every byte read to
  // `spool` when there is one.
  Count CountLines(ReadingSpool* spool);

  enum class Next { kLine, kEnd, kTooLong, kFailed };
  Next NextField(common::ReadingFileReader::Field& field);

  // The bytes read and not yet taken, read on when there are none; empty at the end or on a
  // failed read (NextField then says which). For taking many short lines at a time
  // (ConvertShortLines): Skip(n) passes over the first n of them, which must be whole lines.
  std::span<const std::byte> Buffered();
  void Skip(std::size_t bytes) { position_ += bytes; }
  // The DOS code of the read that failed (kFailed).
  std::uint16_t error() const { return error_; }

 private:
  // Reading from `handle`'s start, nothing read yet.
  void Start(platform::FileHandle handle, bool owns_handle, bool whole_lines_only);
  bool Fill();

  platform::FileHandle handle_ = -1;
  bool owns_handle_ = false;
  bool whole_lines_only_ = false;
  std::uint16_t error_ = 0;
  bool ended_ = false;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  // Not zeroed: only bytes read are looked at, and zeroing would touch all 64 KB, page by
  // page, in every run, even one that reads a short file.
  std::array<std::byte, 1 << 16> buffer_;
};

}  // namespace plotlog
