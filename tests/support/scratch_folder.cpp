/*
 * Makes a unique folder under /tmp on construction and removes it, with everything in it, on
 * destruction. The file helpers read and write whole files in binary mode, by name inside the
 * folder.
 */
#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

ScratchFolder::ScratchFolder() {
  char pattern[] = "/tmp/temploggerXXXXXX";
  // mkdtemp replaces the six Xs in place, so pattern then holds the path of the folder it created.
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a scratch folder in /tmp");
  path_ = pattern;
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

std::string ScratchFolder::Read(const std::string& name) const { return ReadPath(File(name)); }

std::string ScratchFolder::ReadPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace testing_support
