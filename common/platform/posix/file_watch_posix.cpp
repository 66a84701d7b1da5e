// inotify on the file's folder, inside an epoll set that may hold one more descriptor (Linux).
#include "common/platform/file_watch.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#if defined(__linux__)
#include <sys/epoll.h>
#include <sys/inotify.h>
#endif

namespace platform {

FileWatch::~FileWatch() {
  if (wake_descriptor_ >= 0) ::close(wake_descriptor_);
  if (watch_descriptor_ >= 0) ::close(watch_descriptor_);
}

bool FileWatch::Start(std::string_view path) {
#if defined(__linux__)
  const std::string whole(path);
  const std::size_t slash = whole.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : whole.substr(0, slash);
  name_ = slash == std::string::npos ? whole : whole.substr(slash + 1);
  watch_descriptor_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_descriptor_ < 0) return false;
  // Written to, emptied (a truncation is a change), made anew, renamed into place or away.
  constexpr std::uint32_t kEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB;
  if (::inotify_add_watch(watch_descriptor_, folder.c_str(), kEvents | IN_ONLYDIR) < 0) return false;
  wake_descriptor_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (wake_descriptor_ < 0) return false;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = watch_descriptor_;
  return ::epoll_ctl(wake_descriptor_, EPOLL_CTL_ADD, watch_descriptor_, &event) == 0;
#else
  (void)path;
  return false;
#endif
}

void FileWatch::AlsoWakeOn(int descriptor) {
#if defined(__linux__)
  if (wake_descriptor_ < 0 || descriptor == also_) return;
  if (also_ >= 0) ::epoll_ctl(wake_descriptor_, EPOLL_CTL_DEL, also_, nullptr);
  also_ = -1;
  if (descriptor < 0) return;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = descriptor;
  if (::epoll_ctl(wake_descriptor_, EPOLL_CTL_ADD, descriptor, &event) == 0) also_ = descriptor;
#else
  (void)descriptor;
#endif
}

bool FileWatch::TakeChanges() {
  bool changed = false;
#if defined(__linux__)
  if (watch_descriptor_ < 0) return false;
  alignas(inotify_event) std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t got = ::read(watch_descriptor_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EAGAIN: every notice taken
    for (ssize_t at = 0; at < got;) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + at, sizeof event);
      const char* name = buffer.data() + at + static_cast<ssize_t>(sizeof event);
      if (event.len > 0 && name_ == name) changed = true;
      // The folder itself gone or the queue overflowed: the file may have changed as well.
      if (event.mask & (IN_Q_OVERFLOW | IN_IGNORED)) changed = true;
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
#endif
  return changed;
}

}  // namespace platform
