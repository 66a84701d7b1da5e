// The CSV log's file, kept as safely as the reading file beside it: each row is handed to the
// system as it is written (a row is never held back in memory), the file is put on the disk at
// least once a minute and when it is closed. An existing file keeps every byte until the first
// row replaces them, the header row first; a run that ends before it leaves the file as it was.
// After the first failure nothing more is written (no row lands out of place), and a row the
// disk had no room for is cut away whole. Nothing is allocated per row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/csv_log_text.h"
#include "common/exit_path.h"
#include "common/platform/files.h"

namespace common {
class ConsoleDialogue;
}

namespace csv_log {

class CsvLogFile;

// Opens (or, with `append`, opens for adding to) the CSV log named on the command line, and has
// every end of the program save it; one that cannot be opened ends the program as a reading file
// does ("Can't open NAME", the reason, exit 1).
void OpenCsvLog(common::ConsoleDialogue& console, CsvLogFile& file, std::string_view name, const CsvRow& header,
                bool append);

class CsvLogFile {
 public:
  CsvLogFile() = default;
  ~CsvLogFile();
  CsvLogFile(const CsvLogFile&) = delete;
  CsvLogFile& operator=(const CsvLogFile&) = delete;

  // Opens the file for writing, creating it when there is none: 0 on success, else the DOS code,
  // with the system's words in failure_reason().
  std::uint16_t Open(std::string_view name, const CsvRow& header);
  // Opens the file for adding rows to its end, creating it when there is none; it is never
  // emptied. A file that holds rows already gets no second header; one whose last row has no line
  // end gets CR LF before the first row added.
  std::uint16_t OpenForAppending(std::string_view name, const CsvRow& header);
  // Every end of the program, through this exit path, puts the rows on the disk and reports a
  // failure as the reading file's is reported.
  void SaveOnEveryEnd(common::ExitPath& exit_path);
  // Puts the rows on the disk now, whenever the last time was: before a wait of unknown length.
  void Sync();
  // `now_milliseconds` on a clock that only moves forward: it says when a minute has passed.
  void Write(const CsvRow& row, std::int64_t now_milliseconds);
  // Puts the file on the disk and closes it. The first failure of the whole run, or 0.
  std::uint16_t Close();

  bool is_open() const { return handle_ >= 0; }
  std::uint16_t failure() const { return failure_; }
  std::string_view failure_reason() const { return failure_reason_; }
  const std::string& name() const { return name_; }

 private:
  std::uint16_t OpenFile(std::string_view name, const CsvRow& header, bool append);
  static common::SaveOutcome SaveOnExit(void* csv_file);
  void HandOver(const CsvRow& row);
  void Fail(std::uint16_t code, std::string_view reason);

  platform::FileHandle handle_ = -1;
  std::string name_;
  CsvRow header_;
  bool header_written_ = false;
  bool empty_before_first_row_ = false;
  bool line_end_owed_ = false;     // an appended file's last row has no line end yet
  common::ExitPath* saved_by_ = nullptr;
  bool can_cut_back_ = false;      // a regular file: a row cut short can be taken away
  std::uint64_t whole_rows_ = 0;   // where the last row that got there whole ends
  bool changed_since_sync_ = false;
  std::int64_t last_sync_ = 0;
  std::uint16_t failure_ = 0;
  std::string_view failure_reason_;
};

}  // namespace csv_log
