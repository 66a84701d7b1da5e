// plotlog --follow: the graph drawn again as another program adds to the file, and from the
// start when a new file takes its name; the symbol view shows the labels as text, so what is
// drawn can be read from the terminal.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::PtySession;

class PlotlogFollowTest : public ::testing::Test {
 protected:
  e2e::ScratchFolder folder;

  void Append(const std::string& name, const std::string& bytes) {
    std::ofstream file(std::filesystem::path(folder.path()) / name, std::ios::binary | std::ios::app);
    file << bytes;
  }
};

TEST_F(PlotlogFollowTest, AddedLinesAreDrawnAndANewFileStartsOver) {
  folder.Write("live.txt", "  21.0\r\n  22.0\r\n  21.0\r\n");
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--follow", "--display", "text", "-i", "live.txt", "--interval", "1m"}));
  E2E_WAIT(plot, "minutes");
  // A reading far above the rest: the value axis grows to hold it, and its label appears.
  std::size_t mark = plot.Output().size();
  Append("live.txt", "  95.0\r\n");
  ASSERT_TRUE(plot.WaitFor("80", std::chrono::seconds(10), mark)) << plot.Output().substr(mark);
  // A new run of the writer: another file renamed over the name. Only its readings are drawn.
  mark = plot.Output().size();
  folder.Write("next.txt", "  150.0\r\n  160.0\r\n");
  std::filesystem::rename(std::filesystem::path(folder.path()) / "next.txt", std::filesystem::path(folder.path()) / "live.txt");
  ASSERT_TRUE(plot.WaitFor("150", std::chrono::seconds(10), mark)) << plot.Output().substr(mark);
  EXPECT_EQ(plot.Output().find("80", mark), std::string::npos) << "the old file's readings are still drawn";
  // The same file emptied and written again starts over as well.
  mark = plot.Output().size();
  folder.Write("live.txt", "  -40.0\r\n  -41.0\r\n");
  ASSERT_TRUE(plot.WaitFor("-40", std::chrono::seconds(10), mark)) << plot.Output().substr(mark);
  plot.Send("q");
  EXPECT_EQ(plot.WaitForExit().code, 0);
  EXPECT_EQ(folder.Read("live.txt"), "  -40.0\r\n  -41.0\r\n");
}

// A long file is followed too: lines added to it are gathered into the columns again.
TEST_F(PlotlogFollowTest, ALongFileIsFollowed) {
  std::string readings;
  for (int k = 0; k < 1000; ++k) readings += k % 2 == 0 ? "  21.0\r\n" : "  22.0\r\n";
  folder.Write("live.txt", readings);
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--follow", "--display", "text", "-i", "live.txt", "--interval", "1m"}));
  E2E_WAIT(plot, "hours");
  const std::size_t mark = plot.Output().size();
  Append("live.txt", "  95.0\r\n");
  ASSERT_TRUE(plot.WaitFor("80", std::chrono::seconds(10), mark)) << plot.Output().substr(mark);
  plot.Send("q");
  EXPECT_EQ(plot.WaitForExit().code, 0);
}

TEST_F(PlotlogFollowTest, NothingToFollowIsAUsageError) {
  folder.Write("live.txt", "  21.0\r\n");
  const struct {
    std::initializer_list<std::string> options;
    const char* line;
  } cases[] = {
      {{"--follow", "-i", "-", "--interval", "1m"}, "--follow needs a file's name"},
      {{"--follow", "--display", "none", "-i", "live.txt"}, "--follow needs a display"},
  };
  for (const auto& c : cases) {
    PtySession plot(e2e::Program(PLOTLOG_PATH, folder, c.options));
    EXPECT_EQ(plot.WaitForExit().code, 2) << plot.Output();
    EXPECT_NE(plot.Output().find(c.line), std::string::npos) << plot.Output();
  }
  // A name typed as the answer is known only then: an empty one is refused there.
  PtySession typed(e2e::Program(PLOTLOG_PATH, folder, {"--follow", "--display", "text"}));
  E2E_WAIT(typed, "Input Filename: ");
  typed.Send("\r");
  E2E_WAIT(typed, "--follow needs a file's name");
  EXPECT_EQ(typed.WaitForExit().code, 2);
}

}  // namespace
