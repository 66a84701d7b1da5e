#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/console_dialogue.h"
#include "common/platform/files.h"
#include "common/reading_file.h"

namespace {

class ReadingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/readingfileXXXXXX";
    directory_ = ::mkdtemp(pattern);
    path_ = directory_ + "/readings.txt";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    ::rmdir(directory_.c_str());
  }

  void WriteBytes(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out << bytes;
  }

  std::string ReadBytes() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  std::vector<std::string> Fields(const std::string& bytes) {
    WriteBytes(bytes);
    EXPECT_EQ(reader_.OpenReadingFile(path_), 0);
    std::vector<std::string> fields;
    while (!reader_.ReadingFileAtEnd()) fields.emplace_back(reader_.ReadReadingField().view());
    return fields;
  }

  std::string directory_;
  std::string path_;
  // Each test builds its own: no error is left pending from another.
  common::ConsoleDialogue console_;
  common::ReadingFileWriter writer_{console_};
  common::ReadingFileReader reader_{console_.errors};
};

using Lines = std::vector<std::string>;

TEST_F(ReadingFileTest, ReaderTakesSevenCharactersALineByItsRules) {
  struct Case {
    std::string bytes;
    Lines fields;
  } cases[] = {
      {"  23.5\r\n -17.8\r\n", {"  23.5", " -17.8"}},
      {"  23.5\r\n  24.0", {"  23.5", "  24.0"}},        // last line without a line end
      {"  23.5\r\n\r\n", {"  23.5", ""}},               // two line ends: one more, empty, line
      {"123456.7\r\n-12.3456\r\n", {"123456.", "-12.345"}},
      {"1.0\r2.0\r", {"1.0", "2.0"}},                     // carriage returns alone end lines
      {"1.0\n2.0\n3.0\n", {"1.0", "2.0", "3.0"}},         // line feeds alone end lines too
      {"1.0\r\n\x1a" "2.0\r\n", {"1.0"}},                 // Ctrl-Z ends the file
      {"1.0\x1a\r\n2.0", {"1.0"}},
      {"", {}},
      {"1.0\r\r\n2.0\r\n", {"1.0", "", "2.0"}},           // CR CR LF: an empty line between
      {"    \r\n", {"    "}},
  };
  for (const Case& c : cases) EXPECT_EQ(Fields(c.bytes), c.fields) << testing::PrintToString(c.bytes);
}

TEST_F(ReadingFileTest, ReaderCrossesBufferBoundaries) {
  std::string bytes;
  Lines expected;
  for (int i = 0; i < 100; ++i) {
    const std::string line = std::to_string(i * 3) + ".5";
    bytes += line + "xx\r\n";  // 9 to 10 bytes a line, so lines straddle the 128-byte blocks
    expected.push_back((line + "xx").substr(0, 7));
  }
  EXPECT_EQ(Fields(bytes), expected);
}

TEST_F(ReadingFileTest, WriterWritesTheReadingTextFormWithCrLf) {
  ASSERT_EQ(writer_.CreateReadingFile(path_), 0);
  for (double v : {23.5, -17.8, 0.0, 12345.6}) writer_.WriteReadingLine(v);
  writer_.CloseReadingFile();
  EXPECT_EQ(console_.errors.Code(), 0);
  EXPECT_EQ(ReadBytes(), "  23.5\r\n -17.8\r\n   0.0\r\n12345.6\r\n");
}

TEST_F(ReadingFileTest, WriterEmptiesAnExistingFileAndHoldsLessThanABlock) {
  WriteBytes("old contents that must go\r\n");
  ASSERT_EQ(writer_.CreateReadingFile(path_), 0);
  for (int i = 0; i < 17; ++i) writer_.WriteReadingLine(i);  // 136 bytes: one block handed over
  EXPECT_EQ(ReadBytes().size(), 128u);
  writer_.CloseReadingFile();
  EXPECT_EQ(ReadBytes().size(), 136u);
}

TEST_F(ReadingFileTest, WrittenFilesReadBack) {
  ASSERT_EQ(writer_.CreateReadingFile(path_), 0);
  std::vector<double> values;
  for (double v = -9999.9; v < 99999.9; v += 777.7) values.push_back(v);
  for (double v : values) writer_.WriteReadingLine(v);
  writer_.CloseReadingFile();
  const Lines fields = Fields(ReadBytes());
  ASSERT_EQ(fields.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const ParsedReading parsed = ParseReadingField(fields[i]);
    EXPECT_EQ(parsed.error_position, 0);
    EXPECT_NEAR(parsed.value, values[i], 0.05 + 1e-9);
  }
}

TEST_F(ReadingFileTest, OpenAndCreateReportTheSystemsCode) {
  using namespace platform::dos_error;
  EXPECT_EQ(reader_.OpenReadingFile(directory_ + "/missing"), kFileNotFound);
  EXPECT_EQ(reader_.OpenReadingFile(directory_ + "/no/such/dir"), kPathNotFound);
  EXPECT_EQ(reader_.OpenReadingFile(directory_), kAccessDenied);
  EXPECT_EQ(writer_.CreateReadingFile(directory_), kAccessDenied);
  EXPECT_EQ(writer_.CreateReadingFile(directory_ + "/no/such/dir"), kPathNotFound);
  EXPECT_EQ(writer_.CreateReadingFile(""), 0);  // standard output
}

TEST_F(ReadingFileTest, FullDeviceLeavesDiskFull) {
  ASSERT_EQ(writer_.CreateReadingFile("/dev/full"), 0);
  writer_.WriteReadingLine(1.0);  // a device gets each line at once
  EXPECT_EQ(console_.errors.Code(), platform::dos_error::kDiskFull);
  console_.errors.ClearPendingError();
  writer_.CloseReadingFile();
}

