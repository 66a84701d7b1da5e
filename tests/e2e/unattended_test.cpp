// Unattended logging: every answer given as an option, no terminal and nothing to read, a device
// pulled out and plugged in again, the CSV log beside the reading file, and the end a service
// manager's stop gives.
#include <signal.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;
using testing_support::ScratchFolder;

// Splits on '\n' and drops one trailing '\r' per line, so CRLF text compares as plain strings; a
// last line without a line end is still kept, and text ending in a line end adds no empty entry,
// e.g. "  21.0\r\n  10.0" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::istringstream in(row);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  // getline yields nothing after a final comma, so the empty last field is added back here:
  // "1,t,21.0,C," gives five fields, the last empty, which the five-field check needs for reading
  // rows.
  if (!row.empty() && row.back() == ',') fields.emplace_back();
  return fields;
}

// Waits until the file holds at least `count` lines.
bool WaitForLines(const ScratchFolder& folder, const std::string& name, std::size_t count) {
  // Re-reads the whole file every 20 ms for up to 30 s; returning false instead of failing lets
  // the caller's ASSERT print the console or CSV text.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Lines(folder.Read(name)).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// "1.0,2.0,...": each value says which line of the stream it was.
std::string Numbered(int count) {
  std::string values;
  // Numbered(3) gives "1.0,2.0,3.0"; only the first value has no comma before it.
  for (int i = 1; i <= count; ++i) values += (i > 1 ? "," : "") + std::to_string(i) + ".0";
  return values;
}

TEST(UnattendedTest, NoTerminalThreeReplugsEveryReadingOnceInBothFilesAndSigtermEndsIt) {
  constexpr int kLines = 40;
  ScratchFolder folder;
  // About nine lines a plug-in: three pulls in the middle of the stream, each mid-line.
  e2e::Logger logger{"--values", Numbered(kLines), "--fast", "--unplug-after", "47",
                     "--replug-after", "0.3", "--replug-times", "3", "--link", folder.File("link")};
  PtySession::Options options = e2e::Program(
      LIVELOG_PATH, folder, {"-o", "r.txt", "-n", "0", "-C", "--csv", "r.csv", "--reconnect", "--port", logger.device()});
  // No terminal, standard input from /dev/null and standard error into console.txt, so the run
  // looks like a service and its console text can be checked after it ends.
  options.terminal = PtySession::Options::Terminal::kNone;
  options.standard_input = PtySession::Options::Input::kFile;
  options.input_file = "/dev/null";
  options.error_file = folder.File("console.txt");
  PtySession livelog(options);

  // Both files are awaited before SIGTERM so the stop cannot cut the run short; the CSV needs a
  // header, 40 reading rows and 6 event rows (three disconnected and reconnected pairs).
  ASSERT_TRUE(WaitForLines(folder, "r.txt", kLines)) << folder.Read("console.txt");
  ASSERT_TRUE(WaitForLines(folder, "r.csv", 1 + kLines + 6)) << folder.Read("r.csv");
  livelog.Signal(SIGTERM);
  const ExitStatus status = livelog.WaitForExit();
  EXPECT_TRUE(status.exited);
  // 128 plus the signal number: 143 where SIGTERM is 15.
  EXPECT_EQ(status.code, 128 + SIGTERM) << "the end documented for a service's stop";

  std::vector<std::string> expected;
  // Values below 10 get three leading spaces and the rest two, so each expected line is six
  // characters wide, e.g. "   1.0" and "  40.0".
  for (int i = 1; i <= kLines; ++i) expected.push_back((i < 10 ? "   " : "  ") + std::to_string(i) + ".0");
  EXPECT_EQ(Lines(folder.Read("r.txt")), expected) << "every line the logger sent, once, in order";

  const std::vector<std::string> rows = Lines(folder.Read("r.csv"));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "number,time,value,unit,event");
  int next_number = 1;
  std::vector<std::string> events;
  // Row 0 is the header. Event rows must have an empty number and are set aside, while reading
  // rows must count up from 1 with matching values, so next_number ending at 41 shows each reading
  // appears once, in order, with none lost across the pulls.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> fields = Fields(rows[i]);
    ASSERT_EQ(fields.size(), 5u) << rows[i];
    // A time such as 2026-12-12T14:05:07.090+01:00 is 10 date characters, the T, 12 time
    // characters and a 6-character offset: 29.
    EXPECT_EQ(fields[1].size(), 29u) << "a local time with milliseconds and offset: " << rows[i];
    if (!fields[4].empty()) {
      EXPECT_EQ(fields[0], "") << rows[i];
      events.push_back(fields[4]);
      continue;
    }
    EXPECT_EQ(fields[0], std::to_string(next_number)) << rows[i];
    EXPECT_EQ(fields[2], std::to_string(next_number) + ".0") << rows[i];
    EXPECT_EQ(fields[3], "C");
    ++next_number;
  }
  EXPECT_EQ(next_number, kLines + 1);
  // Each pull must give a disconnected row before its reconnected row, three times, matching
  // --replug-times 3.
  const std::vector<std::string> pairs = {"disconnected", "reconnected", "disconnected",
                                          "reconnected",  "disconnected", "reconnected"};
  EXPECT_EQ(events, pairs);

  const std::string console = folder.Read("console.txt");
  EXPECT_NE(console.find("***** Collect N data readings from datalogger *****"), std::string::npos) << console;
  EXPECT_EQ(console.find("Input Filename"), std::string::npos) << console;
  std::size_t said = 0;
  // Each match moves the search one past its start, so every occurrence is counted once; three
  // messages match the three pulls.
  for (std::size_t at = 0; (at = console.find("was disconnected, waiting for it to come back; time: ", at)) !=
                           std::string::npos;
       ++at) {
    ++said;
  }
  EXPECT_EQ(said, 3u) << console;
}

