// loggersim's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/loggersim/file_lines.h"
#include "tools/loggersim/live_stream.h"

namespace loggersim {

enum class Mode { kLive, kDump };
enum class Press { kEnter, kNow, kDelay };

struct SimOptions {
  Mode mode = Mode::kLive;
  bool help = false;
  bool version = false;

  LiveSettings live;
  std::string live_file;  // lines taken from this reading file
  bool replay = false;    // line for line, not-a-reading lines as bad lines (else values only)

  // The dump's records come from at most one of these; none gives an empty block.
  std::vector<double> temperatures;
  std::int64_t curve_records = -1;
  std::optional<std::vector<std::uint8_t>> record_bytes;
  std::uint8_t denominator = 16;
  std::optional<std::uint16_t> announced_count;
  Press press = Press::kEnter;
  int press_delay_ms = 0;

  double bytes_per_second = 480.0;  // 4800 baud, 10 bits a byte
  bool fast = false;
  std::int64_t unplug_after = -1;
  bool unplug_at_end = false;
  double replug_after_seconds = -1;  // -1: an unplug is for good
  std::optional<int> replug_times;
  std::string link_path;
};

struct ParsedOptions {
  bool ok = false;
  std::string error;
  SimOptions options;
};

ParsedOptions ParseOptions(std::span<const std::string_view> arguments);
std::string_view HelpText();
std::string VersionText();

}  // namespace loggersim
