// Files on Windows. The system's own error codes are the DOS codes for everything DOS knew (they
// were taken over from it), so most pass through; the newer ones are put on the DOS code that
// means the same to the user.
#include <algorithm>
#include <array>
#include <string>

#include "common/platform/files.h"
#include "common/platform/windows/handles_windows.h"
#include "common/platform/windows/interruption_windows.h"
#include "common/platform/windows/text_windows.h"

namespace platform {

namespace {

// The program's own files, numbered from just above the standard handles. DOS gave a program 20
// handles in all; a few more cost nothing.
struct OpenFile {
  HANDLE handle = nullptr;
  bool appends = false;  // every write goes to the end of the file, wherever the position is
};
constexpr FileHandle kFirstFileNumber = kLastStandardHandle + 1;
std::array<OpenFile, 32> open_files{};

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers do not name.
constexpr DWORD kDiskQuotaExceeded = 1295;

// One request at a time is at most this long, well inside what a DWORD counts.
constexpr std::size_t kLongestRequest = std::size_t{1} << 30;

OpenResult Failed(DWORD error) {
  return {-1, DosErrorFromHostError(static_cast<int>(error)), windows::LastingSystemWords(error)};
}

OpenResult Numbered(HANDLE handle, bool appends = false) {
  for (std::size_t slot = 0; slot < open_files.size(); ++slot) {
    if (open_files[slot].handle == nullptr) {
      open_files[slot] = {handle, appends};
      return {kFirstFileNumber + static_cast<FileHandle>(slot), 0};
    }
  }
  ::CloseHandle(handle);
  return Failed(ERROR_TOO_MANY_OPEN_FILES);
}

bool IsDisk(HANDLE handle) { return ::GetFileType(handle) == FILE_TYPE_DISK; }

const OpenFile* Opened(FileHandle handle) {
  const int slot = handle - kFirstFileNumber;
  if (slot < 0 || slot >= static_cast<int>(open_files.size())) return nullptr;
  const OpenFile& file = open_files[static_cast<std::size_t>(slot)];
  return file.handle != nullptr ? &file : nullptr;
}

}  // namespace

std::uint16_t DosErrorFromHostError(int host_error) {
  const auto error = static_cast<DWORD>(host_error);
  // Invalid function, file or path not found, too many open files, access denied, invalid handle,
  // ... up to "no more files": the DOS codes themselves.
  if (error <= ERROR_NO_MORE_FILES) return static_cast<std::uint16_t>(error);
  // The critical errors, write-protected disk to general failure, are the classic 150 to 162.
  if (error >= ERROR_WRITE_PROTECT && error <= ERROR_GEN_FAILURE) {
    return static_cast<std::uint16_t>(dos_error::kWriteProtected + (error - ERROR_WRITE_PROTECT));
  }
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_PRIVILEGE_NOT_HELD: return dos_error::kAccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
    case kDiskQuotaExceeded: return dos_error::kDiskFull;
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return dos_error::kPathNotFound;
    case ERROR_NO_MORE_SEARCH_HANDLES: return dos_error::kTooManyOpenFiles;
    default: return dos_error::kGeneralFailure;
  }
}

namespace windows {

HANDLE HostHandle(FileHandle handle) {
  switch (handle) {
    case kStandardInput: return ::GetStdHandle(STD_INPUT_HANDLE);
    case kStandardOutput: return ::GetStdHandle(STD_OUTPUT_HANDLE);
    case 2: return ::GetStdHandle(STD_ERROR_HANDLE);
    default: break;
  }
  const OpenFile* file = Opened(handle);
  return file != nullptr ? file->handle : INVALID_HANDLE_VALUE;
}

}  // namespace windows

OpenResult OpenFileForWriting(std::string_view name) {
  const std::wstring path = windows::WideFromUtf8(name);
  // Others may read it while it grows, as on any system without locks.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed(::GetLastError());
  return Numbered(file);
}

OpenResult OpenFileForAppending(std::string_view name) {
  const std::wstring path = windows::WideFromUtf8(name);
  // Write access as a whole, not append access alone: the file may have to be cut back (a Ctrl-Z
  // at its end, lines a failure left half written). Each write is put at the end by WriteFile.
  // Read access is for LastByteOfFile.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed(::GetLastError());
  return Numbered(file, true);
}

OpenResult OpenFileForReading(std::string_view name) {
  const std::wstring path = windows::WideFromUtf8(name);
  // A folder cannot be opened this way: the system refuses it with "access denied", as DOS did.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed(::GetLastError());
  return Numbered(file);
}

