// A program of the suite started in a pseudo-terminal of its own, as at a terminal with no
// desktop: the same environment the end-to-end tests give it.
#pragma once

#include <string>
#include <vector>

#include "tests/support/pty_session.h"

namespace bench {

inline testing_support::PtySession::Options ProgramInPty(const std::string& path, const std::string& folder,
                                                         const std::vector<std::string>& arguments = {}) {
  testing_support::PtySession::Options options;
  options.arguments.push_back(path);
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.working_directory = folder;
  options.environment = {"TERM=xterm", "DISPLAY=", "WAYLAND_DISPLAY="};
  return options;
}

}  // namespace bench
