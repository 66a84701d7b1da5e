// The simulator's end of the line: a pseudo-terminal pair whose other end a receiving program
// opens like a serial device.
#pragma once

#include <cstddef>
#include <string>

namespace loggersim {

class PtyLine {
 public:
  PtyLine() = default;
  ~PtyLine();
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  // Opens the pair and sets the line raw at once, before anyone can open the device: otherwise
  // the line discipline would echo and translate the first bytes. Watches the device for opens.
  // After an Unplug it opens a new pair: a cable plugged in again.
  bool Open(std::string& error);
  const std::string& DevicePath() const { return device_path_; }
  // Where the bytes are written (non-blocking).
  int Sender() const { return master_; }
  // Readable when someone opens or closes the device.
  int OpenWatch() const { return watch_; }
  // Takes the open and close notices that have come.
  void TakeOpenNotices();
  // How many opens of the device by others are still open.
  int OpenedByOthers() const { return opened_ - closed_; }
  bool EverOpened() const { return opened_ > 0; }
  // Bytes that have reached the device's side and not yet been read there.
  std::size_t Unread() const;
  // The cable pulled: the receiving side sees a hang-up, and its opens are no longer counted.
  void Unplug();

 private:
  int master_ = -1;
  int own_device_ = -1;  // held so that the line stays up between the receiver's opens
  int watch_ = -1;
  std::string device_path_;
  int opened_ = 0;
  int closed_ = 0;
};

}  // namespace loggersim
