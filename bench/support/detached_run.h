// A program run as a whole process, from exec to exit, with nothing wrapping it (no shell, no
// pipe, no terminal), so that the figures are the program's own.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct RunFigures {
  double wall_ms = 0;
  double cpu_ms = 0;  // user and system time
  long peak_kb = 0;   // the largest resident size of the runs added up here
};

// Runs words[0] in `folder` in a session of its own, standard input from `input` (/dev/null when
// null), standard output and error to /dev/null; adds its time to `total` and raises the peak.
// False when it did not end with status 0.
bool RunDetached(const std::vector<std::string>& words, const std::string& folder, const char* input,
                 RunFigures& total);

}  // namespace bench
