// Ending the process, once everything above has been put back.
#pragma once

namespace platform {

[[noreturn]] void TerminateProcess(int exit_code);
// Writes straight to standard output, bypassing the console (for the failure message).
// False when standard output cannot take it (closed, a broken pipe, a full disk).
bool WriteStandardOutput(const char* text, unsigned long size);

}  // namespace platform
