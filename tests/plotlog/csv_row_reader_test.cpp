#include "plotlog/csv_row_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace plotlog {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct ReadResult {
  Rows rows;
  std::string error;
};

// Every byte pushed, then the end: the rows as they came, or the error that stopped them.
ReadResult ReadAll(std::string_view text) {
  CsvRowReader reader;
  ReadResult result;
  auto take = [&](CsvStep step) {
    if (step == CsvStep::kError) {
      result.error = std::string(reader.error());
      return false;
    }
    if (step == CsvStep::kRow) {
      std::vector<std::string> row;
      for (std::size_t i = 0; i < reader.field_count(); ++i) row.emplace_back(reader.field(i));
      result.rows.push_back(row);
    }
    return true;
  };
  for (char c : text) {
    if (!take(reader.Push(c))) return result;
  }
  take(reader.Finish());
  return result;
}

TEST(CsvRowReader, SplitsRowsAndFieldsAsTheLogWritesThem) {
  struct Case {
    std::string_view text;
    Rows rows;
  };
  const Case cases[] = {
      {"number,time,value,unit,event\r\n", {{"number", "time", "value", "unit", "event"}}},
      {"1,t,21.5,C,\r\n,t,,,disconnected\r\n", {{"1", "t", "21.5", "C", ""}, {"", "t", "", "", "disconnected"}}},
      // Line ends of other systems, and a last row with none.
      {"a,b\nc,d\re,f", {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
      // Quotes: a comma, a doubled quote and a line end inside a field; an empty quoted field.
      {"\"x,y\",\"say \"\"hi\"\"\",\"two\r\nlines\",\"\"\r\n", {{"x,y", "say \"hi\"", "two\r\nlines", ""}}},
      // An empty line is a row of one empty field.
      {"a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const ReadResult result = ReadAll(c.text);
    EXPECT_EQ(result.error, "") << c.text;
    EXPECT_EQ(result.rows, c.rows) << c.text;
  }
}

TEST(CsvRowReader, RefusesTextThatIsNoCsv) {
  const std::string too_long(CsvRowReader::kRowCapacity + 1, 'x');
  const std::string_view cases[] = {
      "a,\"open\r\n",      // the file ends inside quotes
      "a,b\"c\r\n",        // a quote inside an unquoted field
      "\"a\"b,c\r\n",      // text after the closing quote
      "1,2,3,4,5,6,7,8,9\r\n",  // more fields than a log's row has
      too_long,
  };
  for (std::string_view text : cases) {
    EXPECT_NE(ReadAll(text).error, "") << text.substr(0, 40);
  }
}

TEST(CsvRowReader, HoldsNoMoreThanOneRowHoweverManyCome) {
  // A long file through the same reader: each row's fields are its own, not left from before.
  CsvRowReader reader;
  std::size_t rows = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::string row = std::to_string(i) + ",\"" + std::string(static_cast<std::size_t>(i % 50), 'q') + "\"\r\n";
    for (char c : row) {
      const CsvStep step = reader.Push(c);
      ASSERT_NE(step, CsvStep::kError);
      if (step == CsvStep::kRow) {
        ++rows;
        ASSERT_EQ(reader.field_count(), 2U);
        ASSERT_EQ(reader.field(0), std::to_string(i));
        ASSERT_EQ(reader.field(1).size(), static_cast<std::size_t>(i % 50));
      }
    }
  }
  EXPECT_EQ(rows, 100000U);
  EXPECT_EQ(reader.Finish(), CsvStep::kMore);
}

}  // namespace
}  // namespace plotlog
