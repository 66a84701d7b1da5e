// A receiver that waits for its device to come back (livelog --reconnect), watched from outside:
// it sleeps while the device is away, wakes when the path is there again, opens it afresh, and a
// key or a signal still ends the wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tests/serial/pty_pair.h"
#include "tests/support/pty_session.h"
#include "tests/support/scratch_folder.h"

namespace {

using serial_testing::PtyPair;
using testing_support::ExitStatus;
using testing_support::PtySession;
using testing_support::ScratchFolder;

// The device under a stable name, as /dev/serial/by-id/ gives it: a link in a folder of its own
// that goes away with the device and comes back pointing at its new path.
class StableName {
 public:
  explicit StableName(const ScratchFolder& folder) : link_(folder.File("by-id-logger")) {}
  ~StableName() { ::unlink(link_.c_str()); }
  void PointAt(const std::string& device) { EXPECT_EQ(::symlink(device.c_str(), link_.c_str()), 0); }
  void Remove() { ::unlink(link_.c_str()); }
  const std::string& path() const { return link_; }

 private:
  std::string link_;
};

PtySession::Options Probe(const std::string& port) {
  PtySession::Options options;
  options.arguments = {RECEIVER_PROBE_PATH, port, "--wait-when-gone"};
  return options;
}

struct Unplugged {
  ScratchFolder folder;
  StableName name{folder};
  std::unique_ptr<PtyPair> line = std::make_unique<PtyPair>();
  std::unique_ptr<PtySession> probe;

  // The probe has taken a byte, then the device went away and the probe waits for it.
  void Start() {
    name.PointAt(line->DevicePath());
    probe = std::make_unique<PtySession>(Probe(name.path()));
    ASSERT_TRUE(probe->WaitFor("open")) << probe->Output();
    line->Send("A");
    ASSERT_TRUE(probe->WaitFor("41 ")) << probe->Output();
    name.Remove();
    line.reset();
    ASSERT_TRUE(probe->WaitFor("gone")) << probe->Output();
    // Asleep in its wait, not looking again and again.
    ASSERT_TRUE(probe->WaitUntilAsleep()) << probe->Output();
  }
};

TEST(ReceiverReturnTest, TheSamePathComingBackIsOpenedAgainAndItsBytesArrive) {
  Unplugged device;
  ASSERT_NO_FATAL_FAILURE(device.Start());
  PtyPair again;
  device.name.PointAt(again.DevicePath());
  ASSERT_TRUE(device.probe->WaitFor("back")) << device.probe->Output();
  again.Send("B");
  ASSERT_TRUE(device.probe->WaitFor("42 ")) << device.probe->Output();
  // Opened as at the start: exclusively, at the line's speed.
  const termios settings = again.Settings();
  EXPECT_EQ(cfgetispeed(&settings), static_cast<speed_t>(B4800));
  device.probe->Signal(SIGTERM);
  const ExitStatus status = device.probe->WaitForExit();
  EXPECT_TRUE(status.exited);
  EXPECT_EQ(status.code, 128 + SIGTERM);
}

TEST(ReceiverReturnTest, AKeyOrASignalEndsTheWaitAsItEndsCollecting) {
  struct Case {
    const char* name;
    int signal;  // 0: a key is pressed instead
    int code;
  };
  for (const Case& c : {Case{"key", 0, 0}, Case{"SIGTERM", SIGTERM, 128 + SIGTERM}, Case{"SIGHUP", SIGHUP, 128 + SIGHUP},
                        Case{"Ctrl-C", SIGINT, 255}}) {
    SCOPED_TRACE(c.name);
    Unplugged device;
    ASSERT_NO_FATAL_FAILURE(device.Start());
    if (c.signal == 0) device.probe->Send("x");
    else device.probe->Signal(c.signal);
    const ExitStatus status = device.probe->WaitForExit();
    EXPECT_TRUE(status.exited) << device.probe->Output();
    EXPECT_EQ(status.code, c.code) << device.probe->Output();
  }
}

}  // namespace
