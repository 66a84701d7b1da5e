/*
 * LiveStream hands out one line per Next call, numbered from 0. Each line is a bad line every
 * bad_every-th time, and otherwise a list entry or a curve value, always followed by line_end.
 * Once the lines run out, it gives at most one cut-off piece.
 */
#include "tools/loggersim/live_stream.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace loggersim {

double CurveValue(const Curve& curve, std::int64_t number) {
  const double angle = 2.0 * std::numbers::pi * static_cast<double>(number % curve.period) /
                       static_cast<double>(curve.period);
  return std::round((curve.base + curve.swing * std::sin(angle)) * 10.0) / 10.0;
}

std::string TenthsText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string result(text);
  // A small negative value such as -0.04 prints as "-0.0".
  if (result == "-0.0") result = "0.0";
  return result;
}

LiveStream::LiveStream(LiveSettings settings) : settings_(std::move(settings)) {}

bool LiveStream::HasLine(std::int64_t number) const {
  if (settings_.count >= 0 && number >= settings_.count) return false;
  if (settings_.lines.empty() || settings_.repeat) return true;
  return number < static_cast<std::int64_t>(settings_.lines.size());
}

std::string LiveStream::Line(std::int64_t number) const {
  std::string text;
  if (settings_.bad_every > 0 && (number + 1) % settings_.bad_every == 0) {
    text = settings_.bad_text;
  } else if (settings_.lines.empty()) {
    text = TenthsText(CurveValue(settings_.curve, number));
  } else {
    text = settings_.lines[static_cast<std::size_t>(number) % settings_.lines.size()];
  }
  return text + settings_.line_end;
}

bool LiveStream::Next(std::string& piece) {
  if (HasLine(next_line_)) {
    piece = Line(next_line_++);
    return true;
  }
  if (settings_.stop_mid_line < 0 || cut_sent_) return false;
  cut_sent_ = true;
  // The line that would have come next, as far as the logger got before it stopped.
  piece = Line(next_line_).substr(0, static_cast<std::size_t>(settings_.stop_mid_line));
  // A stop_mid_line of 0 gives an empty piece, which ends the stream at once.
  return !piece.empty();
}

}  // namespace loggersim
