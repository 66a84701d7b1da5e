/*
 * Turns loggersim's arguments into SimOptions. Parser walks the arguments in order, and One
 * matches each option name and stores its value in result_.options. A later option overrides an
 * earlier one, and the first error stops the walk. Check then applies the rules that join several
 * options, and Run reports ok only when no error was recorded. The help and version texts are also
 * here.
 */
#include "tools/loggersim/sim_options.h"

#include <charconv>
#include <limits>

#include "common/suite_version.h"
#include "tools/loggersim/dump_block.h"

namespace loggersim {

namespace {

// HelpText returns this text unchanged; it lists the same option names that One matches.
constexpr std::string_view kHelp = R"(Usage: loggersim [OPTION]...
Stands in for the temperature datalogger. Opens a pseudo-terminal pair, prints the device that
the receiving program is to open (for --port) as the first line of standard output, waits until
a program opens that device, and then sends.

What is sent:
  --live                  the live stream, one temperature per line (default)
  --dump                  the dump block: a 16-bit count of record bytes, low byte first, then
                          4-byte records, sent when the datalogger's button is pressed

Live stream:
  --curve                 temperatures from a smooth curve (the default source):
                          base + swing * sin(2 pi n / period), one decimal
  --base C                the curve's base, degrees C (default 20)
  --swing C               how far the curve goes up and down, degrees C (default 5)
  --period N              lines for one full swing of the curve (default 60)
  --values LIST           comma-separated lines, each sent as written (23.5,-4,+2 1.5)
  --file PATH             the values of a reading file, one a line, blanks around them dropped,
                          empty lines skipped
  --replay PATH           a reading file as the logger sent it, line for line: each reading's
                          value, and a line that holds none ("  ----") as a bad line
                          (--bad-text), so that every reading keeps its place
  --count N               N lines in all (default: a list or file once, the curve without end)
  --repeat                go round a list or file again until --count lines are out
  --bad-every N           make every Nth line a bad line
  --bad-text TEXT         what a bad line holds (default ERR)
  --line-end crlf|lf|cr   what ends a line (default crlf)
  --stop-mid-line K       after the last line, send only the first K bytes of the next one

Dump block (records from at most one of --temps, --curve-records, --records):
  --temps LIST            one record for each temperature, degrees C from -128.25 to 127.75
  --curve-records N       N records with temperatures from the curve
  --records HEX           the record bytes as written, in hex pairs (blanks allowed)
  --denominator D         the denominator of encoded records, 1 to 255 (default 16)
  --count-bytes N         announce N record bytes (0 to 65535) whatever follows
  --press enter|now|MS    when the button is pressed: on Enter on standard input (default),
                          at once, or MS milliseconds after the device has been opened

The line:
  --rate N                bytes per second (default 480, the byte rate of 4800 baud 8N1)
  --fast                  as fast as the receiving side takes them
  --unplug-after N        pull the cable after N bytes, once the receiving side has them (at
                          most 5 s' wait); the run ends there unless --replug-after
  --unplug-at-end         pull the cable once everything is sent and taken
  --replug-after SECONDS  plug the cable in again SECONDS after an --unplug-after, as a new
                          pseudo-terminal; the stream goes on with the first line not wholly
                          sent before the pull (nothing is sent while unplugged, so a receiver
                          that opens the device again gets every line exactly once)
  --replug-times K        pull and plug in again K times (default 1), each time after N bytes
                          counted from the plug-in; after the last the cable stays in
  --link PATH             print PATH, a symbolic link to the device that follows it from one
                          plug-in to the next and is gone while unplugged (with --replug-after
                          the default is a link in a new folder under $TMPDIR or /tmp)
  -h, --help              this text
  -V, --version           the version

Without an unplug, loggersim ends when the receiving program closes the device, or on SIGINT or
SIGTERM (which close loggersim's side: the receiving side sees a pulled cable). SIGUSR1 pulls
the cable at once.
Exit status: 0 done; 1 the pseudo-terminal or the link could not be set up, or this text not
written; 2 a wrong option.
)";

// Returns true only when the whole non-empty text is one number within Number's range.
// std::from_chars skips no blanks and takes no leading '+', so " 5", "+5" and "12x" all fail. On
// failure, value may still hold a partly parsed number.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty();
}

// Always returns at least one item and keeps empty ones: "1,,2" gives "1", "", "2", and "" gives
// one empty item. The views point into text.
std::vector<std::string_view> SplitList(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // On the last item comma is npos, so comma - start is huge, and substr clamps it to the rest
    // of the text.
    items.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

// Holds the walk's position, the "=value" part of the current argument and the result. It is meant
// for one Run, which moves the result out.
class Parser {
 public:
  explicit Parser(std::span<const std::string_view> arguments) : arguments_(arguments) {}

  // Check runs only when every argument parsed, so rules between options do not depend on their
  // order.
  ParsedOptions Run() {
    while (next_ < arguments_.size() && result_.error.empty()) One(arguments_[next_++]);
    if (result_.error.empty()) Check();
    result_.ok = result_.error.empty();
    return std::move(result_);
  }

 private:
  // Keeps only the first message; every later step checks error.empty(), so the first fault is the
  // one reported.
  void Fail(std::string message) {
    if (result_.error.empty()) result_.error = std::move(message);
  }

  // An inline "--name=value" wins and is marked as taken. Otherwise the next argument is consumed
  // whatever it looks like, so "--bad-text --fast" sets bad_text to "--fast".
  bool Value(std::string_view name, std::string_view& value) {
    if (inline_value_) {
      value = *inline_value_;
      value_taken_ = true;
      return true;
    }
    if (next_ >= arguments_.size()) {
      Fail(std::string(name) + " needs a value");
      return false;
    }
    value = arguments_[next_++];
    return true;
  }

  // Both bounds are inclusive. On any failure target keeps its earlier value.
  template <typename Number>
  void NumberOption(std::string_view name, Number& target, Number lowest, Number highest) {
    std::string_view text;
    if (!Value(name, text)) return;
    Number value{};
    if (!ParseNumber(text, value) || value < lowest || value > highest) {
      Fail(std::string(name) + ": not a fitting number: " + std::string(text));
      return;
    }
    target = value;
  }

  void One(std::string_view argument) {
    inline_value_.reset();
    value_taken_ = false;
    std::string_view name = argument;
    // Only long options split at '=': "--rate=960" gives name "--rate" with value "960", while
    // "-h=1" stays whole and is unknown.
    if (name.starts_with("--")) {
      const std::size_t equals = name.find('=');
      if (equals != std::string_view::npos) {
        inline_value_ = name.substr(equals + 1);
        name = name.substr(0, equals);
      }
    }
    SimOptions& o = result_.options;
    constexpr auto kMaxCount = std::numeric_limits<std::int64_t>::max();
    if (name == "-h" || name == "--help") {
      o.help = true;
    } else if (name == "-V" || name == "--version") {
      o.version = true;
    } else if (name == "--live") {
      o.mode = Mode::kLive;
    } else if (name == "--dump") {
      o.mode = Mode::kDump;
    } else if (name == "--curve") {
      // Undoes an earlier --values, --file or --replay.
      o.live.lines.clear();
      o.live_file.clear();
    } else if (name == "--base") {
      NumberOption(name, o.live.curve.base, -1000.0, 1000.0);
    } else if (name == "--swing") {
      NumberOption(name, o.live.curve.swing, -1000.0, 1000.0);
    } else if (name == "--period") {
      NumberOption(name, o.live.curve.period, 1, 1000000);
    } else if (name == "--values") {
      std::string_view list;
      if (!Value(name, list)) return;
      o.live.lines.clear();
      // Items are kept as written, untrimmed, so "--values=" gives a single empty line.
      for (const std::string_view item : SplitList(list)) o.live.lines.emplace_back(item);
    } else if (name == "--file" || name == "--replay") {
      std::string_view path;
      if (!Value(name, path)) return;
      o.live_file = path;
      // Whichever of --file and --replay comes last decides replay.
      o.replay = name == "--replay";
    } else if (name == "--count") {
      NumberOption(name, o.live.count, std::int64_t{0}, kMaxCount);
    } else if (name == "--repeat") {
      o.live.repeat = true;
    } else if (name == "--bad-every") {
      NumberOption(name, o.live.bad_every, std::int64_t{1}, kMaxCount);
    } else if (name == "--bad-text") {
      std::string_view text;
      if (Value(name, text)) o.live.bad_text = text;
    } else if (name == "--line-end") {
      std::string_view end;
      if (!Value(name, end)) return;
      if (end == "crlf") {
        o.live.line_end = "\r\n";
      } else if (end == "lf") {
        o.live.line_end = "\n";
      } else if (end == "cr") {
        o.live.line_end = "\r";
      } else {
        Fail("--line-end: crlf, lf or cr, not " + std::string(end));
      }
    } else if (name == "--stop-mid-line") {
      NumberOption(name, o.live.stop_mid_line, 0, 1000);
    } else if (name == "--temps") {
      std::string_view list;
      if (!Value(name, list)) return;
      o.temperatures.clear();
      for (const std::string_view item : SplitList(list)) {
        double value = 0;
        // Items are trimmed, so "23.5, -4" is accepted. One bad item fails the whole option.
        if (!ParseNumber(Trimmed(item), value)) {
          Fail("--temps: not a temperature: " + std::string(item));
          return;
        }
        o.temperatures.push_back(value);
      }
    } else if (name == "--curve-records") {
      // 65535 / 4 is 16383, so even the largest count of records (65532 bytes) fits the 16-bit
      // byte count.
      NumberOption(name, o.curve_records, std::int64_t{0}, std::int64_t{65535 / 4});
    } else if (name == "--records") {
      std::string_view hex;
      if (!Value(name, hex)) return;
      o.record_bytes = ParseHexBytes(hex);
      if (!o.record_bytes) Fail("--records: not hex byte pairs: " + std::string(hex));
    } else if (name == "--denominator") {
      NumberOption(name, o.denominator, std::uint8_t{1}, std::uint8_t{255});
    } else if (name == "--count-bytes") {
      // NumberOption writes into a plain number, so the value goes through a local before it is
      // put into the optional.
      std::uint16_t count = 0;
      NumberOption(name, count, std::uint16_t{0}, std::uint16_t{65535});
      o.announced_count = count;
    } else if (name == "--press") {
      std::string_view when;
      if (!Value(name, when)) return;
      if (when == "enter") {
        o.press = Press::kEnter;
      } else if (when == "now") {
        o.press = Press::kNow;
      } else if (ParseNumber(when, o.press_delay_ms) && o.press_delay_ms >= 0) {
        o.press = Press::kDelay;
      } else {
        Fail("--press: enter, now or milliseconds, not " + std::string(when));
      }
    } else if (name == "--rate") {
      NumberOption(name, o.bytes_per_second, 1.0, 1.0e9);
    } else if (name == "--fast") {
      o.fast = true;
    } else if (name == "--unplug-after") {
      NumberOption(name, o.unplug_after, std::int64_t{0}, kMaxCount);
    } else if (name == "--unplug-at-end") {
      o.unplug_at_end = true;
    } else if (name == "--replug-after") {
      // Zero is allowed. Only the default -1 means that no replug was asked for, which is what
      // Check tests with >= 0.
      NumberOption(name, o.replug_after_seconds, 0.0, 86400.0);
    } else if (name == "--replug-times") {
      int times = 0;
      NumberOption(name, times, 1, 1000000);
      o.replug_times = times;
    } else if (name == "--link") {
      std::string_view path;
      if (!Value(name, path)) return;
      // An empty path is refused; an empty link_path means something else to the run.
      if (path.empty()) Fail("--link: an empty path");
      o.link_path = path;
    } else {
      // The message shows the argument as given, with any "=value" part.
      Fail("unknown option: " + std::string(argument));
    }
    // Catches an inline value given to an option that takes none, for example "--fast=1" or
    // "--help=".
    if (inline_value_ && !value_taken_) Fail(std::string(name) + " takes no value");
  }

  void Check() {
    const SimOptions& o = result_.options;
    // curve_records counts as a source from 0 up, since only the default -1 means unset. So
    // "--temps 1 --curve-records 0" fails. The count applies in either mode.
    const int sources = (o.temperatures.empty() ? 0 : 1) + (o.curve_records >= 0 ? 1 : 0) +
                        (o.record_bytes ? 1 : 0);
    if (sources > 1) Fail("--temps, --curve-records and --records: only one of them");
    if (!o.live.lines.empty() && !o.live_file.empty()) {
      Fail("--values and --file or --replay: only one");
    }
    // An unplug that never happens leaves nothing to plug in again.
    if (o.replug_after_seconds >= 0 && o.unplug_after < 0) {
      Fail("--replug-after: needs --unplug-after");
    }
    if (o.replug_after_seconds >= 0 && o.mode != Mode::kLive) {
      Fail("--replug-after: only with the live stream");
    }
    // replug_times holds a value only when --replug-times was given.
    if (o.replug_times && o.replug_after_seconds < 0) Fail("--replug-times: needs --replug-after");
    if (o.record_bytes && o.record_bytes->size() > 65535) Fail("--records: more than 65535 bytes");
    // 16383 records of 4 bytes is the most that a 16-bit byte count can announce.
    if (o.temperatures.size() > 65535 / 4) Fail("--temps: more than 16383 records");
  }

  std::span<const std::string_view> arguments_;
  std::size_t next_ = 0;
  // A view into the current argument, so it is valid only while the arguments live.
  std::optional<std::string_view> inline_value_;
  bool value_taken_ = false;
  ParsedOptions result_;
};

}  // namespace

// Every element is treated as an option, so the span must not start with the program's name.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments) {
  return Parser(arguments).Run();
}

std::string_view HelpText() { return kHelp; }

// Ends with a newline, like the help text.
std::string VersionText() { return "loggersim " + std::string(kSuiteVersion) + "\n"; }

}  // namespace loggersim
