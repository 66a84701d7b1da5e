// The reading file: one reading per line in the reading text form, CR LF, no header.
// The writer and the reader each keep one 128-byte buffer. An empty name stands for standard
// output (writer) or standard input (reader). Failures other than the open and create leave a
// pending error code for CheckIoResult.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/reading_text.h"

namespace ReadingFile {

inline constexpr std::size_t kBufferSize = 128;
inline constexpr std::size_t kFieldLength = 7;

// 0 on success, else the system's error code (nothing is left pending).
std::uint16_t CreateReadingFile(std::string_view name);
void WriteReadingLine(Reading value);
void CloseReadingFile();

std::uint16_t OpenReadingFile(std::string_view name);
bool ReadingFileAtEnd();

struct Field {
  std::array<char, kFieldLength> text{};
  std::size_t length = 0;
  std::string_view view() const { return {text.data(), length}; }
};
Field ReadReadingField();

}  // namespace ReadingFile
