/*
 * Runs the platform file layer against the real Windows file system, each test in a TestFolder of
 * its own that is removed when the test ends. Files are opened through
 * platform::OpenFileForReading, OpenFileForWriting or OpenFileForAppending, which give a handle
 * number, a DOS error code and the system's reason. Each test then checks what is on disk with
 * std::ifstream. The tests cover failed opens, handle numbering, truncation and the file position,
 * two handles appending to one file, the NUL device and UTF-8 names.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/platform/files.h"
#include "common/platform/windows/win32_windows.h"
#include "test_folder.h"

namespace {

namespace dos = platform::dos_error;

class WindowsFiles : public testing::Test {
 protected:

  // Names are UTF-8 here, as everywhere above the platform layer (a path's own narrow form is
  // the ANSI code page's).
  std::string Path(const std::string& name) const { return folder_.string() + "\\" + name; }
  // Binary mode hands back "\r\n" and the Ctrl-Z byte exactly as stored, so the tests can compare
  // raw bytes.
  std::string Contents(const std::string& name) const {
    std::ifstream file(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // Passes the string's bytes as they are, with no terminator; the result's count is what
  // platform::WriteFile reports it wrote.
  static platform::TransferResult Write(platform::FileHandle handle, const std::string& text) {
    return platform::WriteFile(handle, reinterpret_cast<const std::byte*>(text.data()), text.size());
  }

  // folder_owner_ must stay declared before folder_: members are built in declaration order, so
  // folder_ would otherwise bind to the path of an object not yet built.
  windows_test::TestFolder folder_owner_{"files"};
  const std::filesystem::path& folder_ = folder_owner_.path();
};

TEST_F(WindowsFiles, FailedOpensGiveTheDosCodeAndTheSystemsWords) {
  struct Case {
    std::string path;
    bool for_writing;
    std::uint16_t code;
  };
  // A missing folder gives kPathNotFound even when opening for writing, which would otherwise
  // create the file; opening the test folder itself as a file gives kAccessDenied in both modes.
  const Case cases[] = {
      {Path("missing.txt"), false, dos::kFileNotFound},
      {Path("no-folder\\file.txt"), false, dos::kPathNotFound},
      {Path("no-folder\\file.txt"), true, dos::kPathNotFound},
      {folder_.string(), false, dos::kAccessDenied},  // a folder, as DOS refused it
      {folder_.string(), true, dos::kAccessDenied},
  };
  for (const Case& c : cases) {
    const platform::OpenResult opened =
        c.for_writing ? platform::OpenFileForWriting(c.path) : platform::OpenFileForReading(c.path);
    // A failed open gives handle -1 and a non-empty reason of one line, with no trailing newline,
    // so it can be printed inside a message.
    EXPECT_EQ(opened.handle, -1) << c.path;
    EXPECT_EQ(opened.error, c.code) << c.path;
    ASSERT_NE(opened.reason, nullptr) << c.path;
    const std::string reason = opened.reason;
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason.back(), '\n') << "one line: " << reason;
  }
}

// Two open files must get different numbers, both above kLastStandardHandle, so they never collide
// with the standard handles.
TEST_F(WindowsFiles, OpenedFilesAreNumberedAboveTheStandardHandles) {
  const platform::OpenResult first = platform::OpenFileForWriting(Path("a.txt"));
  const platform::OpenResult second = platform::OpenFileForWriting(Path("b.txt"));
  ASSERT_EQ(first.error, 0);
  ASSERT_EQ(second.error, 0);
  EXPECT_GT(first.handle, platform::kLastStandardHandle);
  EXPECT_GT(second.handle, platform::kLastStandardHandle);
  EXPECT_NE(first.handle, second.handle);
  EXPECT_EQ(platform::CloseFile(first.handle), 0);
  EXPECT_EQ(platform::CloseFile(second.handle), 0);
  // A closed number is no file any more.
  EXPECT_EQ(platform::ReadFile(first.handle, nullptr, 0).error, dos::kInvalidHandle);
}

// Opening for writing does not empty the file: the 26 bytes of "old content that is longer" are
// still there until TruncateFile is called.
TEST_F(WindowsFiles, WritingKeepsWhatIsThereUntilTruncatedAndBytesPassUnchanged) {
  std::ofstream(folder_ / "readings.txt", std::ios::binary) << "old content that is longer";
  const platform::OpenResult opened = platform::OpenFileForWriting(Path("readings.txt"));
  ASSERT_EQ(opened.error, 0);
  EXPECT_EQ(platform::RegularFileSize(opened.handle), 26u);
  EXPECT_EQ(Contents("readings.txt"), "old content that is longer");

  // Emptied, and the position stays where writing goes on.
  EXPECT_EQ(platform::TruncateFile(opened.handle, 0), 0);
  // Two 8-byte lines and a Ctrl-Z make 17 bytes, which leaves the position at 17.
  const std::string lines = "  23.5\r\n  -4.0\r\n\x1a";
  const platform::TransferResult written = Write(opened.handle, lines);
  EXPECT_EQ(written.count, lines.size());
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(platform::SyncFile(opened.handle), 0);
  // Cut back to whole lines: the position is not moved by the cut.
  EXPECT_EQ(platform::TruncateFile(opened.handle, 8), 0);
  EXPECT_EQ(Write(opened.handle, "!").count, 1u);
  EXPECT_EQ(platform::CloseFile(opened.handle), 0);
  // The file is cut to 8 bytes but the position stays at 17, so "!" lands at offset 17 and offsets
  // 8 to 16 read back as 9 zero bytes: 8 + 9 + 1 = 18 bytes in all.
  std::string expected = lines.substr(0, 8) + std::string(lines.size() - 8, '\0') + "!";
  EXPECT_EQ(Contents("readings.txt"), expected);

  const platform::OpenResult reading = platform::OpenFileForReading(Path("readings.txt"));
  ASSERT_EQ(reading.error, 0);
  std::byte buffer[64];
  // The 64-byte buffer takes all 18 bytes in one read; the next read returns a count of 0 at the
  // end of the file.
  const platform::TransferResult got = platform::ReadFile(reading.handle, buffer, sizeof buffer);
  EXPECT_EQ(got.count, expected.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), got.count), expected);
  EXPECT_EQ(platform::ReadFile(reading.handle, buffer, sizeof buffer).count, 0u);  // the end
  EXPECT_EQ(platform::CloseFile(reading.handle), 0);
}

// A file taken up again: what it holds stays, a Ctrl-Z at its end can be cut off, and every
// write lands at the end even when another handle has written there meanwhile.
TEST_F(WindowsFiles, AppendingKeepsWhatIsThereCanCutBackAndWritesAtTheEnd) {
  // "  1.0\r\n" plus Ctrl-Z is 8 bytes. Cutting to 7 drops the Ctrl-Z, so the last byte becomes
  // '\n'.
  std::ofstream(folder_ / "log.txt", std::ios::binary) << "  1.0\r\n\x1a";
  const platform::OpenResult appending = platform::OpenFileForAppending(Path("log.txt"));
  ASSERT_EQ(appending.error, 0);
  EXPECT_EQ(platform::LastByteOfFile(appending.handle), std::byte{0x1a});
  EXPECT_EQ(platform::TruncateFile(appending.handle, 7), 0);
  EXPECT_EQ(platform::LastByteOfFile(appending.handle), std::byte{'\n'});
  EXPECT_EQ(Write(appending.handle, "  2.0\r\n").count, 7u);

  // A second append handle writes "  3.0" after "  2.0". The first handle's next write then goes
  // after it, at the new end, and does not overwrite it.
  const platform::OpenResult other = platform::OpenFileForAppending(Path("log.txt"));
  ASSERT_EQ(other.error, 0);
  EXPECT_EQ(Write(other.handle, "  3.0\r\n").count, 7u);
  EXPECT_EQ(platform::CloseFile(other.handle), 0);
  EXPECT_EQ(Write(appending.handle, "  4.0\r\n").count, 7u);
  EXPECT_EQ(platform::CloseFile(appending.handle), 0);
  EXPECT_EQ(Contents("log.txt"), "  1.0\r\n  2.0\r\n  3.0\r\n  4.0\r\n");

  // Appending to a file that does not exist creates it empty, and an empty file has no last byte.
  const platform::OpenResult empty = platform::OpenFileForAppending(Path("new.txt"));
  ASSERT_EQ(empty.error, 0);
  EXPECT_FALSE(platform::LastByteOfFile(empty.handle).has_value());
  EXPECT_EQ(platform::CloseFile(empty.handle), 0);
}

// Writes to NUL report every byte as written, and SyncFile succeeds on it even though it has no
// size. A plain file is checked too, so that IsCharacterDevice is shown to tell the two apart.
TEST_F(WindowsFiles, TheNullDeviceIsACharacterDeviceWithNoSize) {
  const platform::OpenResult null_device = platform::OpenFileForWriting("NUL");
  ASSERT_EQ(null_device.error, 0);
  EXPECT_TRUE(platform::IsCharacterDevice(null_device.handle));
  EXPECT_FALSE(platform::RegularFileSize(null_device.handle).has_value());
  EXPECT_EQ(platform::SyncFile(null_device.handle), 0);
  EXPECT_EQ(Write(null_device.handle, "anything").count, 8u);
  EXPECT_EQ(platform::CloseFile(null_device.handle), 0);

  const platform::OpenResult file = platform::OpenFileForWriting(Path("plain.txt"));
  ASSERT_EQ(file.error, 0);
  EXPECT_FALSE(platform::IsCharacterDevice(file.handle));
  EXPECT_EQ(platform::CloseFile(file.handle), 0);
}

// The name is passed as UTF-8 bytes and looked up again with u8path, so the check fails if the
// layer reads it in the ANSI code page.
TEST_F(WindowsFiles, NamesAreTakenAsUtf8) {
  const std::string name = "Messung \xc3\xa4\xe2\x82\xac.txt";  // "Messung ä€.txt"
  const platform::OpenResult opened = platform::OpenFileForWriting(Path(name));
  ASSERT_EQ(opened.error, 0);
  EXPECT_EQ(platform::CloseFile(opened.handle), 0);
  EXPECT_TRUE(std::filesystem::exists(folder_ / std::filesystem::u8path(name)));
}

}  // namespace
