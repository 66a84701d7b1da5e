// What a program waits on while it follows a file that another program writes: something to
// wake the one wait (platform::WaitForInput) when the file's contents change, when it is emptied,
// or when another file takes its name (renamed over it, or made anew), so that the wait takes no
// processor time while the file stays as it is. A second descriptor (a window's events) can be
// folded in, since the one wait watches one descriptor besides the keys and the signals.
#pragma once

#include <memory>
#include <string_view>

namespace platform {

class FileWatch {
 public:
  FileWatch();
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches the named file through the folder it is in, so that a file that replaces it is
  // watched as well. False when the system cannot watch it.
  bool Start(std::string_view path);
  // Wakes the wait also when `descriptor` is readable; -1 takes back an earlier one.
  void AlsoWakeOn(int descriptor);
  // Readable when the file (or the descriptor folded in) may have changed; -1 when nothing is
  // watched. On Windows, the number the one wait knows the watch's notices by.
  int Descriptor() const;
  // Takes what woke the wait, so that the next wait blocks again. True when the file changed;
  // changes to other entries of its folder are passed over.
  bool TakeChanges();

 private:
  // What the system keeps for the watch (the file's name within its folder, its handles), in
  // the system's own file.
  struct Native;
  std::unique_ptr<Native> native_;
};

}  // namespace platform
