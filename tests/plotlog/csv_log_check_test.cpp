/*
 * Feeds CSV log text byte by byte through a CsvRowReader and hands each finished row to a
 * CsvLogCheck. The tests check the times each line gets in milliseconds, the mark on the first
 * line after a disconnect, and which logs are refused. The reader's error and the check's problem
 * land in one string, so an empty problem means the text passed both.
 */
#include "plotlog/csv_log_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plotlog {
namespace {

constexpr std::string_view kHeader = "number,time,value,unit,event\r\n";

struct CheckResult {
  std::string problem;
  std::vector<CsvLogCheck::Row> lines;
};

// Stops at the first reader error or refused row and keeps only rows marked is_line, so the header
// and event rows are dropped.
CheckResult Check(std::string_view text, std::int64_t line_count) {
  CsvRowReader reader;
  CsvLogCheck check;
  CheckResult result;
  auto take = [&](CsvStep step) {
    if (step == CsvStep::kError) {
      result.problem = std::string(reader.error());
      return false;
    }
    CsvLogCheck::Row row;
    if (step == CsvStep::kRow) {
      if (!check.Take(reader, row)) {
        result.problem = check.problem();
        return false;
      }
      if (row.is_line) result.lines.push_back(row);
    }
    return true;
  };
  for (char c : text) {
    if (!take(reader.Push(c))) return result;
  }
  // The check's Finish runs only if the reader's end step is accepted; line_count is the number of
  // lines in the reading file.
  if (take(reader.Finish()) && !check.Finish(line_count)) result.problem = check.problem();
  return result;
}

TEST(CsvLogCheck, GivesEachLineItsTimeAndMarksTheLineAfterADisconnect) {
  const std::string log = std::string(kHeader) +
                          "1,2026-12-12T14:00:00.000+01:00,21.5,C,\r\n"
                          "2,2026-12-12T14:00:30.000+01:00,,,not a reading\r\n"
                          ",2026-12-12T14:00:40.000+01:00,,,disconnected\r\n"
                          ",2026-12-12T14:10:00.000+01:00,,,reconnected\r\n"
                          "3,2026-12-12T14:10:00.500+01:00,22.0,C,\r\n";
  const CheckResult result = Check(log, 3);
  ASSERT_EQ(result.problem, "");
  ASSERT_EQ(result.lines.size(), 3U);
  EXPECT_EQ(result.lines[1].time_ms - result.lines[0].time_ms, 30'000);
  EXPECT_EQ(result.lines[2].time_ms - result.lines[0].time_ms, 600'500);
  EXPECT_FALSE(result.lines[1].after_disconnect);
  EXPECT_TRUE(result.lines[2].after_disconnect);
  // Local clock time of the first row: 14:00 is 14 hours into its day.
  EXPECT_EQ(result.lines[0].time_ms % 86'400'000, 14 * 3'600'000);
}

TEST(CsvLogCheck, RefusesALogThatIsNotTheReadingFiles) {
  struct Case {
    std::string_view name;
    std::string rows;
    std::int64_t line_count;
  };
  const std::string one = "1,2026-12-12T14:00:00.000+01:00,21.5,C,\r\n";
  const Case cases[] = {
      {"fewer lines than the reading file", std::string(kHeader) + one, 2},
      {"more lines than the reading file", std::string(kHeader) + one + "2,2026-12-12T14:00:01.000+01:00,1,C,\r\n", 1},
      {"a missing row", std::string(kHeader) + one + "3,2026-12-12T14:00:01.000+01:00,1,C,\r\n", 3},
      {"an unreadable time", std::string(kHeader) + "1,2026-12-12 14:00,21.5,C,\r\n", 1},
      {"time going back", std::string(kHeader) + one + "2,2026-12-12T13:59:00.000+01:00,1,C,\r\n", 2},
      {"no header", one, 1},
      {"a dump log (no event column)", "number,time,value,unit\r\n1,2026-12-12T14:00:00.000+01:00,21.5,C\r\n", 1},
      {"an unknown event with no number", std::string(kHeader) + one + ",2026-12-12T14:00:01.000+01:00,,,lost\r\n", 1},
      {"an empty log", "", 0},
  };
  // Each case breaks a different rule; only that some problem is reported is asserted, not its
  // wording.
  for (const Case& c : cases) EXPECT_NE(Check(c.rows, c.line_count).problem, "") << c.name;
}

}  // namespace
}  // namespace plotlog
