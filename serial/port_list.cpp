#include "serial/port_list.h"

#include <algorithm>

namespace serial {

namespace {

using Entry = platform::SerialDeviceEntry;
using State = platform::SerialPathCheck::State;

int GroupOrder(Entry::Kind kind) {
  switch (kind) {
    case Entry::Kind::kStableName: return 0;
    case Entry::Kind::kUsbAdapter: return 1;
    case Entry::Kind::kUsbModem: return 2;
    case Entry::Kind::kBuiltIn: return 3;
  }
  return 4;
}

// Names compared with runs of digits taken as numbers, so that ttyS2 comes before ttyS10.
bool NaturallyBefore(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < a.size() && j < b.size()) {
    if (is_digit(a[i]) && is_digit(b[j])) {
      std::size_t end_a = i;
      std::size_t end_b = j;
      while (end_a < a.size() && is_digit(a[end_a])) ++end_a;
      while (end_b < b.size() && is_digit(b[end_b])) ++end_b;
      // Leading zeros aside, the longer run is the larger number.
      while (i + 1 < end_a && a[i] == '0') ++i;
      while (j + 1 < end_b && b[j] == '0') ++j;
      const std::string_view run_a = a.substr(i, end_a - i);
      const std::string_view run_b = b.substr(j, end_b - j);
      if (run_a.size() != run_b.size()) return run_a.size() < run_b.size();
      if (run_a != run_b) return run_a < run_b;
      i = end_a;
      j = end_b;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

constexpr std::string_view kHint = "Name the logger's device with --port DEVICE.";

}  // namespace

std::vector<std::string> ListedPorts(std::span<const platform::SerialDeviceEntry> found) {
  std::vector<const Entry*> answering;
  for (const Entry& entry : found) {
    if (entry.answers) answering.push_back(&entry);
  }
  std::sort(answering.begin(), answering.end(), [](const Entry* a, const Entry* b) {
    if (GroupOrder(a->kind) != GroupOrder(b->kind)) return GroupOrder(a->kind) < GroupOrder(b->kind);
    return NaturallyBefore(a->path, b->path);
  });
  std::vector<std::string> ports;
  for (const Entry* entry : answering) ports.push_back(entry->path);
  return ports;
}

std::string PortListText(std::span<const std::string> ports) {
  std::string text;
  for (const std::string& port : ports) text += port + "\n";
  return text;
}

std::string PortRefusal(std::string_view port, const platform::SerialPathCheck& check,
                        std::span<const std::string> ports) {
  // The first line in the words ComOpen uses for a port it cannot open.
  std::string text = "Can't open serial port " + std::string(port) + ": ";
  switch (check.state) {
    case State::kDevice:
      return {};
    case State::kOwnTerminal:
      // One line: a list of devices does not help here, the name was simply the wrong one.
      return text + "it is this program's own terminal";
    case State::kMissing:
      text += check.reason;
      break;
    case State::kNotADevice:
      text += "not a serial device";
      break;
  }
  text += "\r\n";
  text += kHint;
  if (ports.empty()) return text + " No serial devices were found here.";
  text += " Serial devices here:";
  for (const std::string& device : ports) text += "\r\n  " + device;
  return text;
}

}  // namespace serial
