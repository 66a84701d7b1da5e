// The reading file's reader over any bytes, plotlog's loader over the same bytes, and the
// writer's files read back.
//
// The bytes live in an in-memory file that is also the process's standard input, which is what
// the reader takes for an empty name: the reader never closes its file, so opening one by name
// per input would use up the descriptors.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/console_dialogue.h"
#include "common/reading_file.h"
#include "common/reading_text.h"
#include "fuzz/fuzz_check.h"
#include "plotlog/column_envelope.h"
#include "plotlog/reading_field.h"
#include "plotlog/reading_lines.h"
#include "plotlog/reading_loader.h"
#include "plotlog/reading_range_option.h"
#include "plotlog/reading_table.h"

namespace {

constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kEndOfText = 0x1A;
constexpr std::size_t kMostWrittenValues = 2000;

int memory_file = -1;
std::string memory_file_name;

void Fail(const char* what) {
  std::perror(what);
  std::abort();
}

void RewindInput() {
  if (::lseek(STDIN_FILENO, 0, SEEK_SET) != 0) Fail("lseek");
}

void PutInput(const std::uint8_t* data, std::size_t size) {
  if (::ftruncate(memory_file, 0) != 0) Fail("ftruncate");
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::pwrite(memory_file, data + done, size - done, static_cast<off_t>(done));
    if (put <= 0) Fail("pwrite");
    done += static_cast<std::size_t>(put);
  }
  RewindInput();
}

// The fields the reading rules give for these bytes, taken one byte at a time with no buffer.
std::vector<std::string> ExpectedFields(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < size && data[at] != kEndOfText) {
    std::string field;
    while (field.size() < common::kReadingFieldLength && at < size && data[at] != kCarriageReturn &&
           data[at] != kLineFeed && data[at] != kEndOfText) {
      field += static_cast<char>(data[at++]);
    }
    // A line ends at CR LF, a CR alone or a LF alone.
    while (at < size && data[at] != kEndOfText) {
      const unsigned char end = data[at++];
      if (end == kLineFeed) break;
      if (end == kCarriageReturn) {
        if (at < size && data[at] == kLineFeed) ++at;
        break;
      }
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

void CheckReader(const std::uint8_t* data, std::size_t size) {
  PutInput(data, size);
  common::PendingError errors;
  common::ReadingFileReader reader(errors);
  FUZZ_CHECK(reader.OpenReadingFile("") == 0, "standard input refused");
  const std::vector<std::string> expected = ExpectedFields(data, size);
  std::size_t count = 0;
  while (!reader.ReadingFileAtEnd()) {
    // Every field takes at least one byte, so a file of n bytes has at most n of them.
    FUZZ_CHECK(count < size, "more fields than the %zu bytes of the file", size);
    const common::ReadingFileReader::Field field = reader.ReadReadingField();
    const std::string_view text = field.view();
    const std::string shown = Escaped(text);
    FUZZ_CHECK(text.size() <= common::kReadingFieldLength, "field %zu '%s' too long", count + 1, shown.c_str());
    FUZZ_CHECK(text.find('\r') == std::string_view::npos && text.find('\x1A') == std::string_view::npos,
               "field %zu '%s' holds a line end or Ctrl-Z", count + 1, shown.c_str());
    FUZZ_CHECK(count < expected.size() && text == expected[count], "field %zu '%s', the rules say '%s'",
               count + 1, shown.c_str(), count < expected.size() ? Escaped(expected[count]).c_str() : "(none)");
    ++count;
  }
  FUZZ_CHECK(count == expected.size(), "%zu fields, the rules say %zu", count, expected.size());
  FUZZ_CHECK(errors.Code() == 0, "reading left error %u", errors.Code());
}

// plotlog's loader, which takes short lines many at a time straight from its buffer and the
// rest one by one, counts the lines the rules give and gives each its field's reading, in the
// table and in the column envelope (checked against one gathered a line at a time).
void CheckPlotlogLoader(const std::uint8_t* data, std::size_t size) {
  PutInput(data, size);
  const std::vector<std::string> expected = ExpectedFields(data, size);
  static plotlog::ReadingLines lines;
  lines.OpenStandardInput();
  const plotlog::ReadingLines::Count count = lines.CountLines(nullptr);
  FUZZ_CHECK(count.too_long_line == 0 && count.error == 0, "counting stopped at line %lld (error %u)",
             static_cast<long long>(count.too_long_line), count.error);
  const auto line_count = static_cast<std::int64_t>(expected.size());
  FUZZ_CHECK(count.lines == line_count, "%lld lines counted, the rules say %lld", static_cast<long long>(count.lines),
             static_cast<long long>(line_count));
  if (line_count == 0) return;
  RewindInput();
  lines.OpenStandardInput();
  static plotlog::ReadingTable table;
  static plotlog::ColumnEnvelope envelope;
  static plotlog::ColumnEnvelope one_by_one;
  const plotlog::LineSelection all{1, line_count};
  const plotlog::DrawnLines drawn =
      plotlog::ReadDrawnLines(lines, all, line_count, false, table, &envelope, nullptr);
  FUZZ_CHECK(drawn.problem.empty(), "the loader says: %s", drawn.problem.c_str());
  one_by_one.Start(line_count);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const ParsedReading parsed = plotlog::ParseDrawnField(expected[k]);
    const bool bad = parsed.error_position != 0;
    if (k < static_cast<std::size_t>(plotlog::ReadingTable::kCapacity)) {
      const double loaded = table.entries[k + 1];
      FUZZ_CHECK(table.bad[k + 1] == bad && std::memcmp(&loaded, &parsed.value, sizeof loaded) == 0,
                 "line %zu '%s': loaded %.17g (bad %d), the field gives %.17g (bad %d)", k + 1,
                 Escaped(expected[k]).c_str(), loaded, table.bad[k + 1], parsed.value, bad);
    }
    if (bad) {
      one_by_one.AddBadLine();
    } else {
      one_by_one.AddReading(parsed.value);
    }
  }
  FUZZ_CHECK(envelope.Complete() && envelope.HasReading() == one_by_one.HasReading() &&
                 envelope.AllFinite() == one_by_one.AllFinite(),
             "the envelope is not the one gathered a line at a time");
  for (int c = 0; c < plotlog::ColumnEnvelope::kColumns; ++c) {
    const plotlog::EnvelopeColumn& got = envelope.column(c);
    const plotlog::EnvelopeColumn& want = one_by_one.column(c);
    const bool same_bounds = !want.has_reading || (got.low == want.low && got.high == want.high);
    FUZZ_CHECK(got.has_reading == want.has_reading && same_bounds,
               "column %d: %.17g to %.17g, one at a time %.17g to %.17g", c, got.low, got.high, want.low, want.high);
  }
}

// Values of every kind from the input: typical readings, exact halves, wide ones, raw doubles.
std::vector<Reading> ValuesFrom(const std::uint8_t* data, std::size_t size) {
  std::vector<Reading> values;
  std::size_t at = 0;
  auto take = [&](std::size_t count) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) bits |= std::uint64_t{at < size ? data[at++] : 0u} << (8 * i);
    return bits;
  };
  while (at < size && values.size() < kMostWrittenValues) {
    const std::uint8_t kind = data[at++];
    switch (kind & 3) {
      case 0: {
        const std::uint64_t bits = take(8);
        double raw;
        std::memcpy(&raw, &bits, sizeof raw);
        values.push_back(raw);
        break;
      }
      case 1: values.push_back(static_cast<std::int16_t>(take(2)) / 10.0); break;
      case 2: values.push_back(static_cast<std::int32_t>(take(4)) / 100.0); break;
      default: values.push_back(static_cast<std::int8_t>(take(1)) / 4.0 + (kind >> 2)); break;
    }
  }
  return values;
}

