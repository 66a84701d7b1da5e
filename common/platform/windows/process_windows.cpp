/*
 * Ends the process after flushing every stdio stream, and writes text straight to the standard
 * output through the interruptible write.
 */
#include <cstdio>
#include <cstdlib>

#include "common/platform/process.h"
#include "common/platform/windows/handles_windows.h"
#include "common/platform/windows/interruption_windows.h"

namespace platform {

void TerminateProcess(int exit_code) {
  std::fflush(nullptr);
  std::exit(exit_code);
}

bool WriteStandardOutput(const char* text, unsigned long size) {
  if (windows::ClosedAtStart(kStandardOutput)) return false;
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return false;
  // True only when every byte went out; a short or failed write gives false.
  return windows::WriteAll(output, text, size).done == size;
}

}  // namespace platform
