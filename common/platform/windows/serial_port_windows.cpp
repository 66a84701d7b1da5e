// The serial line on Windows: a COM port opened for overlapped reads.
//
// One read is kept pending while the port is open; its event is what WaitForInput waits on, so
// that a wait for "a byte or a key" blocks on the port, the console and the break key together
// and wakes for the first. The read returns some 20 ms after the last byte of a burst (the
// interval time-out), or when its buffer is full, and never with nothing: the time-outs that
// would return at once with whatever has come are not kept by every driver (Wine's is one).
#include <algorithm>
#include <array>
#include <cstring>
#include <cwctype>
#include <string>

#include "common/platform/serial_port.h"
#include "common/platform/windows/handles_windows.h"
#include "common/platform/windows/port_names_windows.h"
#include "common/platform/windows/text_windows.h"

namespace platform {

namespace {

constexpr DWORD kIntervalMilliseconds = 20;

class CommModemLines final : public ModemLines {
 public:
  Outcome Raise(int descriptor) override { return Change(descriptor, SETDTR, SETRTS); }
  Outcome Drop(int descriptor) override { return Change(descriptor, CLRDTR, CLRRTS); }

 private:
  static Outcome Change(int descriptor, DWORD dtr, DWORD rts) {
    HANDLE device = windows::WaitableDevice(descriptor);
    if (::EscapeCommFunction(device, dtr) && ::EscapeCommFunction(device, rts)) return Outcome::kDone;
    // A port with no modem lines behind it (Wine's on a pseudo-terminal says "not supported").
    const DWORD error = ::GetLastError();
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return Outcome::kUnsupported;
    return Outcome::kFailed;
  }
};

// A claim on the port's name that every program of this suite takes before it opens the port.
// The system's own drivers let one program at a time open a COM port, but not every driver does
// (Wine's does not): this keeps a second program of the suite out whatever the driver. nullptr
// with `busy` set when another program holds it.
HANDLE ClaimPortName(const std::wstring& device_path, bool& busy) {
  std::wstring name = L"templogger serial port ";
  for (wchar_t c : device_path) name += c == L'\\' ? L'/' : static_cast<wchar_t>(std::towupper(c));
  HANDLE claim = ::CreateMutexW(nullptr, FALSE, name.c_str());
  busy = claim != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS;
  if (busy) {
    ::CloseHandle(claim);
    return nullptr;
  }
  return claim;
}

}  // namespace

ModemLines& DeviceModemLines() {
  static CommModemLines lines;
  return lines;
}

struct SerialPort::Saved {
  HANDLE device = INVALID_HANDLE_VALUE;
  HANDLE claim = nullptr;      // the port's name, held while it is open
  HANDLE read_done = nullptr;  // the pending read's event
  OVERLAPPED read{};
  bool reading = false;       // a read has been started and not yet collected
  DWORD read_error = 0;       // a read that could not even start
  std::array<std::uint8_t, 256> bytes{};
  std::size_t held = 0;       // bytes of a finished read not yet handed out
  std::size_t handed = 0;
  DCB settings{};
  COMMTIMEOUTS timeouts{};
};

SerialPort::SerialPort(ModemLines& lines) : lines_(&lines), saved_(std::make_unique<Saved>()) {}

SerialPort::~SerialPort() { Close(); }

namespace {

// Starts the next read into the port's buffer. A failure to start is kept and the event set, so
// that the wait wakes and the next ReadAvailable says that the device has gone.
void StartRead(HANDLE device, HANDLE event, OVERLAPPED& read, std::array<std::uint8_t, 256>& bytes, bool& reading,
               DWORD& read_error) {
  read = OVERLAPPED{};
  read.hEvent = event;
  reading = true;
  if (::ReadFile(device, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &read)) return;
  const DWORD error = ::GetLastError();
  if (error == ERROR_IO_PENDING) return;
  reading = false;
  read_error = error;
  ::SetEvent(event);
}

}  // namespace

SerialOpenResult SerialPort::Open(std::string_view path) {
  SerialOpenResult result;
  if (descriptor_ >= 0) {
    result.reason = "already open";
    return result;
  }
  const std::wstring device_path = windows::OpenablePortPath(path);
  HANDLE claim = ClaimPortName(device_path, result.busy);
  if (result.busy) {
    result.reason = windows::SystemWords(ERROR_SHARING_VIOLATION);
    return result;
  }
  // No sharing: the port is this program's alone until it closes it.
  HANDLE device = ::CreateFileW(device_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr);
  if (device == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (claim != nullptr) ::CloseHandle(claim);
    // A COM port held by another program refuses the open with "access denied".
    result.busy = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    result.reason = windows::SystemWords(error);
    return result;
  }
  Saved saved;
  saved.settings.DCBlength = sizeof(DCB);
  if (::GetFileType(device) != FILE_TYPE_CHAR || !::GetCommState(device, &saved.settings) ||
      !::GetCommTimeouts(device, &saved.timeouts)) {
    ::CloseHandle(device);
    if (claim != nullptr) ::CloseHandle(claim);
    result.reason = "not a serial device";
    return result;
  }
  saved.device = device;
  saved.claim = claim;
  saved.read_done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const int number = saved.read_done != nullptr ? windows::RegisterWaitable(saved.read_done, device) : -1;
  if (number < 0) {
    const DWORD error = saved.read_done != nullptr ? ERROR_TOO_MANY_OPEN_FILES : ::GetLastError();
    if (saved.read_done != nullptr) ::CloseHandle(saved.read_done);
    ::CloseHandle(device);
    if (claim != nullptr) ::CloseHandle(claim);
    result.reason = windows::SystemWords(error);
    return result;
  }
  *saved_ = saved;
  descriptor_ = number;
  result.ok = true;
  return result;
}

SerialOpenResult SerialPort::Configure(unsigned baud) {
  SerialOpenResult result;
  if (descriptor_ < 0) {
    result.reason = "not open";
    return result;
  }
  DCB settings = saved_->settings;
  settings.BaudRate = baud;
  settings.ByteSize = 8;
  settings.Parity = NOPARITY;
  settings.StopBits = ONESTOPBIT;
  settings.fBinary = TRUE;
  settings.fParity = FALSE;
  settings.fOutxCtsFlow = FALSE;
  settings.fOutxDsrFlow = FALSE;
  settings.fDtrControl = DTR_CONTROL_ENABLE;
  settings.fDsrSensitivity = FALSE;
  settings.fTXContinueOnXoff = TRUE;
  settings.fOutX = FALSE;
  settings.fInX = FALSE;
  settings.fErrorChar = FALSE;
  settings.fNull = FALSE;
  settings.fRtsControl = RTS_CONTROL_ENABLE;
  settings.fAbortOnError = FALSE;
  if (!::SetCommState(saved_->device, &settings)) {
    result.reason = windows::SystemWords(::GetLastError());
    return result;
  }
  // A driver may take the call and keep another speed; what it holds now is what counts.
  DCB taken{};
  taken.DCBlength = sizeof(DCB);
  if (!::GetCommState(saved_->device, &taken)) {
    result.reason = windows::SystemWords(::GetLastError());
    return result;
  }
  if (taken.BaudRate != baud || taken.ByteSize != 8) {
    result.reason = "the device does not take " + std::to_string(baud) + " baud, 8 data bits";
    return result;
  }
  // A read returns once the line has been quiet for the interval after its first byte; with no
  // total time-out it waits for that first byte without limit.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = kIntervalMilliseconds;
  if (!::SetCommTimeouts(saved_->device, &timeouts)) {
    result.reason = windows::SystemWords(::GetLastError());
    return result;
  }
  if (lines_->Raise(descriptor_) == ModemLines::Outcome::kFailed) {
    result.reason = "cannot raise DTR and RTS: " + windows::SystemWords(::GetLastError());
    return result;
  }
  StartRead(saved_->device, saved_->read_done, saved_->read, saved_->bytes, saved_->reading, saved_->read_error);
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
  Saved& port = *saved_;
  if (port.read_error != 0) {
    result.gone = true;
    result.reason = windows::SystemWords(port.read_error);
    return result;
  }
  if (port.reading) {
    DWORD got = 0;
    if (!::GetOverlappedResult(port.device, &port.read, &got, FALSE)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_IO_INCOMPLETE) return result;  // nothing there yet
      port.reading = false;
      port.read_error = error;
      result.gone = true;
      result.reason = windows::SystemWords(error);
      return result;
    }
    port.reading = false;
    // With these time-outs a read ends only with bytes; one that ends empty has lost its device.
    if (got == 0) {
      port.read_error = ERROR_DEVICE_NOT_CONNECTED;
      result.gone = true;
      result.reason = "hung up";
      return result;
    }
    port.held = got;
    port.handed = 0;
  }
  const std::size_t count = std::min(size, port.held - port.handed);
  if (count > 0) std::memcpy(buffer, port.bytes.data() + port.handed, count);
  port.handed += count;
  result.count = count;
  // The next read starts once all of this one has been handed out; until then the event stays
  // set, so that a wait does not block while bytes are held here.
  if (port.handed == port.held && !port.reading) {
    port.held = port.handed = 0;
    StartRead(port.device, port.read_done, port.read, port.bytes, port.reading, port.read_error);
  }
  return result;
}

int SerialPort::Descriptor() const { return descriptor_; }

bool SerialPort::IsOpen() const { return descriptor_ >= 0; }

bool SerialPort::Close() {
  if (descriptor_ < 0) return true;
  Saved& port = *saved_;
  if (port.reading) {
    ::CancelIoEx(port.device, &port.read);
    DWORD got = 0;
    ::GetOverlappedResult(port.device, &port.read, &got, TRUE);  // the buffer is ours again
    port.reading = false;
  }
  // The saved settings first: they may raise DTR again (most ports are found with it enabled),
  // and the lines are to be down when the port is given back.
  const bool restored = ::SetCommState(port.device, &port.settings) && ::SetCommTimeouts(port.device, &port.timeouts);
  lines_->Drop(descriptor_);
  windows::ForgetWaitable(descriptor_);
  ::CloseHandle(port.device);
  ::CloseHandle(port.read_done);
  if (port.claim != nullptr) ::CloseHandle(port.claim);
  port = Saved{};
  descriptor_ = -1;
  return restored;
}

}  // namespace platform
