// Files on a POSIX system, with the host's errors turned into the DOS codes the programs report.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/platform/files.h"
#include "common/platform/posix/interruption_posix.h"

namespace platform {

std::uint16_t DosErrorFromHostError(int host_error) {
  switch (host_error) {
    case 0: return 0;
    case ENOENT: return dos_error::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ETXTBSY: return dos_error::kAccessDenied;
    case EBADF: return dos_error::kInvalidHandle;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return dos_error::kDiskFull;
    case EROFS: return dos_error::kWriteProtected;
    default: return dos_error::kGeneralFailure;
  }
}

namespace {

// The program's own files are written without blocking, so that a wait for a slow reader (a
// fifo) happens where a signal can end it.
void MakeWaitsInterruptible(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
}

// The host says "no such file" for a missing folder as well; the programs tell the two apart.
std::uint16_t OpenError(const std::string& path) {
  const int error = errno;
  if (error == ENOENT) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat folder {};
      if (::stat(path.substr(0, slash).c_str(), &folder) != 0) return dos_error::kPathNotFound;
    }
  }
  return DosErrorFromHostError(error);
}

}  // namespace

OpenResult OpenFileForWriting(std::string_view name) {
  const std::string path(name);
  // A fifo's open waits for its reader; a break or a request to end still ends that wait.
  const int descriptor = posix::RetryOnInterrupt(
      [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666); });
  if (descriptor < 0) {
    const int host_error = errno;
    return {-1, OpenError(path), std::strerror(host_error)};
  }
  MakeWaitsInterruptible(descriptor);
  return {descriptor, 0};
}

OpenResult OpenFileForAppending(std::string_view name) {
  const std::string path(name);
  const int descriptor = posix::RetryOnInterrupt(
      [&] { return ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666); });
  if (descriptor < 0) {
    const int host_error = errno;
    return {-1, OpenError(path), std::strerror(host_error)};
  }
  MakeWaitsInterruptible(descriptor);
  return {descriptor, 0};
}

std::optional<std::byte> LastByteOfFile(FileHandle handle) {
  const std::optional<std::uint64_t> size = RegularFileSize(handle);
  if (!size || *size == 0) return std::nullopt;
  std::byte last{};
  const ssize_t got =
      posix::RetryOnInterrupt([&] { return ::pread(handle, &last, 1, static_cast<off_t>(*size - 1)); });
  if (got != 1) return std::nullopt;
  return last;
}

OpenResult OpenFileForReading(std::string_view name) {
  const std::string path(name);
  // Not blocking: a fifo with no writer opens at once, and its first read waits where a signal
  // can end the wait.
  const int descriptor = posix::RetryOnInterrupt(
      [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
  if (descriptor < 0) {
    const int host_error = errno;
    return {-1, OpenError(path), std::strerror(host_error)};
  }
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    return {-1, DosErrorFromHostError(EISDIR), std::strerror(EISDIR)};
  }
  // A fifo is open once it has a writer, as a blocking open would be; the wait for one can be
  // ended by a signal.
  if (S_ISFIFO(status.st_mode)) posix::WaitUntilReady(descriptor, POLLIN);
  return {descriptor, 0};
}

TransferResult ReadFile(FileHandle handle, std::byte* buffer, std::size_t size) {
  if (posix::ClosedAtStart(handle)) return {0, dos_error::kInvalidHandle, std::strerror(EBADF)};
  // A standard input that is a pipe or a terminal is shared and may block: wait for it where a
  // signal can end the wait. The program's own files are not blocking.
  if (handle <= kLastStandardHandle) posix::WaitUntilReady(handle, POLLIN);
  for (;;) {
    const ssize_t got = posix::RetryOnInterrupt([&] { return ::read(handle, buffer, size); });
    if (got >= 0) return {static_cast<std::size_t>(got), 0};
    if (errno == EAGAIN) {
      posix::WaitUntilReady(handle, POLLIN);
      continue;
    }
    const int host_error = errno;
    return {0, DosErrorFromHostError(host_error), std::strerror(host_error)};
  }
}

TransferResult WriteFile(FileHandle handle, const std::byte* bytes, std::size_t size) {
  if (posix::ClosedAtStart(handle)) return {0, dos_error::kInvalidHandle, std::strerror(EBADF)};
  // A shared standard output may block on a reader that does not read: wait where a signal can
  // end the wait, and give up when the program is ending.
  const posix::WriteAllResult put = posix::WriteAll(handle, bytes, size, handle <= kLastStandardHandle);
  const std::size_t done = put.done;
  if (put.gave_up) return {done, dos_error::kGeneralFailure, "the reader is not taking any more"};
  if (put.host_error != 0) {
    const int host_error = put.host_error;
    // A medium that fills up part way through is a short write; other failures keep their code.
    if (done > 0 && (host_error == ENOSPC || host_error == EFBIG || host_error == EDQUOT)) {
      return {done, 0, std::strerror(host_error)};
    }
    return {done, DosErrorFromHostError(host_error), std::strerror(host_error)};
  }
  return {done, 0, done < size ? std::strerror(ENOSPC) : nullptr};
}

std::uint16_t TruncateFile(FileHandle handle, std::uint64_t size) {
  const int result = posix::RetryOnInterrupt([&] { return ::ftruncate(handle, static_cast<off_t>(size)); });
  return result == 0 ? 0 : DosErrorFromHostError(errno);
}

std::uint16_t SyncFile(FileHandle handle) {
  const int result = posix::RetryOnInterrupt([&] { return ::fdatasync(handle); });
  // Pipes, terminals and devices keep nothing to put on a disk.
  if (result != 0 && (errno == EINVAL || errno == EROFS)) return 0;
  return result == 0 ? 0 : DosErrorFromHostError(errno);
}

std::optional<std::uint64_t> RegularFileSize(FileHandle handle) {
  struct stat status {};
  if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

std::uint16_t CloseFile(FileHandle handle) {
  // On POSIX systems a close interrupted by a signal has still released the descriptor.
  if (::close(handle) == 0 || errno == EINTR) return 0;
  return DosErrorFromHostError(errno);
}

bool IsCharacterDevice(FileHandle handle) {
  struct stat status {};
  return ::fstat(handle, &status) == 0 && S_ISCHR(status.st_mode);
}

}  // namespace platform
