// plotlog's loader against the reading rules as the dialogue's own reader applies them: the
// lines counted, each line's field and reading, the table and the column envelope. The loader
// takes short lines many at a time straight from its 64 KB buffer and the rest one by one, so
// the files here put every kind of line at every place: across reads, at the end of a batch, as
// the last bytes of the file.
#include "plotlog/reading_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/pending_error.h"
#include "common/reading_file.h"
#include "plotlog/column_envelope.h"
#include "plotlog/reading_field.h"
#include "plotlog/reading_lines.h"
#include "plotlog/reading_range_option.h"
#include "plotlog/reading_table.h"

namespace plotlog {
namespace {

struct Line {
  Reading value = 0.0;
  bool bad = false;
};

// Named after the test as well: ctest runs the tests side by side, each in a process of its own.
std::string WriteFile(const std::string& name, const std::string& bytes) {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string path = (std::filesystem::path(::testing::TempDir()) / (test + "_" + name)).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// What the rules make of the file: the dialogue's reader gives each line's field.
std::vector<Line> ByTheRules(const std::string& path) {
  common::PendingError errors;
  common::ReadingFileReader reader(errors);
  EXPECT_EQ(reader.OpenReadingFile(path), 0);
  std::vector<Line> lines;
  while (!reader.ReadingFileAtEnd()) {
    const ParsedReading parsed = ParseDrawnField(reader.ReadReadingField().view());
    lines.push_back({parsed.value, parsed.error_position != 0});
  }
  return lines;
}

// Both passes of the loader over the file, checked line for line, and the envelope against one
// gathered a line at a time.
void ExpectLoadedAsTheRulesSay(const std::string& bytes, const ReadingRange* range = nullptr) {
  const std::string path = WriteFile("loader.txt", bytes);
  const std::vector<Line> expected = ByTheRules(path);
  static ReadingLines lines;
  ASSERT_TRUE(lines.Open(path, false));
  const ReadingLines::Count count = lines.CountLines(nullptr);
  ASSERT_EQ(count.too_long_line, 0);
  ASSERT_EQ(count.lines, static_cast<std::int64_t>(expected.size()));
  if (expected.empty()) return;
  const LineSelectionResult selected = SelectLines(range, count.lines);
  ASSERT_TRUE(selected.error.empty());
  const LineSelection& selection = selected.selection;

  ASSERT_TRUE(lines.Open(path, false));
  static ReadingTable table;
  static ColumnEnvelope envelope;
  const DrawnLines drawn = ReadDrawnLines(lines, selection, count.lines, false, table, &envelope, nullptr);
  ASSERT_TRUE(drawn.problem.empty()) << drawn.problem;

  static ColumnEnvelope one_by_one;
  one_by_one.Start(selection.count);
  std::int64_t bad_count = 0;
  for (std::int64_t k = 0; k < selection.count; ++k) {
    const Line& line = expected[static_cast<std::size_t>(selection.first_line - 1 + k)];
    if (k < ReadingTable::kCapacity) {
      const auto entry = static_cast<std::size_t>(k + 1);
      ASSERT_EQ(table.bad[entry], line.bad) << "line " << selection.first_line + k;
      ASSERT_EQ(table.entries[entry], line.value) << "line " << selection.first_line + k;
      ASSERT_EQ(std::signbit(table.entries[entry]), std::signbit(line.value)) << "line " << selection.first_line + k;
    }
    bad_count += line.bad ? 1 : 0;
    if (line.bad) {
      one_by_one.AddBadLine();
    } else {
      one_by_one.AddReading(line.value);
    }
  }
  EXPECT_EQ(table.bad_count, bad_count);
  EXPECT_EQ(table.count, selection.count);
  ASSERT_TRUE(envelope.Complete());
  EXPECT_EQ(envelope.HasReading(), one_by_one.HasReading());
  EXPECT_EQ(envelope.AllFinite(), one_by_one.AllFinite());
  if (one_by_one.HasReading()) {
    EXPECT_EQ(envelope.low(), one_by_one.low());
    EXPECT_EQ(envelope.high(), one_by_one.high());
  }
  for (int c = 0; c < ColumnEnvelope::kColumns; ++c) {
    ASSERT_EQ(envelope.column(c).has_reading, one_by_one.column(c).has_reading) << "column " << c;
    if (!one_by_one.column(c).has_reading) continue;
    ASSERT_EQ(envelope.column(c).low, one_by_one.column(c).low) << "column " << c;
    ASSERT_EQ(envelope.column(c).high, one_by_one.column(c).high) << "column " << c;
  }
}

// The writers' lines, and lines of every other kind mixed in: other forms, faults, empty lines,
// long lines, every line end, at places that move across the 64 KB reads.
std::string MixedLines(std::uint32_t seed, int count) {
  static const char* const kOthers[] = {"   ERR", "", "  -0.0", "  +7.25", "1E3", " 12345.6", "-.5", "9999999",
                                        "  1 2", "abcdefghijklmnop", "  ----", ".", "  -12.", "0000000",
                                        "  23.5 trailing text", "\t1.0", "12.3.4", "-"};
  static const char* const kEnds[] = {"\r\n", "\n", "\r"};
  std::string bytes;
  std::uint32_t state = seed;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  char text[32];
  for (int k = 0; k < count; ++k) {
    const std::uint32_t kind = next() % 100;
    if (kind < 85) {
      // Runs of the same shape, as a logger writes them, with the sign and the width changing.
      std::snprintf(text, sizeof text, "%6.1f", 20.0 * std::sin(k / 40.0) + (kind < 5 ? 1000.0 : 0.0));
      bytes += text;
    } else {
      bytes += kOthers[next() % (sizeof kOthers / sizeof kOthers[0])];
    }
    bytes += kind < 95 ? "\r\n" : kEnds[next() % 3];
  }
  return bytes;
}

TEST(ReadingLoaderTest, EveryKindOfLineLoadsAsTheRulesSay) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    ExpectLoadedAsTheRulesSay(MixedLines(seed, 40000));
  }
}

// Files in the writers' form with every line end, and the endings of a file: no line end on the
// last line, a Ctrl-Z, a CR as the very last byte; and lines that end exactly at a read.
TEST(ReadingLoaderTest, LineEndsAndFileEndsAsTheRulesSay) {
  std::string crlf;
  std::string lf;
  std::string cr;
  for (int k = 0; k < 20000; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%6.1f", 15.0 + 10.0 * std::cos(k / 300.0));
    crlf += std::string(text) + "\r\n";
    lf += std::string(text) + "\n";
    cr += std::string(text) + "\r";
  }
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CR LF", crlf},
      {"LF", lf},
      {"CR", cr},
      {"no end on the last line", crlf + "  12.5"},
      {"Ctrl-Z ends the file", crlf + "  11.0\x1a  99.9\r\n"},
      {"Ctrl-Z after a CR", crlf.substr(0, crlf.size() - 1) + "\x1a"},
      {"a CR last", crlf + "  12.5\r"},
      {"a CR LF split by a read", std::string(65535 - 6, ' ') + "  11.0\r\n" + crlf},
      {"a line across two reads", std::string(65530, ' ') + "12.0\r\n" + crlf},
      {"a line longer than three reads", crlf + std::string(200000, '7') + "\r\n" + crlf},
      {"a short file", "  21.5\r\n"},
      {"one byte", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectLoadedAsTheRulesSay(c.bytes);
  }
  // A file being written: its last line counts once it has its end.
  static ReadingLines lines;
  ASSERT_TRUE(lines.Open(WriteFile("written.txt", crlf + "  12.5"), true));
  EXPECT_EQ(lines.CountLines(nullptr).lines, 20000);
  ASSERT_TRUE(lines.Open(WriteFile("written.txt", crlf + "  12.5\r"), true));
  EXPECT_EQ(lines.CountLines(nullptr).lines, 20001);
}

// A range starting and ending inside a batch of lines takes exactly its lines.
TEST(ReadingLoaderTest, ARangeTakesExactlyItsLines) {
  const std::string bytes = MixedLines(7, 5000);
  for (const ReadingRange range : {ReadingRange{1, 700}, ReadingRange{301, 1000}, ReadingRange{257, 4999}}) {
    SCOPED_TRACE(std::to_string(range.first) + ":" + std::to_string(range.last));
    ExpectLoadedAsTheRulesSay(bytes, &range);
  }
}

// A line that goes on past the longest line is found in either pass, where the count says.
TEST(ReadingLoaderTest, ALineLongerThanAnyReadingLineIsFound) {
  const std::string bytes =
      "  20.0\r\n  21.0\r\n" + std::string(common::kLongestReadingLine + 10, '5') + "\r\n  22.0\r\n";
  const std::string path = WriteFile("too_long.txt", bytes);
  static ReadingLines lines;
  ASSERT_TRUE(lines.Open(path, false));
  EXPECT_EQ(lines.CountLines(nullptr).too_long_line, 3);
  ASSERT_TRUE(lines.Open(path, false));
  static ReadingTable table;
  const DrawnLines drawn = ReadDrawnLines(lines, LineSelection{1, 4}, 4, false, table, nullptr, nullptr);
  EXPECT_NE(drawn.problem.find("line 3 goes on for more than"), std::string::npos) << drawn.problem;
}

// Short lines converted straight from the bytes, against the field rules line by line; each
// call stops before a line it does not take, never inside one.
TEST(ReadingLoaderTest, ShortLinesConvertAsTheirFields) {
  const struct {
    std::string bytes;
    std::size_t lines;  // taken by one call
  } cases[] = {
      {"  18.0\r\n  18.5\r\n  -3.5\r\n 100.0\r\n", 3},  // the last line is within 8 bytes of the end
      {"  18.0\n  18.5\n  19.0\n  19.5\n", 3},
      {"  18.0\r  18.5\r\n   ERR\r\n  19.0\r\n", 3},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n", 5},
      {"  18.0\r\n1234567890\r\n  18.0\r\n", 1},  // no end within 8 bytes
      {"  18.0\r\n  1\x1a\r\n  18.0\r\n", 1},     // Ctrl-Z
      {" 123.45\r\n 123.45\r\n 123.45\r\n", 3},   // 7 characters and CR LF
      {"\r\n\r\n\n\r\n\r\n\r\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::vector<Reading> values(16);
    bool bad[16] = {};
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(c.bytes.data()), c.bytes.size());
    const ShortLines taken = ConvertShortLines(bytes, values, bad);
    EXPECT_EQ(taken.lines, c.lines);
    const std::string path = WriteFile("short.txt", c.bytes);
    const std::vector<Line> expected = ByTheRules(path);
    ASSERT_LE(taken.lines, expected.size());
    std::size_t bad_lines = 0;
    for (std::size_t k = 0; k < taken.lines; ++k) {
      EXPECT_EQ(values[k], expected[k].value) << k;
      EXPECT_EQ(bad[k], expected[k].bad) << k;
      bad_lines += bad[k] ? 1 : 0;
    }
    EXPECT_EQ(taken.bad_lines, bad_lines);
    // The rest, read by the rules, is the file's remaining lines.
    const std::string rest = WriteFile("rest.txt", c.bytes.substr(taken.bytes));
    EXPECT_EQ(ByTheRules(rest).size(), expected.size() - taken.lines);
  }
}

}  // namespace
}  // namespace plotlog
