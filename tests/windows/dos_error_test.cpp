#include <gtest/gtest.h>

#include "common/platform/files.h"
#include "common/platform/windows/win32_windows.h"

namespace {

struct ErrorCase {
  DWORD windows_error;
  std::uint16_t dos_code;
};

// The codes a user meets: the programs print them as "Runtime error NNN", so each must be the
// one DOS gave for the same failure.
TEST(DosErrorFromHostError, GivesTheDosCodeForTheSameFailure) {
  namespace dos = platform::dos_error;
  const ErrorCase cases[] = {
      {NO_ERROR, 0},
      {ERROR_FILE_NOT_FOUND, dos::kFileNotFound},
      {ERROR_PATH_NOT_FOUND, dos::kPathNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, dos::kTooManyOpenFiles},
      {ERROR_ACCESS_DENIED, dos::kAccessDenied},
      {ERROR_INVALID_HANDLE, dos::kInvalidHandle},
      {ERROR_INVALID_DRIVE, 15},
      {ERROR_NO_MORE_FILES, 18},
      // The critical errors are the classic 150 to 162.
      {ERROR_WRITE_PROTECT, dos::kWriteProtected},
      {ERROR_NOT_READY, 152},
      {ERROR_CRC, 154},
      {ERROR_WRITE_FAULT, 160},
      {ERROR_READ_FAULT, 161},
      {ERROR_GEN_FAILURE, dos::kGeneralFailure},
      // Newer codes, on the DOS code that means the same to the user.
      {ERROR_SHARING_VIOLATION, dos::kAccessDenied},
      {ERROR_LOCK_VIOLATION, dos::kAccessDenied},
      {ERROR_ALREADY_EXISTS, dos::kAccessDenied},
      {ERROR_DISK_FULL, dos::kDiskFull},
      {ERROR_HANDLE_DISK_FULL, dos::kDiskFull},
      {ERROR_FILE_TOO_LARGE, dos::kDiskFull},
      {1295, dos::kDiskFull},  // a disk quota used up
      {ERROR_INVALID_NAME, dos::kPathNotFound},
      {ERROR_BAD_NETPATH, dos::kPathNotFound},
      {ERROR_FILENAME_EXCED_RANGE, dos::kPathNotFound},
      {ERROR_DIRECTORY, dos::kPathNotFound},
      // Anything else is a failure of the device.
      {ERROR_BROKEN_PIPE, dos::kGeneralFailure},
      {ERROR_NO_DATA, dos::kGeneralFailure},
      {ERROR_OPERATION_ABORTED, dos::kGeneralFailure},
      {ERROR_DEVICE_NOT_CONNECTED, dos::kGeneralFailure},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(platform::DosErrorFromHostError(static_cast<int>(c.windows_error)), c.dos_code)
        << "Windows error " << c.windows_error;
  }
}

}  // namespace
