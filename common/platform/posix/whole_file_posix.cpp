#include "common/platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/platform/new_file.h"

namespace platform::whole_file {

namespace {

Error LastError() { return errno != 0 ? errno : EIO; }

// Every byte handed over and the file closed; the first failure is the one told.
Error WriteAndClose(std::FILE* file, const std::vector<std::uint8_t>& bytes) {
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const Error write_error = written ? 0 : LastError();
  errno = 0;
  const Error close_error = std::fclose(file) == 0 ? 0 : LastError();
  return write_error != 0 ? write_error : close_error;
}

}  // namespace

std::filesystem::path PathOf(const std::string& name) { return name; }

// No fsync: waiting for the disk cost more than all the rest of a run (a third to a half of it,
// 3 to 8 ms on ext4), and a picture is made again by running plotlog once more; ext4 and XFS put
// a file renamed over another on the disk with the rename anyway.
Error WriteNewFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  errno = 0;
  std::FILE* file = CreateNewFile(path.native());
  if (file == nullptr) return LastError();
  return WriteAndClose(file, bytes);
}

bool NameTaken(Error error) { return error == EEXIST; }

Error WriteInPlace(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return LastError();
  return WriteAndClose(file, bytes);
}

std::string Words(Error error) { return std::strerror(error); }

}  // namespace platform::whole_file
