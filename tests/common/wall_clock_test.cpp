// The platform's wall clock: a moment as the local calendar names it, with the offset of its own
// season. Zones are given as rules (no time zone database needed).
#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "common/csv_log_text.h"
#include "common/platform/clock.h"

namespace {

// Central Europe: UTC+1, summer time UTC+2 from the last Sunday of March 01:00 UTC to the last
// Sunday of October 01:00 UTC.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

class ZoneForTest {
 public:
  explicit ZoneForTest(const char* rules) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", rules, 1);
    tzset();
  }
  ~ZoneForTest() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

std::string Iso(std::int64_t unix_milliseconds) {
  const auto text = csv_log::IsoTime(platform::WallClockAt(unix_milliseconds));
  return {text.data(), text.size()};
}

TEST(WallClockTest, AMomentIsNamedWithTheOffsetOfItsSeason) {
  constexpr std::int64_t kSummerTimeStarts = 1'774'746'000'000;  // 2026-03-29T01:00:00Z
  const struct {
    const char* zone;
    std::int64_t unix_milliseconds;
    const char* text;
  } cases[] = {
      {kCentralEurope, 1'797'080'707'090, "2026-12-12T14:05:07.090+01:00"},
      {kCentralEurope, 1'814'425'200'000, "2027-07-01T09:00:00.000+02:00"},
      {kCentralEurope, kSummerTimeStarts - 1, "2026-03-29T01:59:59.999+01:00"},
      {kCentralEurope, kSummerTimeStarts, "2026-03-29T03:00:00.000+02:00"},
      {"<-0330>3:30", 1'797'080'707'090, "2026-12-12T09:35:07.090-03:30"},
      {"UTC0", -1, "1969-12-31T23:59:59.999+00:00"},  // before 1970: the second before, 999 ms
  };
  for (const auto& c : cases) {
    const ZoneForTest zone(c.zone);
    EXPECT_EQ(Iso(c.unix_milliseconds), c.text) << c.zone << " " << c.unix_milliseconds;
  }
  const ZoneForTest zone(kCentralEurope);
  EXPECT_EQ(platform::WallClockAt(kSummerTimeStarts).unix_milliseconds, kSummerTimeStarts);
}

// A dump's records counted back from the last across the change to summer time: the hour that
// does not exist is skipped, and each record keeps the offset of its own moment.
TEST(WallClockTest, RecordTimesCountedBackAcrossTheChangeToSummerTime) {
  const ZoneForTest zone(kCentralEurope);
  constexpr std::int64_t kLast = 1'774'746'000'000;  // 03:00 summer time, 01:00 UTC
  constexpr std::int64_t kQuarterHour = 15 * 60 * 1000;
  EXPECT_EQ(Iso(csv_log::RecordMilliseconds(kLast, kQuarterHour, 3, 3)),
            "2026-03-29T03:00:00.000+02:00");
  EXPECT_EQ(Iso(csv_log::RecordMilliseconds(kLast, kQuarterHour, 3, 2)),
            "2026-03-29T01:45:00.000+01:00");
  EXPECT_EQ(Iso(csv_log::RecordMilliseconds(kLast, kQuarterHour, 3, 1)),
            "2026-03-29T01:30:00.000+01:00");
}

TEST(WallClockTest, NowIsTheMomentItNames) {
  // The system clock to the millisecond on both sides: time() reads a coarser clock, which can
  // still be in the last millisecond when the precise one has passed it.
  const auto unix_milliseconds = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  const std::int64_t before = unix_milliseconds();
  const platform::WallClock now = platform::WallClockNow();
  const std::int64_t after = unix_milliseconds() + 1;
  EXPECT_GE(now.unix_milliseconds, before);
  EXPECT_LT(now.unix_milliseconds, after);
  EXPECT_EQ(csv_log::IsoTime(now), csv_log::IsoTime(platform::WallClockAt(now.unix_milliseconds)));
}

}  // namespace
