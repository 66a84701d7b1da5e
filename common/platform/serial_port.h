// A serial device on the host: the line the datalogger talks on.
//
// Opened by path and taken for this program alone, so that no second program can take half the
// bytes. Its settings are saved when it is opened and put back when it is closed. Reading never
// blocks: whoever needs bytes waits on Descriptor() (platform::WaitForInput) and then takes what
// has come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The DTR and RTS lines, raised together while the port is open and dropped when it closes.
// Kept apart from the port so that a test can watch what is done to them.
class ModemLines {
 public:
  enum class Outcome {
    kDone,
    kUnsupported,  // the device has no modem lines (a pseudo-terminal): nothing to do
    kFailed,
  };
  virtual ~ModemLines() = default;
  virtual Outcome Raise(int descriptor) = 0;
  virtual Outcome Drop(int descriptor) = 0;
};

// The lines of a real device.
ModemLines& DeviceModemLines();

struct SerialOpenResult {
  bool ok = false;
  bool busy = false;   // another program holds the device
  std::string reason;  // why not, in words, when !ok
};

struct SerialReadResult {
  std::size_t count = 0;  // 0: nothing there yet
  bool gone = false;      // the device has gone away (unplugged, hung up, failed)
  std::string reason;     // what the system said, when gone
};

class SerialPort {
 public:
  explicit SerialPort(ModemLines& lines = DeviceModemLines());
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device without making it the controlling terminal, takes it exclusively and saves
  // its settings. Nothing about the line is changed yet.
  SerialOpenResult Open(std::string_view path);
  // Raw bytes at the given speed, 8 data bits, no parity, 1 stop bit, receiver on, no flow
  // control; then DTR and RTS raised. Call after Open, and only once the saved settings are
  // sure to be given back (the caller's end path knows about Close).
  SerialOpenResult Configure(unsigned baud);
  // Takes at most `size` bytes of what the device has now; never waits.
  SerialReadResult ReadAvailable(std::uint8_t* buffer, std::size_t size);
  // To wait on; -1 when closed.
  int Descriptor() const;
  bool IsOpen() const;
  // DTR and RTS dropped, the saved settings put back, the device released. Safe to call again.
  // False when the settings could not be put back (for instance, the device had gone).
  bool Close();

 private:
  struct Saved;
  ModemLines* lines_;
  int descriptor_ = -1;
  std::unique_ptr<Saved> saved_;
};

}  // namespace platform
