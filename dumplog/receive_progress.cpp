/*
 * Paces the in-place progress text. The first call marks the start, and nothing is shown for 500
 * ms after it. Then there is at most one update every 250 ms, each beginning with a carriage
 * return so it overwrites the last.
 */
#include "dumplog/receive_progress.h"

#include <cstdio>

namespace dumplog {

std::string_view ReceiveProgress::Update(std::int64_t now_ms, std::uint32_t received, std::uint32_t expected) {
  if (!started_) {
    started_ = true;
    started_ms_ = now_ms;
  }
  if (!shown_ && now_ms - started_ms_ < kFirstShownAfterMilliseconds) return {};
  if (shown_ && now_ms - last_shown_ms_ < kIntervalMilliseconds) return {};
  shown_ = true;
  last_shown_ms_ = now_ms;
  const int length = std::snprintf(text_.data(), text_.size(), "\rReceiving: %u of %u bytes", received, expected);
  return {text_.data(), length > 0 ? static_cast<std::size_t>(length) : 0};
}

// Carriage return and erase-to-end-of-line clear the shown text.
std::string_view ReceiveProgress::Erase() const { return shown_ ? std::string_view("\r\x1b[K") : std::string_view(); }

}  // namespace dumplog
