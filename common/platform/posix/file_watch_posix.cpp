// inotify on the file's folder, inside an epoll set that may hold one more descriptor (Linux).
#include "common/platform/file_watch.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#if defined(__linux__)
#include <sys/epoll.h>
#include <sys/inotify.h>
#endif

namespace platform {

// name is matched against each notice's entry name; watch_descriptor is the inotify instance,
// wake_descriptor the epoll set that holds it, and also the one extra descriptor folded in, -1 for
// none.
struct FileWatch::Native {
  std::string name;  // the file's name within its folder
  int watch_descriptor = -1;
  int wake_descriptor = -1;
  int also = -1;
};

FileWatch::FileWatch() = default;

FileWatch::~FileWatch() {
  // native_ is made only by Start; a Start that failed part way leaves -1 in the descriptors it
  // never opened, and also is not closed here.
  if (!native_) return;
  if (native_->wake_descriptor >= 0) ::close(native_->wake_descriptor);
  if (native_->watch_descriptor >= 0) ::close(native_->watch_descriptor);
}

// The epoll set is handed out rather than the inotify descriptor, so one readable descriptor
// covers both the file's notices and the one folded in.
int FileWatch::Descriptor() const { return native_ ? native_->wake_descriptor : -1; }

bool FileWatch::Start(std::string_view path) {
#if defined(__linux__)
  native_ = std::make_unique<Native>();
  Native& watch = *native_;
  const std::string whole(path);
  const std::size_t slash = whole.find_last_of('/');
  // /var/log/a.log gives folder /var/log and name a.log; a.log gives . and a.log; /a.log gives /.
  const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : whole.substr(0, slash);
  watch.name = slash == std::string::npos ? whole : whole.substr(slash + 1);
  watch.watch_descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch.watch_descriptor < 0) return false;
  // Written to, emptied (a truncation is a change), made anew, renamed into place or away.
  constexpr std::uint32_t kEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB;
  if (::inotify_add_watch(watch.watch_descriptor, folder.c_str(), kEvents | IN_ONLYDIR) < 0) return false;
  watch.wake_descriptor = ::epoll_create1(EPOLL_CLOEXEC);
  if (watch.wake_descriptor < 0) return false;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = watch.watch_descriptor;
  return ::epoll_ctl(watch.wake_descriptor, EPOLL_CTL_ADD, watch.watch_descriptor, &event) == 0;
#else
  (void)path;
  return false;
#endif
}

void FileWatch::AlsoWakeOn(int descriptor) {
#if defined(__linux__)
  if (!native_ || native_->wake_descriptor < 0 || descriptor == native_->also) return;
  Native& watch = *native_;
  // The earlier descriptor leaves the set first, so at most one extra is ever in it; also stays -1
  // when the add below fails.
  if (watch.also >= 0) ::epoll_ctl(watch.wake_descriptor, EPOLL_CTL_DEL, watch.also, nullptr);
  watch.also = -1;
  if (descriptor < 0) return;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = descriptor;
  if (::epoll_ctl(watch.wake_descriptor, EPOLL_CTL_ADD, descriptor, &event) == 0) watch.also = descriptor;
#else
  (void)descriptor;
#endif
}

bool FileWatch::TakeChanges() {
  bool changed = false;
#if defined(__linux__)
  if (!native_ || native_->watch_descriptor < 0) return false;
  const Native& watch = *native_;
  alignas(inotify_event) std::array<char, 4096> buffer;
  for (;;) {
    // The inotify descriptor does not block, so the loop drains every queued notice and stops at
    // EAGAIN.
    const ssize_t got = ::read(watch.watch_descriptor, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EAGAIN: every notice taken
    for (ssize_t at = 0; at < got;) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + at, sizeof event);
      // The entry name follows the header, ended by a NUL within its len bytes, so it compares as
      // a C string.
      const char* name = buffer.data() + at + static_cast<ssize_t>(sizeof event);
      // len 0 is a notice about the folder itself, with no entry name.
      if (event.len > 0 && watch.name == name) changed = true;
      // The folder itself gone or the queue overflowed: the file may have changed as well.
      if (event.mask & (IN_Q_OVERFLOW | IN_IGNORED)) changed = true;
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
#endif
  return changed;
}

}  // namespace platform
