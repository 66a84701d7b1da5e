#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/platform/process.h"

namespace platform {

void TerminateProcess(int exit_code) {
  std::fflush(nullptr);
  std::exit(exit_code);
}

bool WriteStandardOutput(const char* text, unsigned long size) {
  unsigned long done = 0;
  while (done < size) {
    const ssize_t put = ::write(STDOUT_FILENO, text + done, size - done);
    if (put > 0) done += static_cast<unsigned long>(put);
    else if (put < 0 && errno == EINTR) continue;
    else return false;
  }
  return true;
}

}  // namespace platform
