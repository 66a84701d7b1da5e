#include "plotlog/plot_options.h"

#include <cstdio>
#include <cstdlib>

#include "common/command_line.h"
#include "common/exit_codes.h"

namespace plotlog {

namespace {

constexpr std::string_view kHelp =
    "Usage: plotlog [--png FILE] [--display auto|sixel|kitty|window|text|none] [--classic]\n"
    "\n"
    "Draws a reading file (one temperature per line) as a line graph of 640 x 480 pixels and\n"
    "shows it until a key is pressed. The program asks for the file's name (an empty name reads\n"
    "standard input), whether the time between readings is in minutes or seconds, and how long it is.\n"
    "\n"
    "Options:\n"
    "  --png FILE       also save the graph as a PNG picture in FILE\n"
    "  --display KIND   where to show the graph (default auto: the terminal's own graphics,\n"
    "                   else a desktop window, else a picture of symbols in the terminal;\n"
    "                   none: draw and save only, wait for no key)\n"
    "  --classic        draw the classic DOS picture: value labels by its formulas, lines\n"
    "                   that are not readings drawn as 0\n"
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
  const char* display_name = nullptr;
  bool classic = false;
  const CommandOption known[] = {
      {"--png", "FILE", &options.png_path},
      {"--display", "KIND", &display_name},
      {"--classic", &classic},
  };
  ParseCommandLine(argc, argv, {"plotlog", kHelp}, known);
  if (classic) options.style = GraphStyle::kClassic;
  if (display_name != nullptr && !ParseDisplayKind(display_name, options.display)) {
    std::fprintf(stderr, "plotlog: unknown display '%s' (auto, sixel, kitty, window, text or none)\n", display_name);
    std::exit(common::kExitUsage);
  }
  return options;
}

}  // namespace plotlog
