#include "common/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/exit_codes.h"
#include "common/integer_answer.h"

namespace {

// Long options are told apart by their index in the program's list, above every letter.
constexpr int kFirstLongValue = 256;
constexpr int kHelpValue = 'h';
constexpr int kVersionValue = 'V';
// getopt_long's code for a word that is not an option, in "return in order" mode.
constexpr int kLoneWord = 1;

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

std::string ShortName(int letter) { return std::string("-") + static_cast<char>(letter); }

bool LooksLikeDevice(std::string_view word) { return word.starts_with("/dev/"); }

// The option with this getopt value: a long option's index, or a short letter.
const CommandOption* OptionOf(int value, std::span<const CommandOption> options) {
  if (value >= kFirstLongValue && static_cast<std::size_t>(value - kFirstLongValue) < options.size()) {
    return &options[static_cast<std::size_t>(value - kFirstLongValue)];
  }
  for (const CommandOption& option : options) {
    if (option.short_name != 0 && option.short_name == value) return &option;
  }
  return nullptr;
}

bool KnownValue(int value, std::span<const CommandOption> options) {
  return value == kHelpValue || value == kVersionValue || OptionOf(value, options) != nullptr;
}

// An option that takes no value: --help, --version or one of the program's flags.
bool IsFlag(int value, std::span<const CommandOption> options) {
  if (value == kHelpValue || value == kVersionValue) return true;
  const CommandOption* option = OptionOf(value, options);
  return option != nullptr && option->flag != nullptr;
}

CommandLineOutcome UsageProblem(std::string problem) {
  return {CommandLineOutcome::Kind::kUsageError, std::move(problem)};
}

std::string LoneWordProblem(const ProgramDescription& program, std::string_view word) {
  if (!program.device_option.empty() && LooksLikeDevice(word)) {
    return "unexpected " + Quoted(word) + "; the device is named with " + std::string(program.device_option) + ": " +
           std::string(program.name) + " " + std::string(program.device_option) + " " + std::string(word);
  }
  return "takes no file arguments (it asks for the file name); unexpected " + Quoted(word);
}

}  // namespace

CommandLineOutcome InterpretCommandLine(int argc, char** argv, const ProgramDescription& program,
                                        std::span<const CommandOption> options) {
  // getopt_long wants NUL-terminated names without the dashes; they live here while it runs.
  std::vector<std::string> names;
  names.reserve(options.size());
  std::vector<option> table;
  // '-': words that are not options come back in their place; ':': a missing value is told
  // apart from an unknown option.
  std::string letters = "-:hV";
  for (std::size_t i = 0; i < options.size(); ++i) {
    const CommandOption& known = options[i];
    std::string_view name = known.name;
    if (name.starts_with("--")) name.remove_prefix(2);
    names.emplace_back(name);
    const int takes = known.flag != nullptr ? no_argument : required_argument;
    table.push_back({names.back().c_str(), takes, nullptr, kFirstLongValue + static_cast<int>(i)});
    if (known.short_name != 0) {
      letters += known.short_name;
      if (takes == required_argument) letters += ':';
    }
  }
  table.push_back({"help", no_argument, nullptr, kHelpValue});
  table.push_back({"version", no_argument, nullptr, kVersionValue});
  table.push_back({nullptr, 0, nullptr, 0});

  optind = 0;  // starts getopt afresh, also when it has run before
  opterr = 0;  // the messages are the program's own
  for (;;) {
    const int got = getopt_long(argc, argv, letters.c_str(), table.data(), nullptr);
    if (got == -1) break;
    // The word getopt has just looked at. A long option always moves on past its word; a short
    // letter in a group may not have yet, so it is named by its letter.
    const std::string_view word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    switch (got) {
      case kHelpValue:
        return {CommandLineOutcome::Kind::kHelp, {}};
      case kVersionValue:
        return {CommandLineOutcome::Kind::kVersion, {}};
      case kLoneWord:
        return UsageProblem(LoneWordProblem(program, optarg));
      case ':':
        // MinGW's getopt_long answers here, not with '?', for a value given to a long flag
        // ("--help=yes"); it names the flag in optopt, as glibc does.
        if (word.find('=') != std::string_view::npos && IsFlag(optopt, options)) {
          return UsageProblem("option takes no value: " + Quoted(word));
        }
        return UsageProblem("option needs a value: " + Quoted(optopt >= kFirstLongValue ? word : ShortName(optopt)));
      case '?':
        // A known option here is a long flag that was given a value ("--help=x"); an unknown
        // letter is named alone; an unknown long option leaves optopt 0.
        if (optopt != 0 && KnownValue(optopt, options)) return UsageProblem("option takes no value: " + Quoted(word));
        return UsageProblem("unknown option " + Quoted(optopt != 0 ? ShortName(optopt) : word));
      default:
        break;
    }
    const CommandOption* match = OptionOf(got, options);
    if (match == nullptr) return UsageProblem("unknown option " + Quoted(word));
    if (match->flag != nullptr) {
      *match->flag = true;
    } else {
      if (optarg == nullptr || *optarg == '\0') return UsageProblem("option needs a value: " + Quoted(match->name));
      *match->value = optarg;
    }
  }
  // Words after "--" are not options either.
  if (optind < argc) return UsageProblem(LoneWordProblem(program, argv[optind]));
  return {};
}

void PrintAndExit(std::string_view program_name, std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  if (!written) {
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n", static_cast<int>(program_name.size()),
                 program_name.data(), std::strerror(error));
    std::exit(common::kExitCouldNotWork);
  }
  std::exit(common::kExitOrderly);
}

void ParseCommandLine(int argc, char** argv, const ProgramDescription& program, std::span<const CommandOption> options) {
  const CommandLineOutcome outcome = InterpretCommandLine(argc, argv, program, options);
  switch (outcome.kind) {
    case CommandLineOutcome::Kind::kRun:
      return;
    case CommandLineOutcome::Kind::kHelp:
      PrintAndExit(program.name, program.help);
    case CommandLineOutcome::Kind::kVersion:
      PrintAndExit(program.name, std::string(program.name) + " " + std::string(kSuiteVersion) + "\n");
    case CommandLineOutcome::Kind::kUsageError:
      break;
  }
  UsageErrorExit(program.name, outcome.problem);
}

void UsageErrorExit(std::string_view program_name, std::string_view problem) {
  std::fprintf(stderr, "%.*s: %.*s\nTry '%.*s --help' for more information.\n", static_cast<int>(program_name.size()),
               program_name.data(), static_cast<int>(problem.size()), problem.data(),
               static_cast<int>(program_name.size()), program_name.data());
  std::exit(common::kExitUsage);
}

std::optional<IntervalOption> ParseIntervalOption(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  const char unit = text.back();
  if (unit != 'm' && unit != 's') return std::nullopt;
  text.remove_suffix(1);
  // Digits only: the number an answer would be, without a sign or a "$".
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const std::optional<std::int32_t> count = ParseIntegerWord(text);
  if (!count) return std::nullopt;
  return IntervalOption{*count, unit == 'm'};
}
