// A fresh folder in /tmp for one test or benchmark, removed with everything in it at the end.
#pragma once

#include <string>

namespace testing_support {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes the bytes as the file's whole content; returns the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // The whole content of a file in the folder; empty when it cannot be read.
  std::string Read(const std::string& name) const;
  // The whole content of any file; empty when it cannot be read.
  static std::string ReadPath(const std::string& path);

 private:
  std::string path_;
};

}  // namespace testing_support
