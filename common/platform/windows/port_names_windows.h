// Inside the Windows layer only: the names a serial port goes by. COM3 is the DOS device name;
// \\.\COM3 is the same port in the form every COM name can be opened by (COM10 and above can be
// opened by no other).
#pragma once

#include <string>
#include <string_view>

namespace platform::windows {

// COM followed by digits, in any case.
bool IsComName(std::wstring_view name);
// The name without the device prefix: \\.\COM3 becomes COM3.
std::wstring PlainPortName(std::string_view path);
// The name to open: a COM name with the device prefix, any other path as it is.
std::wstring OpenablePortPath(std::string_view path);
// The device a DOS device name stands for (\Device\Serial0, \Device\VCP0, ...); empty when the
// system knows no such name.
std::wstring DeviceBehind(const std::wstring& name);

}  // namespace platform::windows
