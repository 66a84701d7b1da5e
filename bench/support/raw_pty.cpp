/*
 * Creates a pseudo-terminal pair with raw settings applied at creation and keeps both ends open
 * for the object's lifetime. The benchmark writes to and reads from the controlling side, with a
 * deadline for reading.
 */
#include "bench/support/raw_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace bench {

RawPty::RawPty() {
  termios raw{};
  cfmakeraw(&raw);
  // With VMIN 1 and VTIME 0, a read on the device side returns as soon as one byte is there.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  std::array<char, 128> name{};
  if (::openpty(&master_, &device_, name.data(), &raw, nullptr) != 0) {
    throw std::runtime_error("no pseudo-terminal to be had");
  }
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(device_, F_SETFD, FD_CLOEXEC);
  device_path_ = name.data();
}

RawPty::~RawPty() {
  ::close(master_);
  ::close(device_);
}

void RawPty::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // Partial writes resume where they stopped. EINTR and a return of 0 both go round the loop
    // again.
    const ssize_t put = ::write(master_, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (put < 0 && errno != EINTR) {
      throw std::runtime_error("writing to the pseudo-terminal failed");
    }
  }
}

std::string RawPty::ReadUntil(char end, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  std::string got;
  while (got.find(end) == std::string::npos) {
    // ceil rounds up, so 0.4 ms left waits 1 ms instead of ending early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{master_, POLLIN, 0};
    // A timeout or interrupted poll goes back to the deadline check.
    if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
    std::array<char, 512> buffer;
    const ssize_t count = ::read(master_, buffer.data(), buffer.size());
    // End of file, a read error and the deadline all return what was gathered, so the caller must
    // look for `end` itself.
    if (count <= 0) break;
    got.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return got;
}

}  // namespace bench
