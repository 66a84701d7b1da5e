// The serial line on a POSIX system: a terminal device in raw mode.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/platform/posix/interruption_posix.h"
#include "common/platform/serial_port.h"

namespace platform {

namespace {

class TerminalModemLines final : public ModemLines {
 public:
  Outcome Raise(int descriptor) override { return Change(descriptor, TIOCMBIS); }
  Outcome Drop(int descriptor) override { return Change(descriptor, TIOCMBIC); }

 private:
  static Outcome Change(int descriptor, unsigned long request) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (ioctl(descriptor, request, &lines) == 0) return Outcome::kDone;
    // A pseudo-terminal has no modem lines; there is nothing to raise or drop.
    if (errno == ENOTTY || errno == EINVAL) return Outcome::kUnsupported;
    return Outcome::kFailed;
  }
};

std::string Reason(int error) { return std::strerror(error); }

bool SpeedFor(unsigned baud, speed_t& speed) {
  struct Entry {
    unsigned baud;
    speed_t speed;
  };
  static constexpr Entry kSpeeds[] = {
      {50, B50},       {75, B75},         {110, B110},   {134, B134},     {150, B150},
      {200, B200},     {300, B300},       {600, B600},   {1200, B1200},   {1800, B1800},
      {2400, B2400},   {4800, B4800},     {9600, B9600}, {19200, B19200}, {38400, B38400},
      {57600, B57600}, {115200, B115200},
  };
  for (const Entry& entry : kSpeeds) {
    if (entry.baud == baud) {
      speed = entry.speed;
      return true;
    }
  }
  return false;
}

int SetAttributes(int descriptor, const termios& settings) {
  return posix::RetryOnInterrupt([&] { return tcsetattr(descriptor, TCSANOW, &settings); });
}

void CloseDescriptor(int descriptor) {
  // Not retried after EINTR: on Linux the descriptor is gone either way.
  close(descriptor);
}

}  // namespace

ModemLines& DeviceModemLines() {
  static TerminalModemLines lines;
  return lines;
}

struct SerialPort::Saved {
  termios settings{};
};

SerialPort::SerialPort(ModemLines& lines) : lines_(&lines), saved_(std::make_unique<Saved>()) {}

SerialPort::~SerialPort() { Close(); }

SerialOpenResult SerialPort::Open(std::string_view path) {
  SerialOpenResult result;
  if (descriptor_ >= 0) {
    result.reason = "already open";
    return result;
  }
  const std::string name(path);
  const int descriptor =
      posix::RetryOnInterrupt([&] { return open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
  if (descriptor < 0) {
    result.busy = errno == EBUSY;  // held exclusively by another program
    result.reason = Reason(errno);
    return result;
  }
  if (!isatty(descriptor)) {
    CloseDescriptor(descriptor);
    result.reason = "not a serial device";
    return result;
  }
  // The lock first: TIOCEXCL is a flag of the device, and a program that lost the race must not
  // clear the winner's flag on its way out.
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    CloseDescriptor(descriptor);
    result.busy = error == EWOULDBLOCK;
    result.reason = Reason(error);
    return result;
  }
  // Keeps out programs that do not take the lock (the superuser is not kept out).
  if (ioctl(descriptor, TIOCEXCL) != 0 || tcgetattr(descriptor, &saved_->settings) != 0) {
    const int error = errno;
    ioctl(descriptor, TIOCNXCL);
    CloseDescriptor(descriptor);
    result.reason = Reason(error);
    return result;
  }
  descriptor_ = descriptor;
  result.ok = true;
  return result;
}

SerialOpenResult SerialPort::Configure(unsigned baud) {
  SerialOpenResult result;
  speed_t speed;
  if (descriptor_ < 0) {
    result.reason = "not open";
    return result;
  }
  if (!SpeedFor(baud, speed)) {
    result.reason = "no such speed: " + std::to_string(baud) + " baud";
    return result;
  }
  termios settings = saved_->settings;
  cfmakeraw(&settings);
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  settings.c_cflag |= CS8 | CREAD | CLOCAL;
  // VMIN 1 keeps "read gave 0" meaning "hung up": with VMIN 0 an empty line reads as 0 too.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  if (SetAttributes(descriptor_, settings) != 0) {
    result.reason = Reason(errno);
    return result;
  }
  // tcsetattr succeeds when any part of the change was taken; the speed is the part that a
  // device may refuse.
  termios taken{};
  if (tcgetattr(descriptor_, &taken) != 0) {
    result.reason = Reason(errno);
    return result;
  }
  if (cfgetispeed(&taken) != speed || (taken.c_cflag & CSIZE) != CS8) {
    result.reason = "the device does not take " + std::to_string(baud) + " baud, 8 data bits";
    return result;
  }
  if (lines_->Raise(descriptor_) == ModemLines::Outcome::kFailed) {
    result.reason = "cannot raise DTR and RTS: " + Reason(errno);
    return result;
  }
  result.ok = true;
  return result;
}

SerialReadResult SerialPort::ReadAvailable(std::uint8_t* buffer, std::size_t size) {
  SerialReadResult result;
  if (descriptor_ < 0) {
    result.gone = true;
    result.reason = "not open";
    return result;
  }
  // A read of nothing would answer 0, which means "hung up" below.
  if (size == 0) return result;
  for (;;) {
    const ssize_t count = read(descriptor_, buffer, size);
    if (count > 0) {
      result.count = static_cast<std::size_t>(count);
      return result;
    }
    if (count == 0) {
      result.gone = true;
      result.reason = "hung up";
      return result;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return result;
    result.gone = true;
    result.reason = Reason(errno);
    return result;
  }
}

int SerialPort::Descriptor() const { return descriptor_; }

bool SerialPort::IsOpen() const { return descriptor_ >= 0; }

bool SerialPort::Close() {
  if (descriptor_ < 0) return true;
  lines_->Drop(descriptor_);
  const bool restored = SetAttributes(descriptor_, saved_->settings) == 0;
  ioctl(descriptor_, TIOCNXCL);
  CloseDescriptor(descriptor_);  // the lock goes with it
  descriptor_ = -1;
  return restored;
}

}  // namespace platform
