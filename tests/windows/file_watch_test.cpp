// The watch behind plotlog --follow, through the real system calls and the one wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/platform/file_watch.h"
#include "common/platform/wait.h"
#include "common/platform/windows/handles_windows.h"
#include "test_folder.h"

namespace {

// A bound on waits that the change under test ends at once; only a fault lets it run out.
constexpr int kNoticeLimitMs = 10000;

class WindowsFileWatch : public testing::Test {
 protected:
  WindowsFileWatch() { Write("readings.txt", "  23.5\r\n"); }

  void Write(const std::string& name, const std::string& text, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream(folder_ / name, std::ios::binary | std::ios::out | mode) << text;
  }
  std::string Watched() const { return (folder_ / "readings.txt").string(); }

  // Takes wakes until one says the file changed, or none comes.
  bool ChangeNoticed(platform::FileWatch& watch) {
    for (int wakes = 0; wakes < 20; ++wakes) {
      const platform::WaitResult woke = platform::WaitForInput(false, watch.Descriptor(), kNoticeLimitMs);
      if (!woke.device) return false;
      if (watch.TakeChanges()) return true;
    }
    return false;
  }

  windows_test::TestFolder folder_owner_{"watch"};
  const std::filesystem::path& folder_ = folder_owner_.path();
};

TEST_F(WindowsFileWatch, WakesWhenTheFileGrows) {
  platform::FileWatch watch;
  ASSERT_TRUE(watch.Start(Watched()));
  ASSERT_GE(watch.Descriptor(), 0);
  Write("readings.txt", "  24.0\r\n", std::ios::app);
  EXPECT_TRUE(ChangeNoticed(watch));
}

TEST_F(WindowsFileWatch, WakesWhenAnotherFileReplacesIt) {
  platform::FileWatch watch;
  ASSERT_TRUE(watch.Start(Watched()));
  Write("new.txt", "  10.0\r\n");
  ASSERT_TRUE(::MoveFileExW((folder_ / "new.txt").c_str(), (folder_ / "readings.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_TRUE(ChangeNoticed(watch));
}

TEST_F(WindowsFileWatch, PassesOverTheOtherFilesOfItsFolder) {
  platform::FileWatch watch;
  ASSERT_TRUE(watch.Start(Watched()));
  Write("other.txt", "not the readings");
  // The folder changed, so the wait wakes; the change is not the file's.
  ASSERT_TRUE(platform::WaitForInput(false, watch.Descriptor(), kNoticeLimitMs).device);
  EXPECT_FALSE(watch.TakeChanges());
  // And the watch goes on: the file's own change after it is still seen.
  Write("readings.txt", "  24.0\r\n", std::ios::app);
  EXPECT_TRUE(ChangeNoticed(watch));
}

DWORD WaitWithMessages(DWORD count, const HANDLE* handles, DWORD milliseconds) {
  return ::MsgWaitForMultipleObjectsEx(count, handles, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// A window's messages folded into the watch wake the same wait, and are no change of the file.
TEST_F(WindowsFileWatch, WakesForTheWindowMessagesFoldedIn) {
  platform::FileWatch watch;
  ASSERT_TRUE(watch.Start(Watched()));
  const int messages = platform::windows::RegisterMessageQueue(WaitWithMessages);
  ASSERT_GE(messages, 0);
  watch.AlsoWakeOn(messages);
  ASSERT_TRUE(::PostThreadMessageW(::GetCurrentThreadId(), WM_USER, 0, 0));
  const platform::WaitResult woke = platform::WaitForInput(false, watch.Descriptor(), kNoticeLimitMs);
  EXPECT_TRUE(woke.device);
  EXPECT_FALSE(watch.TakeChanges());
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  // Taken back: the queue no longer wakes the wait, the file still does.
  watch.AlsoWakeOn(-1);
  platform::windows::ForgetWaitable(messages);
  Write("readings.txt", "  24.0\r\n", std::ios::app);
  EXPECT_TRUE(ChangeNoticed(watch));
}

}  // namespace
