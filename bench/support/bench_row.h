// One line of the benchmark table as scripts/bench collects it: figure, target, measured value,
// comparison with a peer ("-" when there is none) and the verdict, separated by tabs. A program
// that prints rows exits with 1 when any of its figures missed its target.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

enum class Verdict { kPass, kFail, kInfo };

void PrintRow(std::string_view figure, std::string_view target, std::string_view measured,
              std::string_view peer, Verdict verdict);

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string Text(const char* format, ...);

inline Verdict VerdictOf(bool met) { return met ? Verdict::kPass : Verdict::kFail; }

// The value below which the given fraction of the samples lie (0.5: the median).
inline double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(index, samples.size() - 1)];
}

}  // namespace bench
