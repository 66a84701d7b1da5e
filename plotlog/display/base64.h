// Standard base64 with padding, as terminals expect inside their graphics escape sequences.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace plotlog {

void AppendBase64(std::span<const std::uint8_t> bytes, std::string& out);

}  // namespace plotlog