TEST(DosErrors, HostErrorsMapOntoDosCodes) {
  using namespace platform::dos_error;
  const std::pair<int, std::uint16_t> cases[] = {
      {ENOENT, kFileNotFound}, {ENOTDIR, kPathNotFound}, {EMFILE, kTooManyOpenFiles}, {ENFILE, kTooManyOpenFiles},
      {EACCES, kAccessDenied}, {EPERM, kAccessDenied},   {EISDIR, kAccessDenied},     {EEXIST, kAccessDenied},
      {EBADF, kInvalidHandle}, {EROFS, kWriteProtected}, {EIO, kGeneralFailure},      {ENOSPC, kDiskFull},
      {EFBIG, kDiskFull},
  };
  for (const auto& [host, dos] : cases) EXPECT_EQ(platform::DosErrorFromHostError(host), dos) << host;
}

}  // namespace

namespace {

// Files made on systems whose lines end in a line feed alone read line by line, and every mix of
// line ends reads as each kind would alone.
TEST_F(ReadingFileTest, ALineFeedAloneEndsALine) {
  struct Case {
    std::string bytes;
    Lines fields;
  } cases[] = {
      {"  23.5\n -17.8\n", {"  23.5", " -17.8"}},
      {"  23.5\n  24.0", {"  23.5", "  24.0"}},              // last line without a line end
      {"  23.5\n\n  24.0\n", {"  23.5", "", "  24.0"}},       // two line feeds: an empty line between
      {"-12.3456\n99\n", {"-12.345", "99"}},                 // past 7 characters: skipped to the line feed
      {"1.0\r\n2.0\n3.0\r4.0\n", {"1.0", "2.0", "3.0", "4.0"}},  // CR LF, LF and CR in one file
      {"1.0\r\n\n2.0\r\n", {"1.0", "", "2.0"}},              // CR LF then LF: the LF is a line of its own
      {"1.0\n\r2.0\n", {"1.0", "", "2.0"}},                  // LF then CR: two line ends
      {"1.0\n\x1a" "2.0\n", {"1.0"}},                        // Ctrl-Z still ends the file
      {"\n", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Fields(c.bytes), c.fields) << testing::PrintToString(c.bytes);

  std::string across;
  Lines expected;
  for (int i = 0; i < 100; ++i) {
    across += std::to_string(i * 7) + ".5\n";  // lines straddle the 128-byte blocks
    expected.push_back(std::to_string(i * 7) + ".5");
  }
  EXPECT_EQ(Fields(across), expected);
}

}  // namespace

namespace {

// Appending keeps every byte there was and starts the first reading on a line of its own; a run
// that adds nothing changes nothing.
TEST_F(ReadingFileTest, AppendingAddsAfterWhatTheFileHolds) {
  struct Case {
    const char* why;
    std::string before;
    bool add;
    std::string after;
  } cases[] = {
      {"ends in CR LF", "  21.0\r\n", true, "  21.0\r\n  23.5\r\n"},
      {"no line end", "  21.0", true, "  21.0\r\n  23.5\r\n"},
      {"a line feed alone", "  21.0\n", true, "  21.0\n  23.5\r\n"},
      {"empty", "", true, "  23.5\r\n"},
      {"Ctrl-Z hides what follows it", "  21.0\r\n\x1a", true, "  21.0\r\n  23.5\r\n"},
      {"nothing added", "  21.0", false, "  21.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    WriteBytes(c.before);
    common::ConsoleDialogue console;
    common::ReadingFileWriter writer(console);
    ASSERT_EQ(writer.AppendToReadingFile(path_), 0);
    if (c.add) writer.WriteReadingLine(23.5);
    writer.CloseReadingFile();
    EXPECT_EQ(ReadBytes(), c.after);
  }
}

TEST_F(ReadingFileTest, AppendingCreatesAMissingFile) {
  ASSERT_EQ(writer_.AppendToReadingFile(path_), 0);
  writer_.WriteReadingLine(-4.0);
  writer_.CloseReadingFile();
  EXPECT_EQ(ReadBytes(), "  -4.0\r\n");
}

// Every file the program writes is saved on every end, each through its own saver, and each
// failure is told; the first one decides the exit code of an end that would have been orderly.
TEST(ExitPathSaversTest, EverySaverRunsOnceInOrderAndTheFirstFailureGivesTheCode) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    static std::string order;
    common::ConsoleDialogue console;
    struct Saver {
      char mark;
      std::uint16_t error;
      static common::SaveOutcome Save(void* context) {
        const Saver& saver = *static_cast<Saver*>(context);
        order += saver.mark;
        return {saver.error, "f", "r"};
      }
    };
    static Saver first{'a', 0}, second{'b', 101}, third{'c', 150}, removed{'x', 5};
    console.exit_path.AddOutputSaver(&Saver::Save, &first);
    console.exit_path.AddOutputSaver(&Saver::Save, &removed);
    console.exit_path.AddOutputSaver(&Saver::Save, &second);
    console.exit_path.AddOutputSaver(&Saver::Save, &second);  // the same one again: still once
    console.exit_path.AddOutputSaver(&Saver::Save, &third);
    console.exit_path.RemoveOutputSaver(&removed);
    // The hook runs after the savers: it sees what they did.
    console.exit_path.SetExitHook([](void*) { if (order != "abc") std::_Exit(1); }, nullptr);
    console.exit_path.EndProgram(common::kExitOrderly);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // 1: the savers did not run once each, in order; 150: a later failure took the code.
  EXPECT_EQ(WEXITSTATUS(status), 101);
}

}  // namespace