void CheckWriterReadsBack(const std::uint8_t* data, std::size_t size) {
  const std::vector<Reading> values = ValuesFrom(data, size);
  // The writer keeps an existing file until its first line; the readback wants only these lines.
  FUZZ_CHECK(::ftruncate(memory_file, 0) == 0, "cannot empty %s", memory_file_name.c_str());
  common::ConsoleDialogue console;
  common::ReadingFileWriter writer(console);
  common::ReadingFileReader reader(console.errors);
  FUZZ_CHECK(writer.CreateReadingFile(memory_file_name) == 0, "cannot create %s", memory_file_name.c_str());
  std::size_t expected_length = 0;
  for (const Reading value : values) {
    writer.WriteReadingLine(value);
    expected_length += FormatReading(value).length + 2;
  }
  writer.CloseReadingFile();
  FUZZ_CHECK(console.errors.Code() == 0, "writing left error %u", console.errors.Code());
  struct stat status {};
  FUZZ_CHECK(::fstat(memory_file, &status) == 0 && static_cast<std::size_t>(status.st_size) == expected_length,
             "file of %lld bytes, %zu written", static_cast<long long>(status.st_size), expected_length);

  RewindInput();
  FUZZ_CHECK(reader.OpenReadingFile("") == 0, "standard input refused");
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::string written(FormatReading(values[k]).view());
    FUZZ_CHECK(!reader.ReadingFileAtEnd(), "file ended after %zu of %zu lines", k, values.size());
    const common::ReadingFileReader::Field read = reader.ReadReadingField();
    const std::string_view field = read.view();
    FUZZ_CHECK(field == std::string_view(written).substr(0, common::kReadingFieldLength),
               "line %zu: wrote '%s', read '%s'", k + 1, written.c_str(), Escaped(field).c_str());
    if (written.size() <= common::kReadingFieldLength && std::isfinite(values[k])) {
      const ParsedReading back = ParseReadingField(field);
      FUZZ_CHECK(back.error_position == 0 && std::fabs(back.value - values[k]) <= 0.05 + 1e-9,
                 "line %zu: %.17g read back as %.17g (position %d)", k + 1, values[k], back.value,
                 back.error_position);
    }
  }
  FUZZ_CHECK(reader.ReadingFileAtEnd(), "lines left after the %zu written", values.size());
  FUZZ_CHECK(console.errors.Code() == 0, "reading left error %u", console.errors.Code());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  memory_file = ::memfd_create("reading-file", 0);
  if (memory_file < 0) Fail("memfd_create");
  if (::dup2(memory_file, STDIN_FILENO) != STDIN_FILENO) Fail("dup2");
  memory_file_name = "/proc/self/fd/" + std::to_string(memory_file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckReader(data, size);
  CheckPlotlogLoader(data, size);
  CheckWriterReadsBack(data, size);
  return 0;
}
