// The CSV log's file: rows in the file as they are written, an old file kept until the first
// row, failures kept and never followed by more rows, and a result a spreadsheet opens as is.
#include "common/csv_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

using csv_log::CsvLogFile;
using csv_log::LiveEvent;
using csv_log::Unit;
using testing_support::ScratchFolder;

platform::WallClock Moment(int second, int millisecond) {
  platform::WallClock clock;
  clock.year = 2026;
  clock.month = 12;
  clock.day = 12;
  clock.hour = 14;
  clock.minute = 5;
  clock.second = static_cast<std::uint8_t>(second);
  clock.millisecond = static_cast<std::uint16_t>(millisecond);
  clock.utc_offset_minutes = 60;
  return clock;
}

const std::string kHeader = "number,time,value,unit,event\r\n";

TEST(CsvLogTest, EachRowIsInTheFileAsSoonAsItIsWritten) {
  ScratchFolder folder;
  const std::string path = folder.File("r.csv");
  CsvLogFile log;
  ASSERT_EQ(log.Open(path, csv_log::LiveHeaderRow()), 0);
  EXPECT_EQ(folder.Read("r.csv"), "") << "no header before the first row";
  log.Write(csv_log::LiveReadingRow(1, Moment(7, 90), "  23.5", Unit::kCelsius), 0);
  const std::string first = "1,2026-12-12T14:05:07.090+01:00,23.5,C,\r\n";
  EXPECT_EQ(folder.Read("r.csv"), kHeader + first);
  log.Write(csv_log::LiveEventRow(0, Moment(8, 0), LiveEvent::kDisconnected), 10);
  const std::string second = ",2026-12-12T14:05:08.000+01:00,,,disconnected\r\n";
  EXPECT_EQ(folder.Read("r.csv"), kHeader + first + second);
  EXPECT_EQ(log.Close(), 0);
  EXPECT_FALSE(log.is_open());
}

TEST(CsvLogTest, AnOldFileStaysAsItWasUntilTheFirstRowReplacesIt) {
  ScratchFolder folder;
  const std::string path = folder.Write("r.csv", "yesterday's rows\r\n");
  {
    CsvLogFile log;
    ASSERT_EQ(log.Open(path, csv_log::DumpHeaderRow(false)), 0);
    EXPECT_EQ(log.Close(), 0);
  }
  EXPECT_EQ(folder.Read("r.csv"), "yesterday's rows\r\n");
  {
    CsvLogFile log;  // closed by its end
    ASSERT_EQ(log.Open(path, csv_log::DumpHeaderRow(false)), 0);
    log.Write(csv_log::DumpRow(1, "  25.0", Unit::kCelsius), 0);
  }
  EXPECT_EQ(folder.Read("r.csv"), "number,value,unit\r\n1,25.0,C\r\n");
}

