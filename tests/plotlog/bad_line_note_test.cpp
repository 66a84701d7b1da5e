/*
 * Checks the one-line note that BadLineNote writes for the lines of a ReadingTable that are not
 * readings. The cases cover the wording for none, one, two, several and more than eight such
 * lines, in both graph styles, and line numbers taken from the file when the table starts later in
 * it.
 */
#include "plotlog/bad_line_note.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace plotlog {
namespace {

// Marks each listed line in bad and adds one to bad_count for it. bad_count matches the marks only
// when the list has no repeats. Each entry is used directly as an index into bad.
ReadingTable TableWithBadLines(std::int32_t count, std::initializer_list<int> bad) {
  ReadingTable table;
  table.count = count;
  for (int line : bad) {
    table.bad[static_cast<std::size_t>(line)] = true;
    ++table.bad_count;
  }
  return table;
}

TEST(BadLineNoteTest, NamesTheLinesInOneLine) {
  struct Case {
    std::initializer_list<int> bad;
    GraphStyle style;
    std::string note;
  };
  // An empty list gives an empty note. The style picks the ending: kClassic says the lines are
  // drawn as 0, kTrueValueAxis says they are not drawn. With twelve lines, 1 to 11 and 600, the
  // note names the first eight and counts the other four.
  const Case cases[] = {
      {{}, GraphStyle::kTrueValueAxis, ""},
      {{2}, GraphStyle::kTrueValueAxis, "Error in data: line 2 is not a reading; it is not drawn."},
      {{2}, GraphStyle::kClassic, "Error in data: line 2 is not a reading; it is drawn as 0."},
      {{2, 4}, GraphStyle::kTrueValueAxis, "Error in data: lines 2 and 4 are not readings; they are not drawn."},
      {{1, 5, 9}, GraphStyle::kClassic, "Error in data: lines 1, 5 and 9 are not readings; they are drawn as 0."},
      {{1, 2, 3, 4, 5, 6, 7, 8},
       GraphStyle::kTrueValueAxis,
       "Error in data: lines 1, 2, 3, 4, 5, 6, 7 and 8 are not readings; they are not drawn."},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 600},
       GraphStyle::kTrueValueAxis,
       "Error in data: 12 lines are not readings (1, 2, 3, 4, 5, 6, 7, 8 and 4 more); they are not drawn."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BadLineNote(TableWithBadLines(600, c.bad), c.style), c.note);
  }
}

// With --range the table starts at line FROM of the file: the note names the file's lines, as
// the "Error in data" lines did while it was loaded.
TEST(BadLineNoteTest, NamesLinesOfTheFileWhenARangeStartsLater) {
  ReadingTable table = TableWithBadLines(600, {1, 3});
  // Bad entries 1 and 3 are named 4294967301 and 4294967303, so a named line is first_line plus
  // the entry minus one, and the sum needs more than 32 bits.
  table.first_line = 4294967301;  // past 32 bits
  EXPECT_EQ(BadLineNote(table, GraphStyle::kTrueValueAxis),
            "Error in data: lines 4294967301 and 4294967303 are not readings; they are not drawn.");
}

}  // namespace
}  // namespace plotlog
