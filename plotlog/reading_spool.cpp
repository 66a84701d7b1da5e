#include "plotlog/reading_spool.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "common/exit_path.h"
#include "common/platform/new_file.h"

namespace plotlog {

namespace {

common::SaveOutcome RemoveOnExit(void* spool) {
  static_cast<ReadingSpool*>(spool)->Remove();
  return {};
}

}  // namespace

std::string ReadingSpool::Create(common::ExitPath& exit_path) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return "no temporary folder: " + error.message();
  // Created here or not at all, so that no file or link put in the shared folder beforehand
  // is written through. A name taken by another run is passed over.
  std::random_device random;
  for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
    name_ = (folder / ("plotlog-" + std::to_string(random()) + ".tmp")).string();
    errno = 0;
    file_ = platform::CreateNewFile(name_);
    if (file_ == nullptr && errno != EEXIST) return name_ + ": " + std::strerror(errno);
  }
  if (file_ == nullptr) return "no free name in " + folder.string();
  // The readings are nobody else's business in a shared folder.
  std::filesystem::permissions(name_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, error);
  exit_path_ = &exit_path;
  exit_path.AddOutputSaver(RemoveOnExit, this);
  return {};
}

void ReadingSpool::KeepBytes(const std::byte* bytes, std::size_t size) {
  if (file_ == nullptr || failed_) return;
  if (std::fwrite(bytes, 1, size, file_) != size) failed_ = true;
}

std::string ReadingSpool::Finish() {
  if (file_ == nullptr) return "nothing kept";
  const bool flushed = std::fflush(file_) == 0;
  const int flush_error = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !flushed || !closed) return name_ + ": " + std::strerror(flush_error != 0 ? flush_error : EIO);
  return {};
}

void ReadingSpool::Remove() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!name_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(name_, ignored);
    name_.clear();
  }
  if (exit_path_ != nullptr) {
    exit_path_->RemoveOutputSaver(this);
    exit_path_ = nullptr;
  }
}

}  // namespace plotlog
