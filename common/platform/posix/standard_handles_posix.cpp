// Standard descriptors closed at start are filled with /dev/null so that the program's own pipes
// and files never take their numbers (a wake-up pipe on descriptor 0 would be read as typed
// keys); they are remembered, so that using one still fails as on a closed descriptor.
#include <fcntl.h>
#include <unistd.h>

#include <array>

#include "common/platform/files.h"
#include "common/platform/posix/interruption_posix.h"

namespace platform {

namespace {

std::array<bool, 3> closed_at_start{};

}  // namespace

void ReserveStandardHandles() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) >= 0) continue;
    const int null = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (null < 0) continue;
    if (null != descriptor) {
      ::dup2(null, descriptor);
      ::close(null);
    }
    closed_at_start[static_cast<std::size_t>(descriptor)] = true;
  }
}

namespace posix {

bool ClosedAtStart(int descriptor) {
  return descriptor >= 0 && descriptor <= 2 && closed_at_start[static_cast<std::size_t>(descriptor)];
}

}  // namespace posix

}  // namespace platform