// Every answer as an option: no prompt shown (the banner and the start lines still are), nothing
// read; a part of them: only the others asked.
TEST(UnattendedTest, AnswersGivenAsOptionsAreNotAsked) {
  // asked pairs each expected prompt with the answer sent, not_shown lists prompts that must never
  // appear, and file is the reading file expected to hold two lines.
  struct Case {
    const char* why;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> asked;
    std::vector<std::string> not_shown;
    std::string file;
  } cases[] = {
      {"all given", {"-o", "r.txt", "-n", "2", "-F"}, {}, {"Input Filename", "How many", "Change to degrees F"}, "r.txt"},
      {"long forms, the count asked",
       {"--output=s.txt", "--celsius"},
       {{"How many readings? # readings: ", "2"}},
       {"Input Filename", "Change to degrees F"},
       "s.txt"},
      {"the name asked", {"--count", "2", "-C"}, {{"Input Filename: ", "t.txt"}}, {"How many", "Change to degrees F"}, "t.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchFolder folder;
    e2e::Logger logger{"--values", "10,20,30", "--fast"};
    std::vector<std::string> arguments = c.arguments;
    // The device option is added after each case's own options, so every case uses its own logger.
    arguments.insert(arguments.end(), {"--port", logger.device()});
    PtySession livelog(e2e::Program(LIVELOG_PATH, folder, arguments));
    e2e::AnswerWhileAsked(livelog, c.asked);
    const ExitStatus status = livelog.WaitForExit();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0) << livelog.Output();
    const std::string shown = livelog.Output();
    EXPECT_NE(shown.find("***** Turn power on start collecting data *****"), std::string::npos) << shown;
    for (const std::string& prompt : c.not_shown) EXPECT_EQ(shown.find(prompt), std::string::npos) << prompt;
    // The logger has three values but the count is 2, so exactly two lines show the count was
    // taken from the option or the answer.
    EXPECT_EQ(Lines(folder.Read(c.file)).size(), 2u) << shown;
  }
}

