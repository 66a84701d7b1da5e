// The few options each program takes. Without any, a program behaves exactly as it always has:
// everything else is asked in the dialogue.
//
// Options are read the usual way (getopt_long): long names, their unique abbreviations, a value
// after "=" or as the next word, short letters. -h/--help and -V/--version are every program's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/suite_version.h"

// One option: either it takes a value (`value` set) or it is a flag (`flag` set).
//   {"--png", "FILE", &png_path}            an option with a value
//   {"--port", "DEVICE", &port, 'p'}        the same, with a short letter
//   {"--classic", &classic}                 a flag
struct CommandOption {
  constexpr CommandOption(std::string_view option_name, std::string_view value_name_shown, const char** value_target,
                          char letter = 0)
      : name(option_name), value_name(value_name_shown), value(value_target), short_name(letter) {}
  constexpr CommandOption(std::string_view option_name, bool* flag_target, char letter = 0)
      : name(option_name), flag(flag_target), short_name(letter) {}

  std::string_view name;         // "--port"
  std::string_view value_name;   // "DEVICE"; empty for a flag
  const char** value = nullptr;  // where the given value goes
  bool* flag = nullptr;          // set to true when the flag is given
  char short_name = 0;           // 'p' for -p; 0 when there is none
};

struct ProgramDescription {
  std::string_view name;
  std::string_view help;  // the full --help text
  // The option that a word given alone is suggested for when it looks like a device path
  // ("livelog /dev/ttyUSB0" is meant as --port /dev/ttyUSB0); empty for none.
  std::string_view device_option = {};
};

struct CommandLineOutcome {
  enum class Kind { kRun, kHelp, kVersion, kUsageError };
  Kind kind = Kind::kRun;
  std::string problem;  // for a usage error: what is wrong, in one line, without the program's name
};

// Reads the command line into the options' targets. No I/O: the outcome says what to do.
CommandLineOutcome InterpretCommandLine(int argc, char** argv, const ProgramDescription& program,
                                        std::span<const CommandOption> options);

// Handles --help and --version (exit 0) and usage errors (message on standard error, exit 2);
// returns only when the command line is good.
void ParseCommandLine(int argc, char** argv, const ProgramDescription& program, std::span<const CommandOption> options);

// Writes the text to standard output and ends the program: exit 0 when all of it was written,
// else exit 1 with a line on standard error (a full disk, a closed output).
[[noreturn]] void PrintAndExit(std::string_view program_name, std::string_view text);

// A value given with an option that the program cannot take: the message on standard error, the
// hint to --help, exit 2, as for every other usage error.
[[noreturn]] void UsageErrorExit(std::string_view program_name, std::string_view problem);

// A time between readings as an option gives it: a whole number of minutes or seconds, "15m" or
// "90s". No I/O.
struct IntervalOption {
  std::int32_t count = 0;
  bool in_minutes = false;
};
std::optional<IntervalOption> ParseIntervalOption(std::string_view text);

// An option's value "-" stands for standard input or output, which an answer names by an empty
// line: the name as the dialogue would have taken it.
inline std::string_view NameFromOption(std::string_view value) { return value == "-" ? std::string_view() : value; }
