// dumplog's command line: the serial device, the dialogue's answers as options (an answer given
// is not asked), appending, and the CSV log with each record's estimated time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dumplog {

struct DumpOptions {
  std::string port_path;
  std::optional<std::string> output;  // the file's name; empty for standard output ("-")
  std::optional<bool> fahrenheit;
  bool append = false;
  std::optional<std::string> csv_path;
  // The time between records, in milliseconds: with it the CSV log gives each record's time.
  std::optional<std::int64_t> interval_milliseconds;
  // When the last record was taken (Unix milliseconds); the download's time when not given.
  std::optional<std::int64_t> end_time;
};

DumpOptions ReadCommandLine(int argc, char** argv);

// "2026-12-12T14:05" or "2026-12-12T14:05:07" (a blank for the T will do), local time, as Unix
// milliseconds; nothing for a text that is no such time.
std::optional<std::int64_t> ParseLocalTime(std::string_view text);

}  // namespace dumplog
