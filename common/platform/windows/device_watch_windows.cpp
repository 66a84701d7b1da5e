// What a program waits on while its serial port is away. A COM port that comes (a USB adapter
// plugged in) is entered by its driver under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM: the registry's
// change notification on that part of the registry sets an event the one wait watches. Any other
// path is a file-system name: the change notification of its folder (or of the nearest folder of
// it that exists) is waited on instead. Both notifications fire once: Arm places them again.
//
// The handles live in the wait's table under the watch's number (the event to wait on, and the
// registry key as the "device"), since the class keeps nothing but numbers of its own.
#include "common/platform/device_watch.h"

#include "common/platform/windows/handles_windows.h"
#include "common/platform/windows/port_names_windows.h"
#include "common/platform/windows/text_windows.h"

namespace platform {

namespace {

bool WatchesPortNames(std::string_view path) { return windows::IsComName(windows::PlainPortName(path)); }

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);  // \ or C:\ .
  return path.substr(0, slash);
}

void Release(std::string_view path, int number) {
  if (number < 0) return;
  HANDLE event = windows::WaitableEvent(number);
  HANDLE key = windows::WaitableDevice(number);
  windows::ForgetWaitable(number);
  if (WatchesPortNames(path)) {
    ::RegCloseKey(static_cast<HKEY>(key));  // ends the pending notification with it
    ::CloseHandle(event);
  } else {
    ::FindCloseChangeNotification(event);
  }
}

int WatchPortNames() {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP", 0, KEY_NOTIFY, &key) != ERROR_SUCCESS) return -1;
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The whole of DEVICEMAP: SERIALCOMM itself is missing while no port is there.
  if (event == nullptr || ::RegNotifyChangeKeyValue(key, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
                                                    event, TRUE) != ERROR_SUCCESS) {
    if (event != nullptr) ::CloseHandle(event);
    ::RegCloseKey(key);
    return -1;
  }
  const int number = windows::RegisterWaitable(event, static_cast<HANDLE>(key));
  if (number < 0) {
    ::CloseHandle(event);
    ::RegCloseKey(key);
  }
  return number;
}

int WatchFolderOf(std::string_view path) {
  std::wstring folder = FolderOf(windows::WideFromUtf8(path));
  for (;;) {
    HANDLE change = ::FindFirstChangeNotificationW(
        folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES);
    if (change != INVALID_HANDLE_VALUE) {
      const int number = windows::RegisterWaitable(change, INVALID_HANDLE_VALUE);
      if (number < 0) ::FindCloseChangeNotification(change);
      return number;
    }
    const DWORD error = ::GetLastError();
    const std::wstring up = FolderOf(folder);
    if ((error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) || up == folder) return -1;
    folder = up;
  }
}

}  // namespace

DeviceWatch::DeviceWatch(std::string_view path) : path_(path) {}

DeviceWatch::~DeviceWatch() { Release(path_, descriptor_); }

bool DeviceWatch::Arm() {
  Release(path_, descriptor_);
  descriptor_ = WatchesPortNames(path_) ? WatchPortNames() : WatchFolderOf(path_);
  return descriptor_ >= 0;
}

// Each notification is placed anew by Arm; what woke the wait goes with the old one.
void DeviceWatch::TakeEvents() {}

bool DeviceWatch::PathPresent() const {
  if (WatchesPortNames(path_)) return !windows::DeviceBehind(windows::PlainPortName(path_)).empty();
  return ::GetFileAttributesW(windows::WideFromUtf8(path_).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace platform
