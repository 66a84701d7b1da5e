/*
 * Prepare fixes the link's path, PointTo then moves the link to each new device with one rename,
 * and Remove takes it away between plug-ins. The destructor removes the link first and then the
 * folder Prepare made, since rmdir takes a folder only once it is empty.
 */
#include "tools/loggersim/device_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace loggersim {

namespace {

std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

DeviceLink::~DeviceLink() {
  Remove();
  if (!folder_.empty()) rmdir(folder_.c_str());
}

bool DeviceLink::Prepare(const std::string& path, std::string& error) {
  if (!path.empty()) {
    struct stat found{};
    // A path where nothing exists yet is accepted: lstat fails, and PointTo makes the link there
    // later.
    if (lstat(path.c_str(), &found) == 0 && !S_ISLNK(found.st_mode)) {
      error = path + ": there is something else than a symbolic link there";
      return false;
    }
    path_ = path;
    return true;
  }
  const char* temporary = std::getenv("TMPDIR");
  const bool given = temporary != nullptr && *temporary != '\0';
  const std::string pattern = std::string(given ? temporary : "/tmp") + "/loggersim-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    error = Failed(pattern);
    return false;
  }
  folder_ = name.data();
  path_ = folder_ + "/logger";
  return true;
}

bool DeviceLink::PointTo(const std::string& device, std::string& error) {
  // The process id in the temporary name keeps two simulators on one path from overwriting each
  // other's half-made link.
  const std::string incoming = path_ + ".new-" + std::to_string(getpid());
  unlink(incoming.c_str());  // left over by a run that was killed
  if (symlink(device.c_str(), incoming.c_str()) != 0) {
    error = Failed(incoming);
    return false;
  }
  if (rename(incoming.c_str(), path_.c_str()) != 0) {
    error = Failed(path_);
    unlink(incoming.c_str());
    return false;
  }
  return true;
}

void DeviceLink::Remove() {
  if (!path_.empty()) unlink(path_.c_str());
}

}  // namespace loggersim
