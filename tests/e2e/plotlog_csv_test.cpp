// plotlog --csv: a reading file drawn by the clock times of its CSV log, rows written by
// livelog's own row writer, and the PNG read back to see where the data line runs.
#include <spng.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/csv_log_text.h"
#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::PtySession;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// 2026-12-12 14:00:00 at UTC+01:00, plus `seconds`.
platform::WallClock At(std::int64_t seconds) {
  platform::WallClock clock;
  clock.unix_milliseconds = 1'797'080'400'000 + seconds * 1000;
  const std::int64_t local = 14 * 3600 + seconds;
  clock.year = 2026;
  clock.month = 12;
  clock.day = 12;
  clock.hour = static_cast<std::uint8_t>(local / 3600);
  clock.minute = static_cast<std::uint8_t>(local / 60 % 60);
  clock.second = static_cast<std::uint8_t>(local % 60);
  clock.utc_offset_minutes = 60;
  return clock;
}

struct Log {
  std::string readings;
  std::string csv;
};

// 200 readings 30 s apart, with half an hour between reading 100 and 101; `disconnect` writes
// the disconnect and reconnect rows livelog writes for that half hour.
Log HalfHourAway(bool disconnect) {
  Log log;
  log.csv = std::string(csv_log::LiveHeaderRow().view());
  std::int64_t seconds = 0;
  for (int n = 1; n <= 200; ++n) {
    if (n == 101) {
      if (disconnect) log.csv += csv_log::LiveEventRow(0, At(seconds + 5), csv_log::LiveEvent::kDisconnected).view();
      seconds += 1800;
      if (disconnect) log.csv += csv_log::LiveEventRow(0, At(seconds - 5), csv_log::LiveEvent::kReconnected).view();
    }
    const std::string value = n % 2 == 0 ? "20.5" : "21.5";
    log.readings += "  " + value + "\r\n";
    log.csv += csv_log::LiveReadingRow(n, At(seconds), value, csv_log::Unit::kCelsius).view();
    seconds += 30;
  }
  return log;
}

// The PNG as lit pixels (anything not black).
std::vector<bool> LitPixels(const std::string& png) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  std::vector<bool> lit;
  std::size_t size = 0;
  if (spng_set_png_buffer(ctx.get(), png.data(), png.size()) != 0 ||
      spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size) != 0 || size != kWidth * kHeight * 3) {
    return lit;
  }
  std::vector<std::uint8_t> rgb(size);
  if (spng_decode_image(ctx.get(), rgb.data(), size, SPNG_FMT_RGB8, 0) != 0) return lit;
  for (std::size_t i = 0; i < size; i += 3) lit.push_back(rgb[i] != 0 || rgb[i + 1] != 0 || rgb[i + 2] != 0);
  return lit;
}

// Any pixel lit in column x within the plot, above the time axis.
bool ColumnLit(const std::vector<bool>& lit, int x) {
  for (int y = 2; y < 420; ++y) {
    if (lit[static_cast<std::size_t>(y * kWidth + x)]) return true;
  }
  return false;
}

class PlotlogCsvTest : public ::testing::Test {
 protected:
  e2e::ScratchFolder folder;

  // Exit code of plotlog drawing readings.txt by log.csv into graph.png.
  int Draw(const Log& log) {
    folder.Write("readings.txt", log.readings);
    folder.Write("log.csv", log.csv);
    PtySession plot(e2e::Program(PLOTLOG_PATH, folder,
                                 {"-i", "readings.txt", "--interval", "30s", "--csv", "log.csv", "--png", "graph.png",
                                  "--display", "none"}));
    return plot.WaitForExit().code;
  }
};

TEST_F(PlotlogCsvTest, ADisconnectLeavesAGapThatIsNotJoined) {
  // The half hour runs from about x 229 to x 370 of the 600 columns from x 39.
  constexpr int kInGap = 300;
  ASSERT_EQ(Draw(HalfHourAway(true)), 0);
  const std::vector<bool> cut = LitPixels(folder.Read("graph.png"));
  ASSERT_EQ(cut.size(), static_cast<std::size_t>(kWidth * kHeight));
  EXPECT_TRUE(ColumnLit(cut, 100));
  EXPECT_TRUE(ColumnLit(cut, 500));
  EXPECT_FALSE(ColumnLit(cut, kInGap));
  // The same half hour without a disconnect is only time between readings: the line crosses it.
  ASSERT_EQ(Draw(HalfHourAway(false)), 0);
  EXPECT_TRUE(ColumnLit(LitPixels(folder.Read("graph.png")), kInGap));
}

TEST_F(PlotlogCsvTest, ALogThatIsNotTheReadingFilesIsRefused) {
  Log missing_row = HalfHourAway(true);
  missing_row.readings += "  22.0\r\n";  // a line the log has no row for
  EXPECT_EQ(Draw(missing_row), 1);
  Log bad_time = HalfHourAway(false);
  bad_time.csv.replace(bad_time.csv.find("2026-12-12T14:00:30"), 4, "20x6");
  EXPECT_EQ(Draw(bad_time), 1);
}

}  // namespace