TransferResult ReadFile(FileHandle handle, std::byte* buffer, std::size_t size) {
  HANDLE host = windows::HostHandle(handle);
  if (windows::ClosedAtStart(handle) || host == INVALID_HANDLE_VALUE || host == nullptr) {
    return {0, dos_error::kInvalidHandle, windows::LastingSystemWords(ERROR_INVALID_HANDLE)};
  }
  DWORD got = 0;
  const auto wanted = static_cast<DWORD>(std::min(size, kLongestRequest));
  // A standard input that is a pipe may make the read wait: a break or a request to end cuts it.
  if (windows::CallInterruptibly([&] { return ::ReadFile(host, buffer, wanted, &got, nullptr); })) return {got, 0};
  const DWORD error = ::GetLastError();
  // A pipe whose writer has closed it has ended, like a file.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0};
  return {0, DosErrorFromHostError(static_cast<int>(error)), windows::LastingSystemWords(error)};
}

TransferResult WriteFile(FileHandle handle, const std::byte* bytes, std::size_t size) {
  HANDLE host = windows::HostHandle(handle);
  if (windows::ClosedAtStart(handle) || host == INVALID_HANDLE_VALUE || host == nullptr) {
    return {0, dos_error::kInvalidHandle, windows::LastingSystemWords(ERROR_INVALID_HANDLE)};
  }
  // A standard output that is a pipe may make the write wait: a break or a request to end cuts it,
  // and once the program is ending it is given up after a while.
  const OpenFile* file = Opened(handle);
  const windows::WriteAllResult put = windows::WriteAll(host, bytes, size, file != nullptr && file->appends);
  const std::size_t done = put.done;
  if (put.gave_up) return {done, dos_error::kGeneralFailure, "the reader is not taking any more"};
  if (put.error != 0) {
    // A medium that fills up part way through is a short write; other failures keep their code.
    const std::uint16_t code = DosErrorFromHostError(static_cast<int>(put.error));
    if (done > 0 && code == dos_error::kDiskFull) return {done, 0, windows::LastingSystemWords(put.error)};
    return {done, code, windows::LastingSystemWords(put.error)};
  }
  return {done, 0, done < size ? windows::LastingSystemWords(ERROR_DISK_FULL) : nullptr};
}

std::uint16_t TruncateFile(FileHandle handle, std::uint64_t size) {
  HANDLE host = windows::HostHandle(handle);
  // The file's position stays where it was, as ftruncate leaves it.
  LARGE_INTEGER here{};
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  if (!::SetFilePointerEx(host, LARGE_INTEGER{}, &here, FILE_CURRENT) ||
      !::SetFilePointerEx(host, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(host)) {
    const DWORD error = ::GetLastError();
    ::SetFilePointerEx(host, here, nullptr, FILE_BEGIN);
    return DosErrorFromHostError(static_cast<int>(error));
  }
  ::SetFilePointerEx(host, here, nullptr, FILE_BEGIN);
  return 0;
}

std::uint16_t SyncFile(FileHandle handle) {
  HANDLE host = windows::HostHandle(handle);
  // Pipes, consoles and devices keep nothing to put on a disk.
  if (!IsDisk(host)) return 0;
  return ::FlushFileBuffers(host) ? 0 : DosErrorFromHostError(static_cast<int>(::GetLastError()));
}

std::optional<std::uint64_t> RegularFileSize(FileHandle handle) {
  HANDLE host = windows::HostHandle(handle);
  LARGE_INTEGER size{};
  if (!IsDisk(host) || !::GetFileSizeEx(host, &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<std::byte> LastByteOfFile(FileHandle handle) {
  const std::optional<std::uint64_t> size = RegularFileSize(handle);
  if (!size || *size == 0) return std::nullopt;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>((*size - 1) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>((*size - 1) >> 32);
  std::byte last{};
  DWORD got = 0;
  // The read moves the handle's position; on a handle opened for appending every write goes to
  // the end whatever the position.
  if (!::ReadFile(windows::HostHandle(handle), &last, 1, &got, &at) || got != 1) return std::nullopt;
  return last;
}

std::uint16_t CloseFile(FileHandle handle) {
  HANDLE host = windows::HostHandle(handle);
  if (host == INVALID_HANDLE_VALUE || host == nullptr) return dos_error::kInvalidHandle;
  const int slot = handle - kFirstFileNumber;
  if (slot >= 0) open_files[static_cast<std::size_t>(slot)] = {};
  return ::CloseHandle(host) ? 0 : DosErrorFromHostError(static_cast<int>(::GetLastError()));
}

bool IsCharacterDevice(FileHandle handle) {
  HANDLE host = windows::HostHandle(handle);
  return host != INVALID_HANDLE_VALUE && host != nullptr && ::GetFileType(host) == FILE_TYPE_CHAR;
}

}  // namespace platform
