// The simulated device's stable name: a symbolic link that follows the pseudo-terminal from one
// plug-in to the next, as a /dev/serial/by-id name follows a USB adapter. Like that name, it is
// there only while the cable is plugged in.
#pragma once

#include <string>

namespace loggersim {

class DeviceLink {
 public:
  DeviceLink() = default;
  // Takes the link away, and the folder when it was made for it.
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // The link at `path`, or, when it is empty, in a new folder of its own under $TMPDIR or /tmp.
  // Something at `path` that is not a symbolic link is refused, never replaced.
  bool Prepare(const std::string& path, std::string& error);
  const std::string& Path() const { return path_; }
  // Points the link at the device in one step (a link under another name, renamed over it): a
  // program that follows the name finds the new device or none, never a half-made link.
  bool PointTo(const std::string& device, std::string& error);
  // Gone, as the name of an unplugged adapter is.
  void Remove();

 private:
  std::string path_;
  std::string folder_;  // made by Prepare, removed at the end
};

}  // namespace loggersim
