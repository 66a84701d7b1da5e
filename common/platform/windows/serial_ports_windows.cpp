// Serial ports on Windows: the COM names the system knows (its DOS device names), each with the
// driver behind it, which tells a USB adapter from a port of the machine itself.
//
// Looking at a name opens nothing: QueryDosDevice says whether the name stands for a device.
#include <algorithm>
#include <cwctype>
#include <vector>

#include "common/platform/serial_ports.h"
#include "common/platform/windows/port_names_windows.h"
#include "common/platform/windows/text_windows.h"

namespace platform {

namespace {

using Kind = SerialDeviceEntry::Kind;
using windows::DeviceBehind;
using windows::IsComName;

Kind KindOf(std::wstring device) {
  std::transform(device.begin(), device.end(), device.begin(), [](wchar_t c) { return std::towlower(c); });
  // usbser is the system's driver for USB devices of the modem class.
  if (device.find(L"usbser") != std::wstring::npos) return Kind::kUsbModem;
  if (device.find(L"\\device\\serial") == 0) return Kind::kBuiltIn;
  // Everything else is an adapter's own driver (VCP, ProlificSerial, Silabser, ...).
  return Kind::kUsbAdapter;
}

// Every DOS device name there is, from the system's one list of them.
std::vector<std::wstring> DosDeviceNames() {
  std::vector<wchar_t> names(16384);
  for (;;) {
    const DWORD length = ::QueryDosDeviceW(nullptr, names.data(), static_cast<DWORD>(names.size()));
    if (length > 0) break;
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || names.size() >= (1u << 22)) return {};
    names.resize(names.size() * 2);
  }
  std::vector<std::wstring> found;
  for (const wchar_t* name = names.data(); *name != L'\0'; name += std::wcslen(name) + 1) found.emplace_back(name);
  return found;
}

}  // namespace

std::string_view DefaultSerialPort() { return "COM2"; }

// An adapter is given the first free number: COM3 on most machines.
std::string_view UsbAdapterPortExamples() { return "COM3"; }

std::vector<SerialDeviceEntry> FindSerialDevices() {
  std::vector<SerialDeviceEntry> found;
  for (const std::wstring& name : DosDeviceNames()) {
    if (!IsComName(name)) continue;
    const std::wstring device = DeviceBehind(name);
    found.push_back({windows::Utf8FromWide(name), KindOf(device), !device.empty()});
  }
  return found;
}

SerialPathCheck CheckSerialPath(std::string_view path) {
  SerialPathCheck check;
  const std::wstring name = windows::PlainPortName(path);
  std::wstring upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return std::towupper(c); });
  // The console, by any of its names.
  if (upper == L"CON" || upper == L"CONIN$" || upper == L"CONOUT$") {
    check.state = SerialPathCheck::State::kOwnTerminal;
    return check;
  }
  // A device name: there is a device behind it, or nothing by that name.
  if (IsComName(name) || path.rfind("\\\\.\\", 0) == 0) {
    if (DeviceBehind(name).empty()) {
      check.state = SerialPathCheck::State::kMissing;
      check.reason = windows::SystemWords(ERROR_FILE_NOT_FOUND);
    }
    return check;
  }
  // Any other name is a path: a file or a folder is not a serial device.
  if (::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // Anything but absence (no permission to look, say) is left to the open, which says why.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      check.state = SerialPathCheck::State::kMissing;
      check.reason = windows::SystemWords(error);
    }
    return check;
  }
  check.state = SerialPathCheck::State::kNotADevice;
  return check;
}

}  // namespace platform
