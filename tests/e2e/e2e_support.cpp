#include "tests/e2e/e2e_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

ScratchFolder::ScratchFolder() {
  char pattern[] = "/tmp/e2eXXXXXX";
  path_ = ::mkdtemp(pattern);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(File(name), std::ios::binary);
  out << bytes;
  return File(name);
}

std::string ScratchFolder::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

testing_support::PtySession::Options Program(const char* path, const ScratchFolder& folder,
                                             std::initializer_list<std::string> arguments) {
  testing_support::PtySession::Options options;
  options.arguments.push_back(path);
  for (const std::string& argument : arguments) options.arguments.push_back(argument);
  options.working_directory = folder.path();
  options.environment = {"TERM=xterm", "DISPLAY=", "WAYLAND_DISPLAY="};
  return options;
}

}  // namespace e2e
