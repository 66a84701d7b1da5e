// loggersim: a stand-in for the temperature datalogger on a pseudo-terminal.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/loggersim/dump_block.h"
#include "tools/loggersim/live_stream.h"
#include "tools/loggersim/sim_options.h"
#include "tools/loggersim/simulator.h"

namespace {

// Exit status for a wrong option or an unusable input file; a failed write of the help or version
// text returns 1 instead.
constexpr int kWrongOption = 2;

// Record bytes given outright are used as they are. Otherwise the listed temperatures come first,
// then curve_records values from the live curve, each encoded with the chosen denominator.
bool RecordBytes(const loggersim::SimOptions& options, std::vector<std::uint8_t>& bytes) {
  if (options.record_bytes) {
    bytes = *options.record_bytes;
    return true;
  }
  std::vector<double> temperatures = options.temperatures;
  for (std::int64_t number = 0; number < options.curve_records; ++number) {
    temperatures.push_back(loggersim::CurveValue(options.live.curve, number));
  }
  for (const double temperature : temperatures) {
    const auto record = loggersim::EncodeRecord(temperature, options.denominator);
    if (!record) {
      std::fprintf(stderr, "loggersim: %g does not fit a record (%g to %g)\n", temperature,
                   loggersim::kLowestRecordTemperature, loggersim::kHighestRecordTemperature);
      // One temperature out of range fails the whole block, after the message gives the range a
      // record can hold.
      return false;
    }
    bytes.insert(bytes.end(), record->begin(), record->end());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  loggersim::ParsedOptions parsed = loggersim::ParseOptions(arguments);
  if (!parsed.ok) {
    std::fprintf(stderr, "loggersim: %s\nTry 'loggersim --help'.\n", parsed.error.c_str());
    return kWrongOption;
  }
  loggersim::SimOptions& options = parsed.options;
  if (options.help || options.version) {
    const std::string text = options.help ? std::string(loggersim::HelpText()) : loggersim::VersionText();
    // Cleared first so that a failure that leaves errno unset is reported as EIO rather than with
    // a stale error.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "loggersim: cannot write to standard output: %s\n", std::strerror(errno != 0 ? errno : EIO));
      return 1;
    }
    return 0;
  }

  loggersim::RunSettings run;
  run.bytes_per_second = options.bytes_per_second;
  run.fast = options.fast;
  run.unplug_after = options.unplug_after;
  run.unplug_at_end = options.unplug_at_end;
  if (options.replug_after_seconds >= 0) {
    // Seconds become whole milliseconds, rounded, so 1.5 gives 1500. One replug is made when no
    // count is given.
    run.replug_after_ms = std::llround(options.replug_after_seconds * 1000.0);
    run.replug_times = options.replug_times.value_or(1);
  }
  // A replug needs a name that outlives each pseudo-terminal, so a replug also calls for the link.
  run.named_by_link = !options.link_path.empty() || run.replug_after_ms >= 0;
  run.link_path = options.link_path;

  loggersim::ByteSource source;
  if (options.mode == loggersim::Mode::kLive) {
    if (!options.live_file.empty()) {
      // Read as binary so the file's bytes reach the line splitting unchanged.
      std::ifstream file(options.live_file, std::ios::binary);
      if (!file) {
        std::fprintf(stderr, "loggersim: cannot read %s\n", options.live_file.c_str());
        return kWrongOption;
      }
      const std::string contents{std::istreambuf_iterator<char>(file), {}};
      options.live.lines = options.replay
                               ? loggersim::ReplayOfReadingFile(contents, options.live.bad_text)
                               : loggersim::ValuesOfReadingFile(contents);
      // An empty line list would make the stream fall back to the curve, so a file without values
      // is refused.
      if (options.live.lines.empty()) {
        std::fprintf(stderr, "loggersim: no values in %s\n", options.live_file.c_str());
        return kWrongOption;
      }
    }
    // Held through a shared pointer so that every copy of the source lambda advances the same
    // stream.
    auto stream = std::make_shared<loggersim::LiveStream>(options.live);
    source = [stream](std::string& piece) { return stream->Next(piece); };
  } else {
    std::vector<std::uint8_t> records;
    if (!RecordBytes(options, records)) return kWrongOption;
    auto block = loggersim::DumpBlock(records, options.announced_count);
    // The dump is sent once, as a single piece; the second call reports the end.
    source = [block = std::move(block), given = false](std::string& piece) mutable {
      if (given) return false;
      given = true;
      piece.assign(block.begin(), block.end());
      return true;
    };
    // Any press mode other than kNow holds the block back until the button is pressed, by Enter
    // for kEnter. press_delay_ms is passed on as the button delay.
    run.wait_for_button = options.press != loggersim::Press::kNow;
    run.button_on_enter = options.press == loggersim::Press::kEnter;
    run.button_delay_ms = options.press_delay_ms;
  }
  return loggersim::RunSimulator(run, std::move(source));
}
