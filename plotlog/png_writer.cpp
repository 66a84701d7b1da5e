#include "plotlog/png_writer.h"

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "common/platform/whole_file.h"

namespace plotlog {

namespace {

// The system's reason alone: the caller names the file in its own words.
PngResult FileFailure(platform::whole_file::Error error) {
  PngResult result;
  result.error_number = error;
  result.message = platform::whole_file::Words(error);
  return result;
}

// The picture written whole into a new file in the folder of `target` (so that renaming it over
// the target cannot cross file systems): ".NAME.XXXXXX" with a random tail, created only where no
// file of that name exists. Empty `written` when no file could be made.
platform::whole_file::Error WriteBeside(const std::filesystem::path& target, const std::vector<std::uint8_t>& png,
                            std::filesystem::path& written) {
  static constexpr char kTail[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  platform::whole_file::Error error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Appended piece by piece: GCC 12 takes the sum of literal and string for an overlapping copy.
    std::u8string name(1, u8'.');
    name += target.filename().u8string();
    name += u8'.';
    for (int i = 0; i < 6; ++i) name += static_cast<char8_t>(kTail[random() % (sizeof kTail - 1)]);
    written = target.parent_path() / name;
    error = platform::whole_file::WriteNewFile(written, png);
    if (!platform::whole_file::NameTaken(error)) return error;
  }
  written.clear();
  return error;
}

}  // namespace

PngResult WriteScreenPng(const PlanarScreen& screen, const std::string& path) {
  std::vector<std::uint8_t> png;
  PngResult result = EncodeScreenPng(screen, png);
  if (!result.ok()) return result;

  std::error_code error;
  std::filesystem::path target = platform::whole_file::PathOf(path);
  // A name that is a symbolic link: the picture replaces the file it points to, as writing
  // through the link would, and the link stays.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
    if (!error) target = resolved;
  }
  // A name that is not a plain file (a device such as /dev/stdout, a pipe) takes the bytes as
  // they come; putting a file in its place would replace the device itself.
  const std::filesystem::file_status existing = std::filesystem::status(target, error);
  if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing) &&
      !std::filesystem::is_directory(existing)) {
    const platform::whole_file::Error failed = platform::whole_file::WriteInPlace(target, png);
    return failed == 0 ? PngResult{} : FileFailure(failed);
  }
  // The whole picture is written before the rename makes it the named file: a reader, or a write
  // that fails, never meets a part.
  std::filesystem::path temporary;
  const platform::whole_file::Error failed = WriteBeside(target, png, temporary);
  if (failed == 0) {
    std::filesystem::rename(temporary, target, error);
    if (!error) return {};
  }
  if (!temporary.empty()) std::filesystem::remove(temporary, error);
  if (failed != 0) return FileFailure(failed);
  PngResult renamed;
  renamed.error_number = error.value();
  renamed.message = error.message();
  return renamed;
}

}  // namespace plotlog
