/*
 * Makes a new file, failing when the name already exists, and returns it as a binary stdio stream
 * for writing, or nullptr.
 */
#include "common/platform/new_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace platform {

std::FILE* CreateNewFile(const std::string& name) {
  const int descriptor = ::_open(name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::_fdopen(descriptor, "wb");
  // Without a stream to own it, the descriptor would stay open.
  if (file == nullptr) ::_close(descriptor);
  return file;
}

}  // namespace platform
