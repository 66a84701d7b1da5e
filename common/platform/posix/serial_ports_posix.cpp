// Serial devices on a POSIX system: USB adapters (ttyUSB), USB modem-class devices (ttyACM),
// the machine's own ports (ttyS) and the stable names udev gives adapters (/dev/serial/by-id).
//
// A ttyS name exists for every port the kernel could have, most of them with no UART behind
// them. One answers when the kernel knows a UART type for it (what TIOCGSERIAL reports): read
// from /sys/class/tty/ttySN/type, which needs no permission and opens nothing, or else from the
// ioctl on a non-blocking open.
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/serial.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/platform/serial_ports.h"

namespace platform {

namespace {

using Kind = SerialDeviceEntry::Kind;

bool IsCharacterDevice(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

bool EndsInDigits(std::string_view name, std::size_t from) {
  if (name.size() <= from) return false;
  for (std::size_t i = from; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

// The names in a folder, "." and ".." left out; none when the folder is not there.
std::vector<std::string> NamesIn(const char* folder) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder);
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

std::optional<bool> UartKnownFromSystemFolder(const std::string& name) {
  const std::string path = "/sys/class/tty/" + name + "/type";
  std::FILE* file = std::fopen(path.c_str(), "re");
  if (file == nullptr) return std::nullopt;
  int type = 0;
  const bool read = std::fscanf(file, "%d", &type) == 1;
  std::fclose(file);
  if (!read) return std::nullopt;
  return type != 0;
}

bool UartKnownFromDevice(const std::string& path) {
#ifdef __linux__
  const int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  serial_struct serial{};
  const bool known = ::ioctl(descriptor, TIOCGSERIAL, &serial) == 0 && serial.type != PORT_UNKNOWN;
  ::close(descriptor);
  return known;
#else
  return IsCharacterDevice(path);
#endif
}

bool BuiltInPortAnswers(const std::string& name) {
  if (const std::optional<bool> known = UartKnownFromSystemFolder(name)) return *known;
  return UartKnownFromDevice("/dev/" + name);
}

bool SameDevice(dev_t a, dev_t b) { return major(a) == major(b) && minor(a) == minor(b); }

// The device numbers that are the program's own terminal.
std::vector<dev_t> OwnTerminals() {
  std::vector<dev_t> own;
  struct stat status {};
  // /dev/tty itself: the name every process has for its controlling terminal.
  if (::stat("/dev/tty", &status) == 0) own.push_back(status.st_rdev);
  const int terminal = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (terminal >= 0) {
#ifdef TIOCGDEV
    unsigned int number = 0;
    if (::ioctl(terminal, TIOCGDEV, &number) == 0) own.push_back(makedev(major(number), minor(number)));
#endif
    ::close(terminal);
  }
  for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::isatty(standard) == 1 && ::fstat(standard, &status) == 0) own.push_back(status.st_rdev);
  }
  return own;
}

}  // namespace

std::string_view DefaultSerialPort() { return "/dev/ttyS1"; }

std::string_view UsbAdapterPortExamples() { return "/dev/ttyUSB0 or, better, /dev/serial/by-id/..."; }

std::vector<SerialDeviceEntry> FindSerialDevices() {
  std::vector<SerialDeviceEntry> found;
  for (const std::string& name : NamesIn("/dev/serial/by-id")) {
    const std::string path = "/dev/serial/by-id/" + name;
    found.push_back({path, Kind::kStableName, IsCharacterDevice(path)});  // a link left behind answers no
  }
  for (const std::string& name : NamesIn("/dev")) {
    const std::string path = "/dev/" + name;
    if (name.starts_with("ttyUSB") && EndsInDigits(name, 6)) {
      found.push_back({path, Kind::kUsbAdapter, IsCharacterDevice(path)});
    } else if (name.starts_with("ttyACM") && EndsInDigits(name, 6)) {
      found.push_back({path, Kind::kUsbModem, IsCharacterDevice(path)});
    } else if (name.starts_with("ttyS") && EndsInDigits(name, 4)) {
      found.push_back({path, Kind::kBuiltIn, IsCharacterDevice(path) && BuiltInPortAnswers(name)});
    }
  }
  return found;
}

SerialPathCheck CheckSerialPath(std::string_view path) {
  SerialPathCheck check;
  const std::string name(path);
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) {
    const int error = errno;
    // Anything but absence (no permission to look, say) is left to the open, which says why.
    if (error == ENOENT || error == ENOTDIR) {
      check.state = SerialPathCheck::State::kMissing;
      check.reason = std::strerror(error);
    }
    return check;
  }
  if (!S_ISCHR(status.st_mode)) {
    check.state = SerialPathCheck::State::kNotADevice;
    return check;
  }
  for (const dev_t own : OwnTerminals()) {
    if (SameDevice(status.st_rdev, own)) check.state = SerialPathCheck::State::kOwnTerminal;
  }
  return check;
}

}  // namespace platform