// A service started again adds to yesterday's log: no second header, the rows there kept, a last
// row without its line end given one first.
TEST(CsvLogTest, AppendingAddsRowsAfterThoseThere) {
  struct Case {
    const char* why;
    std::string before;
    std::string after;
  } cases[] = {
      {"new file", "", "number,value,unit\r\n1,25.0,C\r\n"},
      {"rows there", "number,value,unit\r\n1,24.0,C\r\n", "number,value,unit\r\n1,24.0,C\r\n1,25.0,C\r\n"},
      {"no line end", "number,value,unit\r\n1,24.0,C", "number,value,unit\r\n1,24.0,C\r\n1,25.0,C\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchFolder folder;
    const std::string path = c.before.empty() ? folder.File("r.csv") : folder.Write("r.csv", c.before);
    CsvLogFile log;
    ASSERT_EQ(log.OpenForAppending(path, csv_log::DumpHeaderRow(false)), 0);
    log.Write(csv_log::DumpRow(1, "  25.0", Unit::kCelsius), 0);
    EXPECT_EQ(log.Close(), 0);
    EXPECT_EQ(folder.Read("r.csv"), c.after);
  }
}

TEST(CsvLogTest, FailuresAreKeptAndNothingFollowsThem) {
  ScratchFolder folder;
  CsvLogFile refused;
  EXPECT_EQ(refused.Open(folder.File("no/such/folder.csv"), csv_log::LiveHeaderRow()),
            platform::dos_error::kPathNotFound);
  EXPECT_FALSE(refused.is_open());
  EXPECT_NE(refused.failure_reason(), "");

  CsvLogFile full;
  ASSERT_EQ(full.Open("/dev/full", csv_log::LiveHeaderRow()), 0);
  full.Write(csv_log::LiveEventRow(0, Moment(1, 0), LiveEvent::kReconnected), 0);
  EXPECT_EQ(full.failure(), platform::dos_error::kDiskFull);
  EXPECT_EQ(full.failure_reason(), "No space left on device");
  EXPECT_EQ(full.Close(), platform::dos_error::kDiskFull);
}

// A disk that fills up in the middle of a row: the part that got there is taken away again, so
// that the file ends with the last whole row, and nothing is written after it.
TEST(CsvLogTest, ARowCutShortByAFullDiskIsTakenAway) {
  ScratchFolder folder;
  const std::string path = folder.File("r.csv");
  const std::string row = "1,2026-12-12T14:05:07.090+01:00,23.5,C,\r\n";
  const rlim_t room = kHeader.size() + 2 * row.size() + 10;  // two rows and a piece of the third
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    const rlimit limit{room, room};
    setrlimit(RLIMIT_FSIZE, &limit);
    CsvLogFile log;
    if (log.Open(path, csv_log::LiveHeaderRow()) != 0) _exit(2);
    for (int i = 0; i < 5; ++i) {
      log.Write(csv_log::LiveReadingRow(1, Moment(7, 90), "23.5", Unit::kCelsius), i);
    }
    _exit(log.Close() == platform::dos_error::kDiskFull ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure kept and told at the close";
  EXPECT_EQ(folder.Read("r.csv"), kHeader + row + row);
}

// The file a run leaves, read as a spreadsheet's import reads it: nothing to choose, every row
// as wide as the header, every field back as it was meant.
TEST(CsvLogTest, ASpreadsheetOpensItWithoutAskingAnything) {
  if (std::string(CSV_CHECK_PYTHON).empty()) GTEST_SKIP() << "no python3 to read the file";
  ScratchFolder folder;
  const std::string path = folder.File("r.csv");
  {
    CsvLogFile log;
    ASSERT_EQ(log.Open(path, csv_log::LiveHeaderRow()), 0);
    log.Write(csv_log::LiveReadingRow(1, Moment(7, 90), "  23.5", Unit::kCelsius), 0);
    log.Write(csv_log::LiveEventRow(2, Moment(8, 90), LiveEvent::kNotAReading), 1);
    log.Write(csv_log::LiveEventRow(0, Moment(9, 0), LiveEvent::kDisconnected), 2);
    log.Write(csv_log::LiveEventRow(0, Moment(30, 500), LiveEvent::kReconnected), 3);
    log.Write(csv_log::LiveReadingRow(3, Moment(31, 90), " -12.0", Unit::kCelsius), 4);
    log.Write(csv_log::LiveReadingRow(4, Moment(32, 90), "say \"1,5\"\r\nC", Unit::kCelsius), 5);
    ASSERT_EQ(log.Close(), 0);
  }
  const std::string command =
      std::string("'") + CSV_CHECK_PYTHON + "' '" + CSV_CHECK_SCRIPT + "' '" + path + "'";
  FILE* reader = popen(command.c_str(), "r");
  ASSERT_NE(reader, nullptr);
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, reader)) > 0;) {
    output.append(buffer, got);
  }
  ASSERT_EQ(pclose(reader), 0) << "the check said why on standard error";

  using Row = std::vector<std::string>;
  std::vector<Row> rows(1, Row(1));
  for (const char c : output) {
    if (c == '\x1e') {
      rows.emplace_back(1);
    } else if (c == '\x1f') {
      rows.back().emplace_back();
    } else {
      rows.back().back().push_back(c);
    }
  }
  rows.pop_back();  // what follows the last row's end
  const std::vector<Row> expected = {
      {"number", "time", "value", "unit", "event"},
      {"1", "2026-12-12T14:05:07.090+01:00", "23.5", "C", ""},
      {"2", "2026-12-12T14:05:08.090+01:00", "", "", "not a reading"},
      {"", "2026-12-12T14:05:09.000+01:00", "", "", "disconnected"},
      {"", "2026-12-12T14:05:30.500+01:00", "", "", "reconnected"},
      {"3", "2026-12-12T14:05:31.090+01:00", "-12.0", "C", ""},
      {"4", "2026-12-12T14:05:32.090+01:00", "say \"1,5\"\r\nC", "C", ""},
  };
  EXPECT_EQ(rows, expected);
}

}  // namespace
