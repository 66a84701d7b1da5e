// The pending I/O error: the first failure since the last check is kept, later ones do not
// replace it, and CheckIoResult ends the program with it ("Runtime error NNN at ...").
#pragma once

#include <cstdint>
#include <source_location>

namespace common {

class ExitPath;

class PendingError {
 public:
  void SetPendingError(std::uint16_t code) {
    if (code_ == 0) code_ = code;
  }
  std::uint16_t Code() const { return code_; }
  void ClearPendingError() { code_ = 0; }
  // Needs the exit path that a pending error ends the program through.
  void CheckIoResult(std::source_location where = std::source_location::current());
  void SetExitPath(ExitPath& exit_path) { exit_path_ = &exit_path; }

 private:
  std::uint16_t code_ = 0;
  ExitPath* exit_path_ = nullptr;
};

}  // namespace common
