// Which serial devices to name, in what order, and the words of the refusal of a --port that
// names no usable device. Plain logic; the devices themselves come from platform::FindSerialDevices.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/serial_ports.h"

namespace serial {

// The devices that answer: stable names first (they say which adapter is which), then USB
// adapters, USB modem-class devices and the machine's own ports; numbers in numeric order
// (ttyS2 before ttyS10).
std::vector<std::string> ListedPorts(std::span<const platform::SerialDeviceEntry> found);

// What --list-ports prints: one device a line.
std::string PortListText(std::span<const std::string> ports);

// Why the port named cannot be the logger's device, with the hint to name another and the
// devices there are; empty when the check found nothing wrong. Lines end in CR LF but the last.
std::string PortRefusal(std::string_view port, const platform::SerialPathCheck& check,
                        std::span<const std::string> ports);

}  // namespace serial
