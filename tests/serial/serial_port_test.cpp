/*
 * Checks SerialPort on a pseudo-terminal. Opening leaves the line's settings alone, Configure sets
 * raw 8N1 at a speed and raises the modem lines, and Close drops them and restores the settings
 * found at open. Failures come back as a SerialOpenResult with busy and a reason. The lines go
 * through a ModemLines object given to the port, so a recording double can pick each call's
 * outcome and show its order against the settings.
 */
#include "common/platform/serial_port.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <string>
#include <vector>

#include "tests/serial/pty_pair.h"

namespace {

using platform::ModemLines;
using platform::SerialPort;
using serial_testing::PtyPair;

// Records what is done to the lines, and the line's speed at that moment, so that the order
// against the settings can be seen.
class RecordingModemLines final : public ModemLines {
 public:
  explicit RecordingModemLines(Outcome answer = Outcome::kDone) : answer_(answer) {}

  Outcome Raise(int descriptor) override { return Record("raise", descriptor); }
  Outcome Drop(int descriptor) override { return Record("drop", descriptor); }

  std::vector<std::string> calls;

 private:
  Outcome Record(const char* what, int descriptor) {
    termios settings{};
    // Reads the line's settings at the moment of the call, so each entry shows whether the speed
    // was already, or still, 4800.
    tcgetattr(descriptor, &settings);
    calls.push_back(std::string(what) +
                    (cfgetispeed(&settings) == B4800 ? " at 4800" : " at other"));
    return answer_;
  }

  Outcome answer_;
};

void ExpectSameSettings(const termios& a, const termios& b) {
  EXPECT_EQ(a.c_iflag, b.c_iflag);
  EXPECT_EQ(a.c_oflag, b.c_oflag);
  EXPECT_EQ(a.c_cflag, b.c_cflag);
  EXPECT_EQ(a.c_lflag, b.c_lflag);
  EXPECT_EQ(cfgetispeed(&a), cfgetispeed(&b));
  EXPECT_EQ(cfgetospeed(&a), cfgetospeed(&b));
  // Compares each of the NCCS control characters separately, so a failure names the index.
  for (int i = 0; i < NCCS; ++i) EXPECT_EQ(a.c_cc[i], b.c_cc[i]) << "control character " << i;
}

TEST(SerialPortTest, ConfigureSetsRaw4800EightNoneOneAndCloseGivesTheSettingsBack) {
  PtyPair line;
  const termios before = line.Settings();
  ASSERT_TRUE(before.c_lflag & ICANON) << "a fresh pseudo-terminal starts in line mode";
  RecordingModemLines lines;
  SerialPort port(lines);

  ASSERT_TRUE(port.Open(line.DevicePath()).ok);
  ExpectSameSettings(line.Settings(), before);  // opening alone changes nothing
  const platform::SerialOpenResult configured = port.Configure(4800);
  ASSERT_TRUE(configured.ok) << configured.reason;

  const termios set = line.Settings();
  EXPECT_EQ(cfgetispeed(&set), static_cast<speed_t>(B4800));
  EXPECT_EQ(cfgetospeed(&set), static_cast<speed_t>(B4800));
  EXPECT_EQ(set.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // No parity, one stop bit and no hardware flow control.
  EXPECT_EQ(set.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(set.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
  // Raw input: no line mode, echo, signal keys or extended processing.
  EXPECT_EQ(set.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  // Input bytes reach the reader unchanged: no software flow control, no CR/NL translation, no
  // stripping to seven bits and no parity check.
  EXPECT_EQ(set.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | INPCK), 0u);
  EXPECT_EQ(set.c_oflag & OPOST, 0u);
  // With VMIN 1 and VTIME 0, a blocking read returns as soon as one byte has arrived.
  EXPECT_EQ(set.c_cc[VMIN], 1);
  EXPECT_EQ(set.c_cc[VTIME], 0);

  EXPECT_TRUE(port.Close());
  EXPECT_FALSE(port.IsOpen());
  ExpectSameSettings(line.Settings(), before);
  // "drop at 4800" shows that the drop came before the settings taken before Configure were put
  // back.
  EXPECT_EQ(lines.calls, (std::vector<std::string>{"raise at 4800", "drop at 4800"}))
      << "lines raised once the line is set, dropped before its settings go back";
}

TEST(SerialPortTest, ASecondOpenIsRefusedWhileTheFirstHoldsThePort) {
  PtyPair line;
  SerialPort first;
  SerialPort second;
  ASSERT_TRUE(first.Open(line.DevicePath()).ok);
  // While the first port holds the line, a second open fails with busy set.
  const platform::SerialOpenResult refused = second.Open(line.DevicePath());
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.busy);
  first.Close();
  EXPECT_TRUE(second.Open(line.DevicePath()).ok) << "free again once the first has closed it";
}

TEST(SerialPortTest, OpenFailuresSayWhy) {
  struct Case {
    const char* path;
    const char* reason;
  };
  // A missing path fails with the system's text for the error. /dev/null opens but is refused as
  // not a serial device. Neither case counts as busy.
  for (const Case c : {Case{"/nonexistent/ttyS9", "No such file or directory"},
                       Case{"/dev/null", "not a serial device"}}) {
    SerialPort port;
    const platform::SerialOpenResult result = port.Open(c.path);
    EXPECT_FALSE(result.ok) << c.path;
    EXPECT_FALSE(result.busy) << c.path;
    EXPECT_EQ(result.reason, c.reason) << c.path;
    EXPECT_FALSE(port.IsOpen());
  }
}

TEST(SerialPortTest, ModemLinesThatCannotBeRaisedFailTheSetUpUnlessTheDeviceHasNone) {
  struct Case {
    ModemLines::Outcome answer;
    bool configured;
  };
  // kUnsupported still lets Configure succeed, while kFailed makes it fail.
  for (const Case c :
       {Case{ModemLines::Outcome::kUnsupported, true}, Case{ModemLines::Outcome::kFailed, false}}) {
    PtyPair line;
    RecordingModemLines lines(c.answer);
    SerialPort port(lines);
    ASSERT_TRUE(port.Open(line.DevicePath()).ok);
    EXPECT_EQ(port.Configure(4800).ok, c.configured);
  }
}

TEST(SerialPortTest, APseudoTerminalHasNoModemLinesAndThatIsNoFailure) {
  PtyPair line;
  SerialPort port;  // the real lines
  ASSERT_TRUE(port.Open(line.DevicePath()).ok);
  // On a pseudo-terminal the device's own lines answer kUnsupported, so Configure must still
  // succeed.
  EXPECT_EQ(platform::DeviceModemLines().Raise(port.Descriptor()),
            ModemLines::Outcome::kUnsupported);
  EXPECT_TRUE(port.Configure(4800).ok);
}

TEST(SerialPortTest, ASpeedTheHostHasNoNameForIsRefused) {
  PtyPair line;
  SerialPort port;
  ASSERT_TRUE(port.Open(line.DevicePath()).ok);
  // 4801 has no B-constant, so Configure refuses it and names the requested speed in its reason.
  const platform::SerialOpenResult result = port.Configure(4801);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.reason.find("4801"), std::string::npos) << result.reason;
}

}  // namespace
