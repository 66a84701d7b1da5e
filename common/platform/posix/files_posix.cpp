// Files on a POSIX system, with the host's errors turned into the DOS codes the programs report.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/platform/files.h"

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

OpenResult CreateFile(std::string_view name) {
  const std::string path(name);
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return {-1, OpenError(path)};
  return {descriptor, 0};
}

OpenResult OpenFileForReading(std::string_view name) {
  const std::string path(name);
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return {-1, OpenError(path)};
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    return {-1, DosErrorFromHostError(EISDIR)};
  }
  return {descriptor, 0};
}

TransferResult ReadFile(FileHandle handle, std::byte* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(handle, buffer, size);
    if (got >= 0) return {static_cast<std::size_t>(got), 0};
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      pollfd wait{handle, POLLIN, 0};
      ::poll(&wait, 1, -1);
      continue;
    }
    return {0, DosErrorFromHostError(errno)};
  }
}

TransferResult WriteFile(FileHandle handle, const std::byte* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(handle, bytes + done, size - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (put == 0) break;  // nothing more fits: a short count tells the caller
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      pollfd wait{handle, POLLOUT, 0};
      ::poll(&wait, 1, -1);
      continue;
    }
    // A medium that fills up part way through is a short write; other failures keep their code.
    if (done > 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) break;
    return {done, DosErrorFromHostError(errno)};
  }
  return {done, 0};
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
