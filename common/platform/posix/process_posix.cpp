#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/platform/posix/interruption_posix.h"
#include "common/platform/process.h"

namespace platform {

void TerminateProcess(int exit_code) {
  std::fflush(nullptr);
  std::exit(exit_code);
}

bool WriteStandardOutput(const char* text, unsigned long size) {
  if (posix::ClosedAtStart(STDOUT_FILENO)) return false;
  unsigned long done = 0;
  while (done < size) {
    if (!posix::WaitUntilReady(STDOUT_FILENO, POLLOUT)) return false;
    const ssize_t put = posix::RetryOnInterrupt([&] { return ::write(STDOUT_FILENO, text + done, size - done); });
    if (put > 0) done += static_cast<unsigned long>(put);
    else if (put < 0 && errno == EAGAIN) continue;
    else return false;
  }
  return true;
}

}  // namespace platform
