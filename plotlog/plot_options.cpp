/*
 * Turns the command line into PlotOptions for the rest of plotlog. ParseCommandLine is given a
 * table that points each known option at a field of the options or at a local, and fills them in.
 * Display, interval and range come in as text and are converted afterwards. Any unknown value or
 * forbidden combination ends the program as a usage error. Only options given on the command line
 * are checked here, so answers asked for later are not seen by this code.
 */
#include "plotlog/plot_options.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/command_line.h"
#include "common/exit_codes.h"
#include "common/typed_name.h"

namespace plotlog {

namespace {

// The text handed to ParseCommandLine with the program's name. Its exit status 2 is the kExitUsage
// / UsageErrorExit path taken by every refusal in ReadCommandLine.
constexpr std::string_view kHelp =
    "Usage: plotlog [-i FILE] [--interval 15m|90s] [--png FILE]\n"
    "               [--display auto|sixel|kitty|window|text|none] [--classic]\n"
    "               [--range FROM:TO] [--follow] [--csv FILE]\n"
    "\n"
    "Draws a reading file (one temperature per line) as a line graph of 640 x 480 pixels and\n"
    "shows it until a key is pressed. The program asks for the file's name (an empty name reads\n"
    "standard input), whether the time between readings is in minutes or seconds, and how long it is;\n"
    "an answer given as an option is not asked.\n"
    "\n"
    "Options:\n"
    "  -i, --input FILE the reading file (- for standard input): not asked\n"
    "  --interval TIME  the time between readings, minutes or seconds, as 15m or 90s: not asked\n"
    "  --png FILE       also save the graph as a PNG picture in FILE\n"
    "  --display KIND   where to show the graph (default auto: the terminal's own graphics,\n"
    "                   else a desktop window, else a picture of symbols in the terminal;\n"
    "                   none: draw and save only, wait for no key)\n"
    "  --classic        draw the classic DOS picture: value labels by its formulas, lines\n"
    "                   that are not readings drawn as 0; at most 600 readings\n"
    "  --range FROM:TO  draw only the readings on lines FROM to TO of the file (from 1, both\n"
    "                   included); the time axis counts from line FROM\n"
    "  --follow         draw the graph again as lines are added to the file (at most once a\n"
    "                   second), and from its start when it is emptied or replaced, until a\n"
    "                   key; needs a file's name and a display\n"
    "  --csv FILE       livelog's CSV log of the reading file: the time axis shows the clock\n"
    "                   times and dates of its rows, and the line is broken where the device\n"
    "                   was disconnected; not with --range, --follow or --classic\n"
    "  -h, --help       show this text\n"
    "  -V, --version    show the version\n"
    "\n"
    "Exit status: 0 done; 1 the file cannot be opened or drawn, the picture cannot be saved, or\n"
    "the display asked for is not available here; 2 usage error; 255 Ctrl-C; 128+N ended by\n"
    "signal N; any other code is the number of a 'Runtime error' message (106: the time between\n"
    "readings is not a whole number).\n";

}  // namespace

PlotOptions ReadCommandLine(int argc, char** argv) {
  PlotOptions options;
  // Raw option text is held here until it is converted below; a null pointer means the option was
  // not given.
  const char* display_name = nullptr;
  const char* interval = nullptr;
  const char* range = nullptr;
  bool classic = false;
  // Entries with a value name (FILE, KIND, TIME, FROM:TO) take an argument stored as a string
  // pointer, those without set a bool, and the trailing 'i' adds the short form -i.
  const CommandOption known[] = {
      {"--png", "FILE", &options.png_path},
      {"--display", "KIND", &display_name},
      {"--classic", &classic},
      {"--input", "FILE", &options.input, 'i'},
      {"--interval", "TIME", &interval},
      {"--range", "FROM:TO", &range},
      {"--follow", &options.follow},
      {"--csv", "FILE", &options.csv_path},
  };
  ParseCommandLine(argc, argv, {"plotlog", kHelp}, known);
  // --classic is only a flag on the command line; the drawing style is the field the rest of the
  // program reads.
  if (classic) options.style = GraphStyle::kClassic;
  // Converted before the --follow checks, which read options.display: "--display gif" prints the
  // unknown-display line and exits with kExitUsage.
  if (display_name != nullptr && !ParseDisplayKind(display_name, options.display)) {
    std::fprintf(stderr, "plotlog: unknown display '%s' (auto, sixel, kitty, window, text or none)\n", display_name);
    std::exit(common::kExitUsage);
  }
  if (interval != nullptr) {
    // An empty result means ParseIntervalOption rejected the text, which is then quoted as given
    // in the error.
    options.interval = ParseIntervalOption(interval);
    if (!options.interval) {
      UsageErrorExit("plotlog", "--interval takes minutes or seconds, as 15m or 90s; not '" + std::string(interval) + "'");
    }
  }
  if (range != nullptr) {
    const ReadingRangeParse parsed = ParseReadingRange(range);
    // A non-empty error names what is wrong with FROM:TO, and the offending text is appended to
    // it.
    if (!parsed.error.empty()) {
      UsageErrorExit("plotlog", std::string(parsed.error) + "; not '" + range + "'");
    }
    options.range = parsed.range;
  }
  // NameFromOption gives an empty name for an --input meaning standard input; a missing --input is
  // not refused, since the name is then asked for.
  if (options.follow && options.input != nullptr && NameFromOption(options.input).empty()) {
    UsageErrorExit("plotlog", "--follow needs a file's name: standard input cannot be followed");
  }
  if (options.follow && options.display == DisplayKind::kNone) {
    UsageErrorExit("plotlog", "--follow needs a display: with --display none there is nothing to redraw");
  }
  // Drawing by clock time is one whole pass over a fixed file: a part of it, a file still being
  // written, or the classic picture (which counts by the interval) would each need their own.
  if (options.csv_path != nullptr && (options.range || options.follow || classic)) {
    UsageErrorExit("plotlog", "--csv cannot be used with --range, --follow or --classic");
  }
  // Checked here so that an over-long --input is reported as a usage error before anything is
  // read.
  if (options.input != nullptr && std::string_view(options.input).size() > TypedName::kCapacity) {
    UsageErrorExit("plotlog", "the --input file's name is too long");
  }
  return options;
}

}  // namespace plotlog
