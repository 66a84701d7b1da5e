// Looking at the console's next byte without taking it: a file is read at its offset, a socket
// is peeked, and a pipe's head is copied into a pipe of our own (tee, on Linux), which leaves it
// in place for the next reader.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/platform/console_line_end.h"
#include "common/platform/posix/interruption_posix.h"
#include "common/platform/terminal.h"

namespace platform {

namespace {

constexpr unsigned char kLineFeed = 0x0A;

bool ReadyNow(int descriptor) {
  pollfd probe{descriptor, POLLIN, 0};
  return ::poll(&probe, 1, 0) == 1 && (probe.revents & POLLIN) != 0;
}

bool PeekFile(int descriptor, unsigned char& next) {
  const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
  return at >= 0 && ::pread(descriptor, &next, 1, at) == 1;
}

bool PeekPipe(int descriptor, unsigned char& next) {
#ifdef __linux__
  if (!ReadyNow(descriptor)) return false;
  int copy[2];
  if (::pipe2(copy, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  const bool seen = ::tee(descriptor, copy[1], 1, SPLICE_F_NONBLOCK) == 1 && ::read(copy[0], &next, 1) == 1;
  ::close(copy[0]);
  ::close(copy[1]);
  return seen;
#else
  (void)descriptor;
  (void)next;
  return false;
#endif
}

bool PeekSocket(int descriptor, unsigned char& next) {
  return ::recv(descriptor, &next, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
}

}  // namespace

bool ConsoleTakeLineFeedIfNext() {
  const int descriptor = ConsoleInputDescriptor();
  struct stat status {};
  if (descriptor < 0 || ::fstat(descriptor, &status) != 0) return false;
  unsigned char next = 0;
  bool seen = false;
  if (S_ISREG(status.st_mode)) seen = PeekFile(descriptor, next);
  else if (S_ISFIFO(status.st_mode)) seen = PeekPipe(descriptor, next);
  else if (S_ISSOCK(status.st_mode)) seen = PeekSocket(descriptor, next);
  if (!seen || next != kLineFeed) return false;
  // The byte is known to be there: this read does not wait.
  return posix::RetryOnInterrupt([&] { return ::read(descriptor, &next, 1); }) == 1;
}

}  // namespace platform
