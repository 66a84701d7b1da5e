/*
 * Tests how serial ports are listed and how a refused port is explained. ListedPorts turns found
 * device entries into an ordered list of paths. PortListText joins paths into text. PortRefusal
 * builds the message for an unusable port from a path check and that list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial/port_list.h"

namespace {

using Entry = platform::SerialDeviceEntry;
using Check = platform::SerialPathCheck;

// Entries marked false are dropped, such as ttyS3 and the stale by-id link. For this input the
// stable name comes first, then USB adapters, USB modems and built-in ports. Within a kind,
// numbers compare as numbers, so ttyUSB9 precedes ttyUSB10 and ttyS2 precedes ttyS10, although
// plain string order would put "10" before "9".
TEST(PortList, AnsweringDevicesStableNamesFirstNumbersInNumericOrder) {
  const std::vector<Entry> found = {
      {"/dev/ttyS10", Entry::Kind::kBuiltIn, true},
      {"/dev/ttyS2", Entry::Kind::kBuiltIn, true},
      {"/dev/ttyS3", Entry::Kind::kBuiltIn, false},  // a name with no UART behind it
      {"/dev/ttyACM0", Entry::Kind::kUsbModem, true},
      {"/dev/ttyUSB10", Entry::Kind::kUsbAdapter, true},
      {"/dev/ttyUSB9", Entry::Kind::kUsbAdapter, true},
      {"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", Entry::Kind::kStableName, true},
      {"/dev/serial/by-id/usb-gone-if00-port0", Entry::Kind::kStableName, false},  // a link left behind
  };
  const std::vector<std::string> expected = {
      "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0",
      "/dev/ttyUSB9",
      "/dev/ttyUSB10",
      "/dev/ttyACM0",
      "/dev/ttyS2",
      "/dev/ttyS10",
  };
  const std::vector<std::string> listed = serial::ListedPorts(found);
  EXPECT_EQ(listed, expected);
  const std::vector<std::string> two = {"/dev/ttyUSB9", "/dev/ttyS2"};
  // Every path is followed by a newline, the last one included, and an empty list gives empty
  // text.
  EXPECT_EQ(serial::PortListText(two), "/dev/ttyUSB9\n/dev/ttyS2\n");
  EXPECT_EQ(serial::PortListText({}), "");
}

TEST(PortList, RefusalSaysWhyHintsAtPortAndNamesTheDevicesThereAre) {
  const std::vector<std::string> two = {"/dev/ttyUSB0", "/dev/ttyS0"};
  // kDevice gives no text at all. kMissing and kNotADevice give the reason, then the --port hint,
  // then either each port on its own CRLF line indented two spaces or a sentence saying none were
  // found. kOwnTerminal gives the reason alone, with no hint, even when ports exist.
  struct Case {
    Check check;
    std::vector<std::string> ports;
    std::string text;
  } cases[] = {
      {{Check::State::kDevice, ""}, two, ""},
      {{Check::State::kMissing, "No such file or directory"},
       two,
       "Can't open serial port /dev/ttyS1: No such file or directory\r\n"
       "Name the logger's device with --port DEVICE. Serial devices here:\r\n  /dev/ttyUSB0\r\n  /dev/ttyS0"},
      {{Check::State::kMissing, "No such file or directory"},
       {},
       "Can't open serial port /dev/ttyS1: No such file or directory\r\n"
       "Name the logger's device with --port DEVICE. No serial devices were found here."},
      {{Check::State::kNotADevice, ""},
       {},
       "Can't open serial port /dev/ttyS1: not a serial device\r\n"
       "Name the logger's device with --port DEVICE. No serial devices were found here."},
      {{Check::State::kOwnTerminal, ""}, two, "Can't open serial port /dev/ttyS1: it is this program's own terminal"},
  };
  for (const Case& c : cases) EXPECT_EQ(serial::PortRefusal("/dev/ttyS1", c.check, c.ports), c.text);
}

}  // namespace
