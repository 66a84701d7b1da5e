// The live stream: what the datalogger sends once it is powered on, one temperature per line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loggersim {

struct Curve {
  double base = 20.0;  // degrees C at the middle of the swing
  double swing = 5.0;  // degrees C up and down from the base
  int period = 60;     // lines for one full swing
};

// The temperature of line `number` (from 0) on the curve, rounded to the tenth the logger shows.
double CurveValue(const Curve& curve, std::int64_t number);
// A tenth-of-a-degree text as the logger writes it: "23.5", "-4.0", never "-0.0".
std::string TenthsText(double value);

struct LiveSettings {
  Curve curve;
  std::vector<std::string> lines;  // when empty, the curve gives the lines
  std::int64_t count = -1;         // lines in all; -1: the list once, or the curve without end
  bool repeat = false;             // go round the list again until count
  std::int64_t bad_every = 0;      // every Nth line is a bad line; 0: none
  std::string bad_text = "ERR";
  std::string line_end = "\r\n";
  int stop_mid_line = -1;  // after the last line, this many bytes of the next one; -1: none
};

class LiveStream {
 public:
  explicit LiveStream(LiveSettings settings);
  // The next bytes to send (a whole line, or the cut-off end); false when everything is out.
  bool Next(std::string& piece);

 private:
  bool HasLine(std::int64_t number) const;
  std::string Line(std::int64_t number) const;

  LiveSettings settings_;
  std::int64_t next_line_ = 0;
  bool cut_sent_ = false;
};

}  // namespace loggersim
