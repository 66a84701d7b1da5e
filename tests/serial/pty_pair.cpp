/*
 * Opens a pseudo-terminal master, grants and unlocks it, and records its slave path for the code
 * under test to open. Writes and settings queries then go through the master until Unplug closes
 * it.
 */
#include "tests/serial/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace serial_testing {

PtyPair::PtyPair() {
  // O_NOCTTY keeps the master from becoming the test's controlling terminal, and O_CLOEXEC keeps
  // it out of programs the test execs.
  far_end_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::array<char, 128> name{};
  if (far_end_ < 0 || grantpt(far_end_) != 0 || unlockpt(far_end_) != 0 ||
      ptsname_r(far_end_, name.data(), name.size()) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  device_path_ = name.data();
}

PtyPair::~PtyPair() { Unplug(); }

termios PtyPair::Settings() const {
  termios settings{};
  if (tcgetattr(far_end_, &settings) != 0) throw std::runtime_error("tcgetattr");
  return settings;
}

void PtyPair::Send(std::string_view bytes) {
  // write may take only part of the bytes, so the written prefix is removed and the rest sent
  // again, and an EINTR retries.
  while (!bytes.empty()) {
    const ssize_t written = write(far_end_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("write to the line failed");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PtyPair::Unplug() {
  // Resetting to -1 makes a second Unplug, or the destructor after Unplug, do nothing.
  if (far_end_ >= 0) close(far_end_);
  far_end_ = -1;
}

}  // namespace serial_testing
