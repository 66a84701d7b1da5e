/*
 * Ends the process with every C stream flushed, and writes text to standard output, reporting
 * success only when every byte went out.
 */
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
  // A descriptor closed at start counts as a failed write.
  if (posix::ClosedAtStart(STDOUT_FILENO)) return false;
  return posix::WriteAll(STDOUT_FILENO, text, size, true).done == size;
}

}  // namespace platform
