// The few options each program takes. Without any, a program behaves exactly as it always has:
// everything else is asked in the dialogue.
#pragma once

#include <span>
#include <string_view>

struct CommandOption {
  std::string_view name;        // "--port"
  std::string_view value_name;  // "DEVICE"
  const char** value;           // where the given value goes
};

struct ProgramDescription {
  std::string_view name;
  std::string_view help;  // the full --help text
};

// Handles --help and --version (exit 0) and usage errors (message on standard error, exit 2);
// returns only when the command line is good.
void ParseCommandLine(int argc, char** argv, const ProgramDescription& program, std::span<const CommandOption> options);

inline constexpr std::string_view kSuiteVersion = "1.0.0";
