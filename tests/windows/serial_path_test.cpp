/*
 * Checks how serial port names are handled on Windows. CheckSerialPath sorts a name into missing,
 * the program's own terminal or not a device, and it does so without opening anything.
 * SerialPort::Open refuses a plain file and a port that is not there. Each test makes a scratch
 * file in the temporary folder, named with the process id, and removes it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/platform/serial_port.h"
#include "common/platform/serial_ports.h"
#include "common/platform/windows/win32_windows.h"

namespace {

using State = platform::SerialPathCheck::State;

TEST(WindowsSerialPath, NamesAreJudgedBeforeAnythingIsOpened) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("templogger-port-" + std::to_string(::GetCurrentProcessId()));
  std::ofstream(file) << "not a port";
  struct Case {
    std::string path;
    State state;
  };
  // COM97 is expected not to exist, in both its plain and its "\\.\" form. "conin$" is in lower
  // case, so the check on it must ignore case.
  const Case cases[] = {
      {"COM97", State::kMissing},
      {"\\\\.\\COM97", State::kMissing},
      {"CON", State::kOwnTerminal},
      {"conin$", State::kOwnTerminal},
      {file.string(), State::kNotADevice},
      {std::filesystem::temp_directory_path().string(), State::kNotADevice},
      {(file.parent_path() / "no-such-folder" / "x").string(), State::kMissing},
  };
  for (const Case& c : cases) {
    const platform::SerialPathCheck check = platform::CheckSerialPath(c.path);
    EXPECT_EQ(check.state, c.state) << c.path;
    // Only the missing cases must carry a reason for the user.
    if (c.state == State::kMissing) {
      EXPECT_FALSE(check.reason.empty()) << c.path;
    }
  }
  std::filesystem::remove(file);
}

TEST(WindowsSerialPort, AFileIsNotASerialDeviceAndAMissingPortSaysWhy) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("templogger-port-open-" + std::to_string(::GetCurrentProcessId()));
  std::ofstream(file) << "not a port";
  platform::SerialPort port;
  platform::SerialOpenResult opened = port.Open(file.string());
  EXPECT_FALSE(opened.ok);
  EXPECT_FALSE(opened.busy);
  EXPECT_EQ(opened.reason, "not a serial device");
  // After a failed open the port must report that it is not open and give descriptor -1.
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Descriptor(), -1);

  opened = port.Open("COM97");
  EXPECT_FALSE(opened.ok);
  EXPECT_FALSE(opened.busy);
  EXPECT_FALSE(opened.reason.empty());
  std::filesystem::remove(file);
}

}  // namespace
