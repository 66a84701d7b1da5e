/*
 * Reads livelog's command line into LiveOptions. The port reader handles the serial device and the
 * help texts, and it fills the extra options listed here through pointers to local variables and
 * to option fields. Each value given is then checked and carried over. A bad value ends the
 * program as a usage error, and an answer left out stays unset so that main asks for it.
 */
#include "livelog/live_options.h"

#include "common/command_line.h"
#include "common/integer_answer.h"
#include "common/typed_name.h"
#include "serial/port_option.h"

namespace livelog {

namespace {

// The help texts, handed to the port reader together with the program's name.
constexpr std::string_view kAbout =
    "Collects live readings from the temperature datalogger: each line the logger sends becomes\n"
    "one reading, shown with its number and the time of day and appended to a reading file.\n"
    "The program asks for the file's name (an empty name writes the readings to standard output),\n"
    "how many readings to take (0 or less: until a key is pressed), and whether to convert them\n"
    "to degrees Fahrenheit; an answer given as an option is not asked. Any key ends the\n"
    "collection early; with every answer given it runs with no terminal at all, until a signal.\n";

constexpr std::string_view kOptions =
    "  -o, --output FILE  the reading file (- for standard output): not asked\n"
    "  -n, --count N      how many readings (0: until stopped): not asked\n"
    "  -F, --fahrenheit   readings in degrees Fahrenheit: not asked\n"
    "  -C, --celsius      readings in degrees Celsius: not asked\n"
    "  -a, --append       add to the end of the reading file (and the CSV log), never empty it\n"
    "  --csv FILE         also write each reading with its date and time to FILE, a CSV log,\n"
    "                     with a row for every line that is no reading, disconnect and reconnect\n"
    "  --reconnect        when the device goes away, wait for it to come back and go on\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 done (count reached or key pressed); 1 the file or the serial port cannot be\n"
    "used, or the device went away without --reconnect; 2 usage error; 255 Ctrl-C or SIGINT;\n"
    "128+N ended by signal N (143 for SIGTERM, 129 for SIGHUP), every reading written; any other\n"
    "code is the number of a 'Runtime error' message (101: the disk is full; 106: the count is\n"
    "not a whole number).\n";

constexpr std::string_view kName = "livelog";

}  // namespace

LiveOptions ReadCommandLine(int argc, char** argv) {
  LiveOptions options;
  const char* output = nullptr;
  const char* count = nullptr;
  const char* csv = nullptr;
  bool fahrenheit = false;
  bool celsius = false;
  // Each entry ties an option to the variable it fills: a value word and a string pointer for
  // options that take a value, or a bool pointer for flags. The short letter is optional, and
  // --csv and --reconnect have none.
  const CommandOption more[] = {
      {"--output", "FILE", &output, 'o'},
      {"--count", "N", &count, 'n'},
      {"--fahrenheit", &fahrenheit, 'F'},
      {"--celsius", &celsius, 'C'},
      {"--append", &options.append, 'a'},
      {"--csv", "FILE", &csv},
      {"--reconnect", &options.reconnect},
  };
  // The whole line is parsed here. The locals above are only filled once this returns, so every
  // check below comes after it.
  options.port_path = serial::ReadPortCommandLine(argc, argv, {kName, kAbout, kExitStatus, kOptions}, more);
  if (output != nullptr) {
    const std::string_view name = NameFromOption(output);
    // Checked against the capacity of a typed name, so a name given as an option can never be
    // longer than one that could be typed.
    if (name.size() > TypedName::kCapacity) UsageErrorExit(kName, "the --output file's name is too long");
    options.output = std::string(name);
  }
  if (count != nullptr) {
    // The same whole numbers the question takes.
    const std::optional<std::int32_t> value = ParseIntegerWord(count);
    if (!value) UsageErrorExit(kName, "--count takes a whole number (0: until stopped); not '" + std::string(count) + "'");
    options.count = *value;
  }
  if (fahrenheit && celsius) UsageErrorExit(kName, "--fahrenheit and --celsius cannot both be given");
  // With neither flag the answer stays unset and is asked. With -F it becomes true, and with -C it
  // becomes false.
  if (fahrenheit || celsius) options.fahrenheit = fahrenheit;
  if (csv != nullptr) {
    // The CSV log needs a real file, so "-" is refused here instead of being taken as a file's
    // name.
    if (std::string_view(csv) == "-") UsageErrorExit(kName, "--csv needs a file's name; standard output carries no CSV log");
    options.csv_path = csv;
  }
  return options;
}

}  // namespace livelog
