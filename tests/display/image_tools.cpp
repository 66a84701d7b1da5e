/*
 * Runs ImageMagick's convert through the shell for the display tests. Arguments are single-quoted,
 * and standard output and exit status are captured. Pictures are decoded to 8-bit gray through
 * binary PGM, and gray images are written as PNG through a PGM file beside the target. Decoding
 * and writing report failure by returning false with a message in error.
 */
#include "tests/display/image_tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace display_test {

bool HaveProgram(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// Single quotes stop all shell expansion. An embedded quote closes the quoting, is escaped, and
// reopens it, so it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

std::string RunCapture(const std::string& command, int& status) {
  std::string output;
  status = -1;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  const int raw = ::pclose(pipe);
  // A status is taken only from a normal exit; a signal or a failing pclose leaves -1.
  if (raw != -1 && WIFEXITED(raw)) status = WEXITSTATUS(raw);
  return output;
}

bool DecodeGray(const std::string& source, GrayImage& image, std::string& error) {
  int status = 0;
  const std::string pgm =
      RunCapture(std::string(kConvert) + " " + ShellQuote(source) + " -colorspace gray -depth 8 pgm:- 2>/dev/null", status);
  if (status != 0) {
    error = "convert could not decode " + source;
    return false;
  }
  // Binary PGM: "P5", width, height, maximum, one blank, then the samples.
  std::size_t at = 0;
  // Skips whitespace, then reads a decimal number; it fails if no digit follows.
  auto next_number = [&](int& value) {
    while (at < pgm.size() && (pgm[at] == ' ' || pgm[at] == '\n' || pgm[at] == '\r' || pgm[at] == '\t')) ++at;
    if (at >= pgm.size() || pgm[at] < '0' || pgm[at] > '9') return false;
    value = 0;
    while (at < pgm.size() && pgm[at] >= '0' && pgm[at] <= '9') value = value * 10 + (pgm[at++] - '0');
    return true;
  };
  int maximum = 0;
  if (!pgm.starts_with("P5")) {
    error = "convert gave no PGM";
    return false;
  }
  at = 2;
  // A maximum of 255 means exactly one byte per sample.
  if (!next_number(image.width) || !next_number(image.height) || !next_number(maximum) || maximum != 255) {
    error = "unreadable PGM header";
    return false;
  }
  // Steps over the single whitespace byte that ends the header.
  ++at;
  const std::size_t size = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  if (pgm.size() - at != size) {
    error = "PGM of the wrong length";
    return false;
  }
  image.pixels.assign(pgm.begin() + static_cast<std::ptrdiff_t>(at), pgm.end());
  return true;
}

bool WriteGrayPng(const GrayImage& image, const std::string& path, std::string& error) {
  std::string pgm = "P5\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
  pgm.append(image.pixels.begin(), image.pixels.end());
  const std::string raw = path + ".pgm";
  if (!WriteFile(raw, pgm)) {
    error = "cannot write " + raw;
    return false;
  }
  int status = 0;
  // -type TrueColor with the png24 prefix makes the PNG RGB. Output and errors are captured and
  // dropped; only the exit status counts.
  RunCapture(std::string(kConvert) + " " + ShellQuote(raw) + " -type TrueColor " + ShellQuote("png24:" + path) + " 2>&1", status);
  if (status != 0) {
    error = "convert could not write " + path;
    return false;
  }
  return true;
}


bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The state of the stream after the write is false if opening or writing failed.
  return static_cast<bool>(file);
}

}  // namespace display_test
