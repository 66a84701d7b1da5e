#include "tools/loggersim/pty_line.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace loggersim {

namespace {

std::string Failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0) close(descriptor);
  descriptor = -1;
}

}  // namespace

PtyLine::~PtyLine() { Unplug(); }

bool PtyLine::Open(std::string& error) {
  Unplug();
  opened_ = closed_ = 0;
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0) {
    error = Failed("posix_openpt");
    return false;
  }
  std::array<char, 128> name{};
  if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, name.data(), name.size()) != 0) {
    error = Failed("pseudo-terminal");
    return false;
  }
  device_path_ = name.data();
  // The settings of a pair are those of the device side, whichever side sets them.
  termios settings{};
  if (tcgetattr(master_, &settings) != 0) {
    error = Failed("tcgetattr");
    return false;
  }
  cfmakeraw(&settings);
  if (tcsetattr(master_, TCSANOW, &settings) != 0) {
    error = Failed("tcsetattr");
    return false;
  }
  own_device_ = open(device_path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (own_device_ < 0) {
    error = Failed(device_path_.c_str());
    return false;
  }
  // Set up after our own open, so that only the opens of others are counted.
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0 || inotify_add_watch(watch_, device_path_.c_str(),
                                      IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    error = Failed("inotify");
    return false;
  }
  return true;
}

void PtyLine::TakeOpenNotices() {
  alignas(inotify_event) std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t count = read(watch_, buffer.data(), buffer.size());
    if (count <= 0) return;
    for (ssize_t at = 0; at < count;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      if ((event->mask & IN_OPEN) != 0) ++opened_;
      if ((event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) != 0) ++closed_;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

std::size_t PtyLine::Unread() const {
  int count = 0;
  if (own_device_ < 0 || ioctl(own_device_, FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<std::size_t>(count);
}

void PtyLine::Unplug() {
  CloseIfOpen(master_);
  CloseIfOpen(own_device_);
  // What the receiver does with the dead device (its close) is no news of the next one.
  CloseIfOpen(watch_);
}

}  // namespace loggersim
