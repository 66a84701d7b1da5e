/*
 * Hands each row to the system in one write. The file is synced when Write sees that a minute has
 * passed, on Close, and at every end through the exit path. The header waits for the first row,
 * which is also when an existing file opened for writing is emptied. The first failure is kept and
 * stops all later writes.
 */
#include "common/csv_log.h"

#include <cstddef>
#include <optional>

#include "common/console_dialogue.h"

namespace csv_log {

namespace {

// Because last_sync_ starts at 0, rows at 30000 and 59999 ms do not sync, one at 60000 does, and
// the next sync is due at 120000.
constexpr std::int64_t kSyncIntervalMilliseconds = 60'000;

// An appended file whose last byte is neither of these owes CR LF before its first new row.
constexpr std::byte kCarriageReturn{0x0D};
constexpr std::byte kLineFeed{0x0A};

}  // namespace

void OpenCsvLog(common::ConsoleDialogue& console, CsvLogFile& file, std::string_view name, const CsvRow& header,
                bool append) {
  const std::uint16_t error = append ? file.OpenForAppending(name, header) : file.Open(name, header);
  if (error != 0) console.exit_path.CantOpenExit(name, file.failure_reason());
  file.SaveOnEveryEnd(console.exit_path);
}

CsvLogFile::~CsvLogFile() {
  // The exit path must never reach a file that is gone.
  if (saved_by_ != nullptr) saved_by_->RemoveOutputSaver(this);
  if (is_open()) Close();
}

std::uint16_t CsvLogFile::Open(std::string_view name, const CsvRow& header) { return OpenFile(name, header, false); }

std::uint16_t CsvLogFile::OpenForAppending(std::string_view name, const CsvRow& header) {
  return OpenFile(name, header, true);
}

void CsvLogFile::SaveOnEveryEnd(common::ExitPath& exit_path) {
  saved_by_ = &exit_path;
  // The destructor takes this saver away again through saved_by_.
  exit_path.AddOutputSaver(&SaveOnExit, this);
}

common::SaveOutcome CsvLogFile::SaveOnExit(void* csv_file) {
  CsvLogFile& file = *static_cast<CsvLogFile*>(csv_file);
  // A file already closed was synced by Close. The outcome carries the first failure (0 if none)
  // with the name and the reason.
  if (file.is_open()) file.Sync();
  return {file.failure_, file.name_, file.failure_reason_};
}

std::uint16_t CsvLogFile::OpenFile(std::string_view name, const CsvRow& header, bool append) {
  const platform::OpenResult opened =
      append ? platform::OpenFileForAppending(name) : platform::OpenFileForWriting(name);
  if (opened.error != 0) {
    failure_reason_ = opened.reason != nullptr ? opened.reason : "";
    return opened.error;
  }
  handle_ = opened.handle;
  name_.assign(name);
  header_ = header;
  header_written_ = false;
  const std::optional<std::uint64_t> size = platform::RegularFileSize(handle_);
  // Only a regular file gives a size; for anything else there is no cutting back and no emptying
  // before the first row.
  can_cut_back_ = size.has_value();
  empty_before_first_row_ = !append && size.value_or(0) > 0;
  whole_rows_ = 0;
  line_end_owed_ = false;
  // For example, a 500-byte file ending in ',' gives whole_rows_ 500 and owes CR LF, while an
  // empty file gets the header as a new one would.
  if (append && size.value_or(0) > 0) {
    // The rows there stay, under the header they have.
    header_written_ = true;
    whole_rows_ = *size;
    const std::optional<std::byte> last = platform::LastByteOfFile(handle_);
    line_end_owed_ = last && *last != kLineFeed && *last != kCarriageReturn;
  }
  changed_since_sync_ = false;
  last_sync_ = 0;
  failure_ = 0;
  failure_reason_ = {};
  return 0;
}

void CsvLogFile::Write(const CsvRow& row, std::int64_t now_milliseconds) {
  // Rows written after a failure or after Close are dropped; the caller learns of it from
  // failure() or Close().
  if (!is_open() || failure_ != 0) return;
  if (!header_written_) {
    header_written_ = true;
    if (empty_before_first_row_) {
      empty_before_first_row_ = false;
      if (const std::uint16_t error = platform::TruncateFile(handle_, 0); error != 0) {
        Fail(error, "the old rows could not be removed");
        return;
      }
    }
    HandOver(header_);
  }
  if (line_end_owed_) {
    line_end_owed_ = false;
    CsvRow line_end;
    line_end.text[0] = '\r';
    line_end.text[1] = '\n';
    line_end.length = 2;
    HandOver(line_end);
  }
  HandOver(row);
  if (now_milliseconds - last_sync_ >= kSyncIntervalMilliseconds) {
    last_sync_ = now_milliseconds;
    Sync();
  }
}

std::uint16_t CsvLogFile::Close() {
  if (!is_open()) return failure_;
  Sync();
  // Handles up to kLastStandardHandle are synced but left open, and handle_ is reset either way.
  if (handle_ > platform::kLastStandardHandle) {
    if (const std::uint16_t error = platform::CloseFile(handle_); error != 0) {
      Fail(error, "the file could not be closed");
    }
  }
  handle_ = -1;
  return failure_;
}

// One write for the row: the system has it at once, and a reader of the file never finds half of
// a row that did get there.
void CsvLogFile::HandOver(const CsvRow& row) {
  if (failure_ != 0) return;
  const auto* bytes = reinterpret_cast<const std::byte*>(row.text.data());
  const platform::TransferResult put = platform::WriteFile(handle_, bytes, row.length);
  // Bytes from a short write count as a change too, so the next Sync still puts them on the disk.
  changed_since_sync_ = changed_since_sync_ || put.count > 0;
  if (put.error == 0 && put.count == row.length) {
    whole_rows_ += row.length;
    return;
  }
  // A short write without an error code counts as a full disk. For example, with whole_rows_ 1000
  // and 25 of a 40-byte row written, the file is cut back to 1000 bytes.
  Fail(put.error != 0 ? put.error : platform::dos_error::kDiskFull,
       put.reason != nullptr ? put.reason : "No space left on device");
  // A spreadsheet would take the piece for a row of its own.
  if (can_cut_back_ && put.count > 0) platform::TruncateFile(handle_, whole_rows_);
}

// Rows that got there before a failure are still worth keeping: the disk gets them whatever.
void CsvLogFile::Sync() {
  if (!changed_since_sync_) return;
  changed_since_sync_ = false;
  if (const std::uint16_t error = platform::SyncFile(handle_); error != 0) {
    Fail(error, "the disk did not take the rows");
  }
}

void CsvLogFile::Fail(std::uint16_t code, std::string_view reason) {
  // Only the first failure is kept, so the code reported is the one that stopped the writes.
  if (failure_ != 0) return;
  failure_ = code;
  failure_reason_ = reason;
}

}  // namespace csv_log
