/*
 * Converts serial port names between the plain DOS form and the form with the device prefix, and
 * asks the system which device a DOS name stands for.
 */
#include "common/platform/windows/port_names_windows.h"

#include <algorithm>
#include <array>
#include <cwctype>

#include "common/platform/windows/text_windows.h"

namespace platform::windows {

namespace {

constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

}  // namespace

bool IsComName(std::wstring_view name) {
  // COM alone, with no digits after it, is not a port name.
  if (name.size() <= 3) return false;
  if (std::towupper(name[0]) != L'C' || std::towupper(name[1]) != L'O' || std::towupper(name[2]) != L'M') return false;
  return std::all_of(name.begin() + 3, name.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

std::wstring PlainPortName(std::string_view path) {
  std::wstring name = WideFromUtf8(path);
  if (name.starts_with(kDevicePrefix)) name.erase(0, kDevicePrefix.size());
  return name;
}

std::wstring OpenablePortPath(std::string_view path) {
  const std::wstring name = WideFromUtf8(path);
  return IsComName(name) ? std::wstring(kDevicePrefix) + name : name;
}

std::wstring DeviceBehind(const std::wstring& name) {
  std::array<wchar_t, 1024> target{};
  // A name the system does not know, or whose targets do not fit in 1024 characters, gives an
  // empty string; only the first target is returned.
  if (::QueryDosDeviceW(name.c_str(), target.data(), static_cast<DWORD>(target.size())) == 0) return {};
  return target.data();
}

}  // namespace platform::windows
