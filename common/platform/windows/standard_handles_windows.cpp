// A standard handle the process was started without stays absent: using it fails as on a closed
// handle (invalid handle). The program's own files are numbered above the standard ones, so they
// can never take a standard handle's number.
#include <array>

#include "common/platform/files.h"
#include "common/platform/windows/handles_windows.h"

namespace platform {

namespace {

std::array<bool, 3> closed_at_start{};

}  // namespace

void ReserveStandardHandles() {
  constexpr std::array<DWORD, 3> kStandard = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (std::size_t number = 0; number < kStandard.size(); ++number) {
    HANDLE handle = ::GetStdHandle(kStandard[number]);
    closed_at_start[number] = handle == nullptr || handle == INVALID_HANDLE_VALUE;
  }
}

namespace windows {

bool ClosedAtStart(FileHandle handle) {
  return handle >= 0 && handle <= 2 && closed_at_start[static_cast<std::size_t>(handle)];
}

}  // namespace windows

}  // namespace platform
