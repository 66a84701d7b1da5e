// Standard input kept in a temporary file while it is counted, so that a long one can be read a
// second time to gather its columns: a pipe gives its bytes once. The file is in the temporary
// folder ($TMPDIR), made by this program alone (never an existing file or a link followed), and
// removed on every end of the program, the exit path's included.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace common {
class ExitPath;
}

namespace plotlog {

class ReadingSpool {
 public:
  ReadingSpool() = default;
  ~ReadingSpool() { Remove(); }
  ReadingSpool(const ReadingSpool&) = delete;
  ReadingSpool& operator=(const ReadingSpool&) = delete;

  // Makes the file and has every end of the program remove it. Empty on success, else why not.
  std::string Create(common::ExitPath& exit_path);
  bool active() const { return file_ != nullptr; }
  // The bytes as they were read.
  void KeepBytes(const std::byte* bytes, std::size_t size);
  // Every line written and the file closed, ready to be opened by name. Empty on success.
  std::string Finish();
  const std::string& name() const { return name_; }
  // Closes and removes the file, once; nothing to do when there is none.
  void Remove();

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  common::ExitPath* exit_path_ = nullptr;
  bool failed_ = false;
};

}  // namespace plotlog
