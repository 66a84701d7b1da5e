// plotlog.exe under Wine: the dialogue typed at the console and the graph saved as PNG, the same
// file as the Linux plotlog writes.
#include <spng.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/wine/wine_test_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;

// The picture's pixels as RGB, row by row; empty when the bytes are no PNG.
std::vector<std::uint8_t> Pixels(const std::string& png) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> decoder(spng_ctx_new(0), spng_ctx_free);
  std::size_t size = 0;
  if (spng_set_png_buffer(decoder.get(), png.data(), png.size()) != 0 ||
      spng_decoded_image_size(decoder.get(), SPNG_FMT_RGB8, &size) != 0) {
    return {};
  }
  std::vector<std::uint8_t> rgb(size);
  if (spng_decode_image(decoder.get(), rgb.data(), size, SPNG_FMT_RGB8, 0) != 0) return {};
  return rgb;
}

class PlotlogUnderWine : public wine::WineTest {};

TEST_F(PlotlogUnderWine, SavesTheSamePictureAsOnLinux) {
  const std::string exe = wine::TheWindowsBuild().Program("plotlog");
  if (::access(exe.c_str(), R_OK) != 0) {
    GTEST_SKIP() << exe << " is missing: plotlog is not built for Windows by this configuration";
  }
  // A swing with a line that is no reading in the middle, as livelog writes them.
  std::string readings;
  for (int n = 0; n < 300; ++n) {
    char line[16];
    std::snprintf(line, sizeof line, "%6.1f\r\n", 20.0 + 6.0 * std::sin(n / 25.0));
    readings += n == 150 ? "  ----\r\n" : line;
  }
  folder.Write("readings.txt", readings);

  PtySession plot(Program("plotlog", {"--display", "none", "--png", "windows.png"}));
  WINE_ANSWER(plot, {{"Input Filename: ", "readings.txt"}, {"y/n?", "n"}, {"Seconds between data points: ", "30"}});
  const ExitStatus status = plot.WaitForExit(std::chrono::seconds(60));
  ASSERT_TRUE(status.exited && status.code == 0) << status.code << "\n" << wine::Shown(plot);

  PtySession linux_plot(e2e::Program(PLOTLOG_PATH, folder, {"-i", "readings.txt", "--interval", "30s", "--png",
                                                            "linux.png", "--display", "none"}));
  ASSERT_EQ(linux_plot.WaitForExit().code, 0) << linux_plot.Output();

  const std::vector<std::uint8_t> windows = Pixels(folder.Read("windows.png"));
  EXPECT_EQ(windows.size(), 640u * 480 * 3);
  EXPECT_TRUE(windows == Pixels(folder.Read("linux.png"))) << "the pictures differ";
  // One encoder on both systems: the same file, byte for byte.
  EXPECT_TRUE(folder.Read("windows.png") == folder.Read("linux.png")) << "the files differ";
}

// A name with a letter outside ASCII, given on the command line and typed at the console: the
// program must open that file and write that picture (the command line arrives in the process's
// code page, which the programs set to UTF-8).
TEST_F(PlotlogUnderWine, NamesOutsideAsciiNameTheirFiles) {
  const std::string exe = wine::TheWindowsBuild().Program("plotlog");
  if (::access(exe.c_str(), R_OK) != 0) {
    GTEST_SKIP() << exe << " is missing: plotlog is not built for Windows by this configuration";
  }
  folder.Write("K\u00fcche.txt", "  20.5\r\n  21.0\r\n  22.5\r\n");

  PtySession given(Program("plotlog", {"-i", "K\u00fcche.txt", "--interval", "15m", "--display", "none", "--png",
                                       "Gr\u00e4fin.png"}));
  const ExitStatus given_status = given.WaitForExit(std::chrono::seconds(60));
  EXPECT_TRUE(given_status.exited && given_status.code == 0) << given_status.code << "\n" << wine::Shown(given);
  EXPECT_EQ(Pixels(folder.Read("Gr\u00e4fin.png")).size(), 640u * 480 * 3);

  PtySession typed(Program("plotlog", {"--display", "none", "--png", "typed.png"}));
  WINE_ANSWER(typed, {{"Input Filename: ", "K\u00fcche.txt"}, {"y/n?", "y"}, {"Minutes between data points: ", "15"}});
  const ExitStatus typed_status = typed.WaitForExit(std::chrono::seconds(60));
  EXPECT_TRUE(typed_status.exited && typed_status.code == 0) << typed_status.code << "\n" << wine::Shown(typed);
  EXPECT_EQ(Pixels(folder.Read("typed.png")), Pixels(folder.Read("Gr\u00e4fin.png")));
}

}  // namespace
