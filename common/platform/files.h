// Files as the programs see them: handles, DOS error codes, and the character-device test.
// Each operating system supplies these in its own folder; the codes are already DOS codes,
// so nothing above this layer knows what the host calls its errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

using FileHandle = int;
inline constexpr FileHandle kStandardInput = 0;
inline constexpr FileHandle kStandardOutput = 1;
// Handles at or below this number belong to the process, not to a file the program opened.
inline constexpr FileHandle kLastStandardHandle = 4;

// DOS error codes that the host's failures are mapped onto.
namespace dos_error {
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kTooManyOpenFiles = 4;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInvalidHandle = 6;
inline constexpr std::uint16_t kDiskFull = 101;
inline constexpr std::uint16_t kWriteProtected = 150;
inline constexpr std::uint16_t kGeneralFailure = 162;
}  // namespace dos_error

struct OpenResult {
  FileHandle handle = -1;
  std::uint16_t error = 0;       // 0 on success
  const char* reason = nullptr;  // the system's own words for the failure, when error != 0
};

struct TransferResult {
  std::size_t count = 0;
  std::uint16_t error = 0;       // 0 on success
  const char* reason = nullptr;  // the system's own words, when error != 0 or the count is short
};

// Opens the file for writing, creating it when there is none. An existing file keeps what it
// holds: the caller empties it (TruncateFile) only once something is to replace it.
OpenResult OpenFileForWriting(std::string_view name);
// Opens the file for adding to its end, creating it when there is none: every write lands after
// what the file holds, whatever else has written there meanwhile, and nothing is ever emptied.
// The handle can also be read from, for LastByteOfFile.
OpenResult OpenFileForAppending(std::string_view name);
// The last byte a regular file holds; nothing for an empty file, a pipe or a device.
std::optional<std::byte> LastByteOfFile(FileHandle handle);
// Opens for reading only. A directory is refused, as a DOS open would refuse it.
OpenResult OpenFileForReading(std::string_view name);
// One request; count 0 with no error is the end of the file.
TransferResult ReadFile(FileHandle handle, std::byte* buffer, std::size_t size);
// Hands all bytes over, retrying after interruptions; a short count means the medium is full.
TransferResult WriteFile(FileHandle handle, const std::byte* bytes, std::size_t size);
// Cuts a file back (or empties it). 0 or the DOS code.
std::uint16_t TruncateFile(FileHandle handle, std::uint64_t size);
// Puts what the file holds on the disk; nothing to do (0) for pipes and devices.
std::uint16_t SyncFile(FileHandle handle);
// The size of a regular file; nothing for pipes, terminals and devices.
std::optional<std::uint64_t> RegularFileSize(FileHandle handle);
std::uint16_t CloseFile(FileHandle handle);
bool IsCharacterDevice(FileHandle handle);

// Opens /dev/null (or what stands for it) over standard handles that are closed at start, so that
// no file or pipe of the program's own takes their numbers; call first. Reads and writes on such
// a handle still fail as on a closed one (invalid handle).
void ReserveStandardHandles();

// Host error number to DOS code, exposed for the tests of the mapping.
std::uint16_t DosErrorFromHostError(int host_error);

}  // namespace platform