TEST(UnattendedTest, AppendAddsToTheFilesAndNeverEmptiesThem) {
  struct Case {
    const char* why;
    std::string before;
  } cases[] = {{"ends in a line end", "  21.0\r\n"}, {"no line end", "  21.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchFolder folder;
    folder.Write("r.txt", c.before);
    // A header and one old row already exist; four rows after the run mean the header is not
    // written again and the old row is kept as it was.
    folder.Write("r.csv", "number,time,value,unit,event\r\n1,2026-12-12T14:05:07.090+01:00,21.0,C,\r\n");
    e2e::Logger logger{"--values", "10,20", "--fast"};
    PtySession livelog(e2e::Program(LIVELOG_PATH, folder,
                                    {"-a", "-o", "r.txt", "--csv", "r.csv", "-n", "2", "-C", "--port", logger.device()}));
    const ExitStatus status = livelog.WaitForExit();
    EXPECT_EQ(status.code, 0) << livelog.Output();
    EXPECT_EQ(folder.Read("r.txt"), "  21.0\r\n  10.0\r\n  20.0\r\n");
    const std::vector<std::string> rows = Lines(folder.Read("r.csv"));
    ASSERT_EQ(rows.size(), 4u) << folder.Read("r.csv");
    EXPECT_EQ(rows[1], "1,2026-12-12T14:05:07.090+01:00,21.0,C,");
    EXPECT_EQ(Fields(rows[3])[2], "20.0");
  }
}

TEST(UnattendedTest, ABadOptionValueIsAUsageErrorThatSaysWhy) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {LIVELOG_PATH, {"--count", "many"}, "--count takes a whole number"},
      {LIVELOG_PATH, {"-n", "99999999999"}, "--count takes a whole number"},
      {LIVELOG_PATH, {"-F", "-C"}, "--fahrenheit and --celsius cannot both be given"},
      {DUMPLOG_PATH, {"--csv", "d.csv", "--interval", "15"}, "--interval takes minutes or seconds"},
      {DUMPLOG_PATH, {"--csv", "d.csv", "--interval", "15m", "--end-time", "tomorrow"}, "--end-time takes a local time"},
      {PLOTLOG_PATH, {"--interval", "15h"}, "--interval takes minutes or seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ScratchFolder folder;
    PtySession program(e2e::Program(c.program, folder, c.arguments));
    const ExitStatus status = program.WaitForExit();
    EXPECT_TRUE(status.exited);
    // Every case must end with code 2, its message, and no prompt shown.
    EXPECT_EQ(status.code, 2) << program.Output();
    EXPECT_NE(program.Output().find(c.message), std::string::npos) << program.Output();
    EXPECT_EQ(program.Output().find("Input Filename"), std::string::npos) << "nothing asked after a usage error";
  }
}

// dumplog with every answer given: the CSV log has each record's time, counted back from the end
// time given, one interval apart.
TEST(UnattendedTest, DumplogCsvGivesEachRecordItsEstimatedTime) {
  ScratchFolder folder;
  e2e::Logger logger{"--dump", "--temps", "21,22.5,-3", "--press", "now"};
  PtySession::Options options =
      e2e::Program(DUMPLOG_PATH, folder,
                   {"-o", "d.txt", "-C", "--csv", "d.csv", "--interval", "15m", "--end-time", "2026-12-12T14:05",
                    "--port", logger.device()});
  // TZ=UTC makes the offsets +00:00 and fixes the expected clock times whatever zone the test
  // machine uses.
  options.environment.push_back("TZ=UTC");
  PtySession dumplog(options);
  const ExitStatus status = dumplog.WaitForExit();
  EXPECT_EQ(status.code, 0) << dumplog.Output();
  // The last record takes the end time and each earlier one is 15 minutes before: 14:05, 13:50,
  // 13:35 for the three temperatures in order.
  EXPECT_EQ(Lines(folder.Read("d.csv")),
            (std::vector<std::string>{"number,time,value,unit", "1,2026-12-12T13:35:00.000+00:00,21.0,C",
                                      "2,2026-12-12T13:50:00.000+00:00,22.5,C",
                                      "3,2026-12-12T14:05:00.000+00:00,-3.0,C"}));
  // The reading file gets one line per record, three here.
  EXPECT_EQ(Lines(folder.Read("d.txt")).size(), 3u);
}

}  // namespace
