/*
 * Tests InterpretCommandLine through a helper that builds an argv with the program name first and
 * a null at the end, binds --port/-p to a string and --list-ports to a flag, and returns the
 * outcome together with what those targets received. The cases cover every usual spelling of a
 * value, help and version ending the reading early, and usage errors judged by a fragment of their
 * message. The last test covers ParseIntervalOption, which accepts only a whole non-negative count
 * followed by an m or s unit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/command_line.h"

namespace {

using Kind = CommandLineOutcome::Kind;

// The outcome and what the two option targets held afterwards, so that one case can check both.
struct Parsed {
  CommandLineOutcome outcome;
  std::string port;  // "(none)" when not given
  bool list = false;
};

// A program with a value option that has a letter, and a flag: livelog's shape.
Parsed Parse(std::vector<std::string> words) {
  // The program name takes the argv[0] slot, and argc counts it; the null pushed below is not
  // counted.
  words.insert(words.begin(), "livelog");
  std::vector<char*> argv;
  // These pointers point into the strings of words, which is not changed again while argv is in
  // use.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const char* port = nullptr;
  bool list = false;
  const CommandOption options[] = {{"--port", "DEVICE", &port, 'p'}, {"--list-ports", &list}};
  Parsed parsed;
  parsed.outcome = InterpretCommandLine(static_cast<int>(words.size()), argv.data(), {"livelog", "help", "--port"}, options);
  parsed.port = port != nullptr ? port : "(none)";
  parsed.list = list;
  return parsed;
}

TEST(CommandLine, ValuesAndFlagsInEveryUsualForm) {
  struct Case {
    std::vector<std::string> words;
    std::string port;
    bool list;
  } cases[] = {
      {{}, "(none)", false},
      {{"--port", "/dev/ttyUSB0"}, "/dev/ttyUSB0", false},
      {{"--port=/dev/ttyUSB0"}, "/dev/ttyUSB0", false},
      {{"-p", "/dev/ttyUSB0"}, "/dev/ttyUSB0", false},
      {{"-p/dev/ttyUSB0"}, "/dev/ttyUSB0", false},
      {{"--po", "/dev/ttyUSB0"}, "/dev/ttyUSB0", false},  // a unique abbreviation
      {{"--list-ports"}, "(none)", true},
      {{"-p", "a", "--list-ports", "--port", "b"}, "b", true},  // the last value counts
  };
  // Parse makes fresh targets on each call, so a value left by an earlier case cannot reach the
  // next one.
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.words);
    EXPECT_EQ(parsed.outcome.kind, Kind::kRun) << parsed.outcome.problem;
    EXPECT_EQ(parsed.port, c.port);
    EXPECT_EQ(parsed.list, c.list);
  }
}

TEST(CommandLine, HelpAndVersionShortAndLong) {
  EXPECT_EQ(Parse({"-h"}).outcome.kind, Kind::kHelp);
  EXPECT_EQ(Parse({"--help"}).outcome.kind, Kind::kHelp);
  EXPECT_EQ(Parse({"-V"}).outcome.kind, Kind::kVersion);
  EXPECT_EQ(Parse({"--version"}).outcome.kind, Kind::kVersion);
  EXPECT_EQ(Parse({"--help", "--no-such"}).outcome.kind, Kind::kHelp);  // taken in order
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> words;
    std::string problem;
  } cases[] = {
      {{"/dev/ttyUSB0"}, "unexpected '/dev/ttyUSB0'; the device is named with --port: livelog --port /dev/ttyUSB0"},
      {{"out.txt"}, "takes no file arguments (it asks for the file name); unexpected 'out.txt'"},
      {{"--", "/dev/ttyS0"}, "livelog --port /dev/ttyS0"},
      {{"--port"}, "option needs a value: '--port'"},
      {{"-p"}, "option needs a value: '-p'"},
      {{"--port="}, "option needs a value: '--port'"},
      {{"--list-ports=yes"}, "option takes no value: '--list-ports=yes'"},
      {{"--help=yes"}, "option takes no value: '--help=yes'"},
      {{"--no-such"}, "unknown option '--no-such'"},
      {{"-z"}, "unknown option '-z'"},
      {{"-Vz"}, ""},  // -V comes first and ends the reading: no error
  };
  // A case with an empty problem expects the version outcome instead. Every other case only needs
  // its fragment to appear somewhere in the message, so the message may say more.
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.words);
    if (c.problem.empty()) {
      EXPECT_EQ(parsed.outcome.kind, Kind::kVersion);
      continue;
    }
    EXPECT_EQ(parsed.outcome.kind, Kind::kUsageError) << c.words[0];
    EXPECT_NE(parsed.outcome.problem.find(c.problem), std::string::npos) << parsed.outcome.problem;
  }
}

}  // namespace

namespace {

TEST(CommandLine, IntervalsAreMinutesOrSecondsWithTheirUnit) {
  struct Case {
    const char* text;
    bool good;
    std::int32_t count;
    bool in_minutes;
  } cases[] = {
      {"15m", true, 15, true},    {"90s", true, 90, false}, {"0s", true, 0, false},
      {"15", false, 0, false},    {"m", false, 0, false},   {"-5m", false, 0, false},
      {"1.5m", false, 0, false},  {"15h", false, 0, false}, {"99999999999s", false, 0, false},
      {"$Fm", false, 0, false},   {"", false, 0, false},
  };
  // The ASSERT ends the whole test at the first case whose success is wrong, so the field checks
  // below never read an empty optional.
  for (const Case& c : cases) {
    const std::optional<IntervalOption> parsed = ParseIntervalOption(c.text);
    ASSERT_EQ(parsed.has_value(), c.good) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->count, c.count) << c.text;
    EXPECT_EQ(parsed->in_minutes, c.in_minutes) << c.text;
  }
}

}  // namespace
