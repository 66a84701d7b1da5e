// What a program waits on while the device it lost is away: something to wake the one wait
// (platform::WaitForInput) when an entry appears or changes in the folder the device's path is
// in, so that the wait takes no processor time until there is a reason to look again. A name
// like /dev/serial/by-id/X is a link that comes and goes in its folder, and the folder itself
// may be gone while no such device is plugged in: the nearest folder of the path that exists is
// watched then, and the watch is placed again after every wake.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class DeviceWatch {
 public:
  explicit DeviceWatch(std::string_view path);
  ~DeviceWatch();
  DeviceWatch(const DeviceWatch&) = delete;
  DeviceWatch& operator=(const DeviceWatch&) = delete;

  // Watches (again) the folder the path is in, or the nearest one of its folders that exists.
  // False when the system cannot watch it: the caller then looks once a second.
  bool Arm();
  // Readable when something changed in the watched folder; -1 when nothing is watched.
  int Descriptor() const { return descriptor_; }
  // Takes what woke the wait, so that the next wait blocks again.
  void TakeEvents();
  // The path names something now (a link is followed to what it points to).
  bool PathPresent() const;

 private:
  std::string path_;
  int descriptor_ = -1;
  int watch_ = -1;
};

}  // namespace platform
