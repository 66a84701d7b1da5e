#include "common/platform/whole_file.h"

#include "common/platform/windows/text_windows.h"

namespace platform::whole_file {

namespace {

// `disposition` decides between a new file and one that is there already.
Error WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, DWORD disposition) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<Error>(::GetLastError());
  // The picture is a few kilobytes: one request takes it all.
  DWORD written = 0;
  Error error = 0;
  if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    error = static_cast<Error>(::GetLastError());
  } else if (written != bytes.size()) {
    error = ERROR_DISK_FULL;
  }
  if (!::CloseHandle(file) && error == 0) error = static_cast<Error>(::GetLastError());
  return error;
}

}  // namespace

// A name that is no UTF-8 gives a path that names nothing, rather than an exception.
std::filesystem::path PathOf(const std::string& name) { return platform::windows::WideFromUtf8(name); }

// No FlushFileBuffers, as on the other systems: a picture is made again by running plotlog once
// more.
Error WriteNewFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  return WriteFile(path, bytes, CREATE_NEW);
}

bool NameTaken(Error error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

Error WriteInPlace(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  return WriteFile(path, bytes, OPEN_EXISTING);
}

std::string Words(Error error) { return platform::windows::SystemWords(static_cast<DWORD>(error)); }

}  // namespace platform::whole_file
