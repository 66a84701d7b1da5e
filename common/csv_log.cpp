#include "common/csv_log.h"

#include <cstddef>
#include <optional>

namespace csv_log {

namespace {

constexpr std::int64_t kSyncIntervalMilliseconds = 60'000;

}  // namespace

CsvLogFile::~CsvLogFile() {
  if (is_open()) Close();
}

std::uint16_t CsvLogFile::Open(std::string_view name, const CsvRow& header) {
  const platform::OpenResult opened = platform::OpenFileForWriting(name);
  if (opened.error != 0) {
    failure_reason_ = opened.reason != nullptr ? opened.reason : "";
    return opened.error;
  }
  handle_ = opened.handle;
  name_.assign(name);
  header_ = header;
  header_written_ = false;
  const std::optional<std::uint64_t> size = platform::RegularFileSize(handle_);
  can_cut_back_ = size.has_value();
  empty_before_first_row_ = size.value_or(0) > 0;
  whole_rows_ = 0;
  changed_since_sync_ = false;
  last_sync_ = 0;
  failure_ = 0;
  failure_reason_ = {};
  return 0;
}

void CsvLogFile::Write(const CsvRow& row, std::int64_t now_milliseconds) {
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
  HandOver(row);
  if (now_milliseconds - last_sync_ >= kSyncIntervalMilliseconds) {
    last_sync_ = now_milliseconds;
    Sync();
  }
}

std::uint16_t CsvLogFile::Close() {
  if (!is_open()) return failure_;
  Sync();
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
  changed_since_sync_ = changed_since_sync_ || put.count > 0;
  if (put.error == 0 && put.count == row.length) {
    whole_rows_ += row.length;
    return;
  }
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
  if (failure_ != 0) return;
  failure_ = code;
  failure_reason_ = reason;
}

}  // namespace csv_log
