// How much of the block has arrived, shown in place while a long transfer runs so that a still
// console does not look like a hang. Time is passed in, so the pacing is plain logic.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dumplog {

class ReceiveProgress {
 public:
  // A block that arrives at once needs no progress; a long one is shown after this long.
  static constexpr std::int64_t kFirstShownAfterMilliseconds = 500;
  static constexpr std::int64_t kIntervalMilliseconds = 250;

  // The text to show now, or an empty view when it is not yet time for another update.
  std::string_view Update(std::int64_t now_ms, std::uint32_t received, std::uint32_t expected);
  // What takes the progress off the line again (nothing when none was shown).
  std::string_view Erase() const;

 private:
  std::array<char, 96> text_{};
  std::int64_t started_ms_ = 0;
  std::int64_t last_shown_ms_ = 0;
  bool started_ = false;
  bool shown_ = false;
};

}  // namespace dumplog
