/*
 * Turns dumplog's command line into DumpOptions. The serial layer's reader takes the port and
 * fills the locals listed in the extra option table. The checks that follow validate those locals
 * in order, and the first one that fails ends the program with a usage error. An option left out
 * stays unset in DumpOptions, so its question is asked later. ParseLocalTime turns the --end-time
 * text into UTC milliseconds since 1970, using the platform clock's offset for that moment.
 */
#include "dumplog/dump_options.h"

#include "common/command_line.h"
#include "common/platform/clock.h"
#include "common/typed_name.h"
#include "serial/port_option.h"

namespace dumplog {

namespace {

constexpr std::string_view kAbout =
    "Downloads the readings stored in the temperature datalogger's memory: press the logger's\n"
    "button when asked, and every stored record is shown with its number and written to a\n"
    "reading file. The program asks for the file's name (an empty name writes the readings to\n"
    "standard output) and whether to convert them to degrees Fahrenheit; an answer given as an\n"
    "option is not asked. A key pressed while waiting for the logger gives up the dump.\n";

constexpr std::string_view kOptions =
    "  -o, --output FILE  the reading file (- for standard output): not asked\n"
    "  -F, --fahrenheit   readings in degrees Fahrenheit: not asked\n"
    "  -C, --celsius      readings in degrees Celsius: not asked\n"
    "  -a, --append       add to the end of the reading file (and the CSV log), never empty it\n"
    "  --csv FILE         also write the records to FILE, a CSV log: number, value, unit\n"
    "  --interval TIME    the logger's time between records, 15m or 90s: the CSV log then gives\n"
    "                     each record's estimated time, counted back from the last\n"
    "  --end-time TIME    when the last record was taken, local time 2026-12-12T14:05[:07]\n"
    "                     (default: the time of the download)\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 done (also for an empty memory, \"No Data\"); 1 the file or the serial port\n"
    "cannot be used, or the dump was abandoned; 2 usage error; 255 Ctrl-C; 128+N ended by\n"
    "signal N; any other code is the number of a 'Runtime error' message (101: the disk is full).\n";

constexpr std::string_view kName = "dumplog";

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // March counts as the first month, so a leap day falls at the end of the counted year; January
  // and February belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // Rounds down for negative years too: year -1 gives era -1, not 0.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(year - era * 400);
  // Days before the month, counted from March: April gives (153*1+2)/5 = 31, and February gives
  // (153*11+2)/5 = 337.
  const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // For 1970-01-01: year 1969, era 4, year_of_era 369, day_of_year 306, day_of_era 135080, and
  // 4*146097+135080-719468 gives 0.
  return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

// Reads exactly count decimal digits starting at at. It returns false if the text is too short or
// any character is not a digit; value may then hold a partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, unsigned& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<std::int64_t> ParseLocalTime(std::string_view text) {
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // 16 characters is YYYY-MM-DDTHH:MM; 19 adds :SS.
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  if (!Digits(text, 0, 4, year) || text[4] != '-' || !Digits(text, 5, 2, month) || text[7] != '-' ||
      !Digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != ' ') || !Digits(text, 11, 2, hour) ||
      text[13] != ':' || !Digits(text, 14, 2, minute)) {
    return std::nullopt;
  }
  if (text.size() == 19 && (text[16] != ':' || !Digits(text, 17, 2, second))) return std::nullopt;
  // Only the ranges are checked here; the seconds stay 0 when the text has none.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  // Minutes count 60000 each and seconds 1000: 1970-01-01T00:01:30 gives 90000.
  const std::int64_t as_if_utc =
      ((DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60'000 + std::int64_t{second} * 1000;
  // The local offset of that moment: found from a first guess, then from the moment it gives,
  // which is right on both sides of a change of the clocks.
  std::int64_t moment = as_if_utc - std::int64_t{platform::WallClockAt(as_if_utc).utc_offset_minutes} * 60'000;
  // With the same +120-minute offset at both guesses, a local 14:05 comes back as 12:05 UTC.
  moment = as_if_utc - std::int64_t{platform::WallClockAt(moment).utc_offset_minutes} * 60'000;
  return moment;
}

DumpOptions ReadCommandLine(int argc, char** argv) {
  DumpOptions options;
  const char* output = nullptr;
  const char* csv = nullptr;
  const char* interval = nullptr;
  const char* end_time = nullptr;
  bool fahrenheit = false;
  bool celsius = false;
  const CommandOption more[] = {
      {"--output", "FILE", &output, 'o'},
      {"--fahrenheit", &fahrenheit, 'F'},
      {"--celsius", &celsius, 'C'},
      {"--append", &options.append, 'a'},
      {"--csv", "FILE", &csv},
      {"--interval", "TIME", &interval},
      {"--end-time", "TIME", &end_time},
  };
  options.port_path = serial::ReadPortCommandLine(argc, argv, {kName, kAbout, kExitStatus, kOptions}, more);
  if (output != nullptr) {
    const std::string_view name = NameFromOption(output);
    // The same limit as a typed name, so AskForReadingFile never has to cut a name given here.
    if (name.size() > TypedName::kCapacity) UsageErrorExit(kName, "the --output file's name is too long");
    options.output = std::string(name);
  }
  if (fahrenheit && celsius) UsageErrorExit(kName, "--fahrenheit and --celsius cannot both be given");
  // When neither flag is given, fahrenheit stays unset and the question is asked; -C alone sets it
  // to false.
  if (fahrenheit || celsius) options.fahrenheit = fahrenheit;
  if (csv != nullptr) {
    // Unlike --output, - is refused here.
    if (std::string_view(csv) == "-") UsageErrorExit(kName, "--csv needs a file's name; standard output carries no CSV log");
    options.csv_path = csv;
  }
  if (interval != nullptr) {
    const std::optional<IntervalOption> parsed = ParseIntervalOption(interval);
    // A zero or negative count is refused just like text that does not parse.
    if (!parsed || parsed->count <= 0) {
      UsageErrorExit(kName, "--interval takes minutes or seconds, as 15m or 90s; not '" + std::string(interval) + "'");
    }
    // 15m gives 900000 and 90s gives 90000.
    options.interval_milliseconds = std::int64_t{parsed->count} * (parsed->in_minutes ? 60'000 : 1000);
  }
  if (end_time != nullptr) {
    options.end_time = ParseLocalTime(end_time);
    if (!options.end_time) {
      UsageErrorExit(kName, "--end-time takes a local time as 2026-12-12T14:05 or 2026-12-12T14:05:07; not '" +
                                std::string(end_time) + "'");
    }
    // An end time is used only to count records back at an interval, so it needs --interval.
    if (!options.interval_milliseconds) UsageErrorExit(kName, "--end-time needs --interval");
  }
  // --interval in turn needs --csv, so --end-time without --csv is refused here at the latest.
  if (options.interval_milliseconds && !options.csv_path) UsageErrorExit(kName, "--interval is for the CSV log: give --csv FILE");
  return options;
}

}  // namespace dumplog
