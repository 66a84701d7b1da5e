// The receiver in a program of its own, watched from outside: what it shows, how it ends, and
// the port's settings after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>

#include "common/platform/serial_port.h"
#include "tests/serial/pty_pair.h"
#include "tests/support/pty_session.h"

namespace {

using serial_testing::PtyPair;
using testing_support::ExitStatus;
using testing_support::PtySession;

// Without --wait-when-gone, a device that goes away is not waited for and ends the program.
PtySession::Options Probe(const std::string& port) {
  PtySession::Options options;
  options.arguments = {RECEIVER_PROBE_PATH, port};
  return options;
}

// exited is false both when the probe is still running and when it was killed by a signal.
void ExpectExit(PtySession& probe, int code) {
  const ExitStatus status = probe.WaitForExit();
  EXPECT_TRUE(status.exited) << "still running or killed; output: " << probe.Output();
  EXPECT_EQ(status.code, code) << probe.Output();
}

TEST(ReceiverTest, BytesArriveInOrderAndAPulledCableEndsTheProgramWithOneLine) {
  PtyPair line;
  PtySession probe(Probe(line.DevicePath()));
  ASSERT_TRUE(probe.WaitFor("open")) << probe.Output();
  const termios during = line.Settings();
  // The probe must have set 4800 baud and turned off canonical input, so bytes reach it without
  // waiting for a line end.
  EXPECT_EQ(cfgetispeed(&during), static_cast<speed_t>(B4800));
  EXPECT_EQ(during.c_lflag & ICANON, 0u);

  line.Send("23.5\r\n");
  // Each byte is shown as two hex digits and a space, so "23.5\r\n" appears as 32 33 2E 35 0D 0A.
  ASSERT_TRUE(probe.WaitFor("32 33 2E 35 0D 0A ")) << probe.Output();
  // Closing the master hangs up the device side, and the probe must exit with 1 and name the path.
  line.Unplug();
  ExpectExit(probe, 1);
  EXPECT_NE(probe.Output().find("Serial port " + line.DevicePath() + " was disconnected"),
            std::string::npos)
      << probe.Output();
}

TEST(ReceiverTest, EveryEndAfterOpeningGivesThePortsSettingsBack) {
  struct Case {
    const char* end;
    int exit_code;
    const char* shown;  // the break key may be acted on by the console before the wait sees it
  };
  for (const Case c :
       {Case{"key", 0, "key"}, Case{"terminate", 128 + SIGTERM, ""}, Case{"break", 255, "^C"}}) {
    SCOPED_TRACE(c.end);
    PtyPair line;
    // Taken before the probe opens the port and compared after it exits, so each way of ending
    // must restore the flags and the speed.
    const termios before = line.Settings();
    PtySession probe(Probe(line.DevicePath()));
    ASSERT_TRUE(probe.WaitFor("open")) << probe.Output();
    line.Send("A");
    ASSERT_TRUE(probe.WaitFor("41 ")) << probe.Output();

    const std::string end = c.end;
    if (end == "key") probe.Send("x");
    if (end == "terminate") probe.Signal(SIGTERM);
    if (end == "break") probe.Send("\x03");
    ExpectExit(probe, c.exit_code);
    EXPECT_NE(probe.Output().find(c.shown), std::string::npos) << probe.Output();

    const termios after = line.Settings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(cfgetispeed(&after), cfgetispeed(&before));
  }
}

TEST(ReceiverTest, APortThatCannotBeOpenedIsNamedWithTheReason) {
  PtyPair held_line;
  // The holder keeps the device open, so the probe's own open is refused as in use by another
  // program.
  platform::SerialPort holder;
  ASSERT_TRUE(holder.Open(held_line.DevicePath()).ok);
  struct Case {
    std::string port;
    std::string message;
  };
  for (const Case& c :
       {Case{"/nonexistent/ttyS9",
             "Can't open serial port /nonexistent/ttyS9: No such file or directory"},
        Case{held_line.DevicePath(),
             "Serial port " + held_line.DevicePath() + " is in use by another program"}}) {
    PtySession probe(Probe(c.port));
    ExpectExit(probe, 1);
    EXPECT_NE(probe.Output().find(c.message), std::string::npos) << probe.Output();
    // No "open" line shows that the probe ended inside ComOpen, before reporting success.
    EXPECT_EQ(probe.Output().find("open\n"), std::string::npos) << probe.Output();
  }
}

}  // namespace
