// The programs compose on the longest files they make: the logger's whole memory, downloaded by
// dumplog, goes straight into plotlog and comes out as a picture.
#include <cstdint>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;

// The PNG's signature and the width and height its IHDR chunk gives (big-endian at bytes 16..23);
// {0, 0} when the bytes are no PNG.
struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

PngSize ReadPngSize(const std::string& bytes) {
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, kSignature.size(), kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {};
  }
  const auto be32 = [&bytes](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {be32(16), be32(20)};
}

TEST(LongFilesTest, TheLoggersWholeMemoryIsDownloadedAndDrawn) {
  constexpr int kRecords = 16383;  // the most the logger's memory holds
  e2e::ScratchFolder folder;
  e2e::Logger logger{"--dump", "--curve-records", std::to_string(kRecords), "--press", "now", "--fast"};
  PtySession dump(e2e::Program(DUMPLOG_PATH, folder, {"-o", "memory.txt", "-C", "--port", logger.device()}));
  const ExitStatus dumped = dump.WaitForExit(std::chrono::seconds(90));
  ASSERT_FALSE(dumped.timed_out) << dump.Output().substr(0, 2000);
  ASSERT_EQ(dumped.code, 0) << dump.Output().substr(0, 2000);
  const std::string memory = folder.Read("memory.txt");
  ASSERT_EQ(memory.size(), static_cast<std::size_t>(kRecords) * 8) << "one 8-byte line a record";
  EXPECT_EQ(memory.find("----"), std::string::npos) << "a record arrived broken";

  PtySession plot(e2e::Program(PLOTLOG_PATH, folder,
                               {"-i", "memory.txt", "--interval", "1m", "--png", "memory.png", "--display", "none"}));
  const ExitStatus drawn = plot.WaitForExit(std::chrono::seconds(30));
  EXPECT_TRUE(drawn.exited);
  EXPECT_EQ(drawn.code, 0) << plot.Output();
  const PngSize size = ReadPngSize(folder.Read("memory.png"));
  EXPECT_EQ(size.width, 640u);
  EXPECT_EQ(size.height, 480u);
}

}  // namespace
