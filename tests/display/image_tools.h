// ImageMagick and friends, run as programs: the tests compare pictures the way a person would
// see them, decoded by a program that shares no code with the encoders.
#pragma once

#include "tests/support/scratch_folder.h"

#include <string>

#include "tests/display/test_pattern.h"

namespace display_test {

// Debian's ImageMagick; a program of the same name elsewhere on PATH may be a stand-in.
inline constexpr char kConvert[] = "/usr/bin/convert";
inline constexpr char kCompare[] = "/usr/bin/compare";
inline constexpr char kImport[] = "/usr/bin/import";

bool HaveProgram(const std::string& path);

// Runs a shell command; returns its standard output and sets `status` to its exit code (-1 when
// it could not run or did not exit).
std::string RunCapture(const std::string& command, int& status);
std::string ShellQuote(const std::string& text);

// Decodes any picture ImageMagick reads (e.g. "sixel:/tmp/x.six") into gray levels.
bool DecodeGray(const std::string& source, GrayImage& image, std::string& error);
bool WriteGrayPng(const GrayImage& image, const std::string& path, std::string& error);

using testing_support::ScratchFolder;

bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace display_test
