// inotify on the folder of the device's path (Linux); a system without it looks once a second.
#include "common/platform/device_watch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "common/platform/posix/interruption_posix.h"

#if defined(__linux__)
#include <sys/inotify.h>
#endif

namespace platform {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

DeviceWatch::DeviceWatch(std::string_view path) : path_(path) {
#if defined(__linux__)
  descriptor_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#endif
}

DeviceWatch::~DeviceWatch() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool DeviceWatch::Arm() {
#if defined(__linux__)
  if (descriptor_ < 0) return false;
  if (watch_ >= 0) {
    ::inotify_rm_watch(descriptor_, watch_);
    watch_ = -1;
  }
  // A link appears (created or renamed into place, as udev does), a device node appears, or its
  // permissions are set after it appeared; a watched folder that goes away is watched no more.
  constexpr std::uint32_t kEvents = IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
  std::string folder = FolderOf(path_);
  for (;;) {
    watch_ = ::inotify_add_watch(descriptor_, folder.c_str(), kEvents | IN_ONLYDIR);
    if (watch_ >= 0) return true;
    if ((errno != ENOENT && errno != ENOTDIR) || folder == "/" || folder == ".") return false;
    folder = FolderOf(folder);
  }
#else
  return false;
#endif
}

void DeviceWatch::TakeEvents() {
  if (descriptor_ < 0) return;
  alignas(8) std::array<char, 4096> events{};
  while (posix::RetryOnInterrupt([&] { return ::read(descriptor_, events.data(), events.size()); }) > 0) {
  }
}

bool DeviceWatch::PathPresent() const {
  struct stat status {};
  return ::stat(path_.c_str(), &status) == 0;
}

}  // namespace platform
