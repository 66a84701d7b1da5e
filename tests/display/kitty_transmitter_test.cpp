/*
 * Tests the kitty graphics transmission. AppendKittyImage base64-encodes PNG bytes into a run of
 * escape sequences, and SplitChunks cuts them apart. ExpectTransmits checks the keys of each
 * chunk, then DecodeBase64 reassembles the payload and compares it with the input. The file also
 * checks known encodings of AppendBase64.
 */
#include "plotlog/display/kitty_transmitter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plotlog/display/base64.h"
#include "plotlog/png_writer.h"
#include "tests/display/test_pattern.h"

namespace {

std::vector<std::uint8_t> DecodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<std::uint8_t> bytes;
  std::uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    // Padding ends the data. Each character adds 6 bits, and a byte is emitted once 8 are held.
    // For example, in "Zg", Z gives 25, then g gives 25·64+32 = 1632 with 12 bits held, and 1632
    // >> 4 = 102, which is 'f'.
    if (c == '=') break;
    const int v = value(c);
    if (v < 0) ADD_FAILURE() << "not base64: " << int{c};
    group = (group << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(group >> bits));
    }
  }
  return bytes;
}

struct Chunk {
  std::string keys;
  std::string payload;
};

// Splits the transmission into its escape sequences; fails on anything between them.
std::vector<Chunk> SplitChunks(std::string_view text) {
  std::vector<Chunk> chunks;
  while (!text.empty()) {
    if (!text.starts_with("\x1b_G")) {
      ADD_FAILURE() << "expected a graphics sequence at: " << text.substr(0, 20);
      break;
    }
    const std::size_t end = text.find("\x1b\\");
    const std::size_t split = text.find(';');
    if (end == std::string_view::npos || split > end) {
      ADD_FAILURE() << "unterminated sequence";
      break;
    }
    // The keys lie between the 3-byte introducer ESC _ G and the first ';'. The payload lies
    // between that ';' and the 2-byte terminator ESC \.
    chunks.push_back({std::string(text.substr(3, split - 3)), std::string(text.substr(split + 1, end - split - 1))});
    text.remove_prefix(end + 2);
  }
  return chunks;
}

void ExpectTransmits(const std::vector<std::uint8_t>& png) {
  std::string out;
  plotlog::AppendKittyImage(png, out);
  const std::vector<Chunk> chunks = SplitChunks(out);
  ASSERT_FALSE(chunks.empty());
  std::string payload;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const bool last = i + 1 == chunks.size();
    // Only the first chunk names the action and the PNG format (f=100). m=1 marks that more chunks
    // follow, and m=0 marks the last.
    std::string keys = last ? "m=0" : "m=1";
    if (i == 0) keys = "a=T,f=100,q=2,C=1," + keys;
    EXPECT_EQ(chunks[i].keys, keys) << "chunk " << i;
    if (last) {
      EXPECT_LE(chunks[i].payload.size(), plotlog::kKittyChunkSize);
    } else {
      // Every chunk except the last is full, so the payload is split greedily.
      EXPECT_EQ(chunks[i].payload.size(), plotlog::kKittyChunkSize) << "chunk " << i;
    }
    payload += chunks[i].payload;
  }
  EXPECT_EQ(DecodeBase64(payload), png);
}

TEST(KittyTransmitterTest, ChunksReassembleToTheBytesAtEveryBoundary) {
  // 3072 bytes make exactly one full chunk of base64.
  for (std::size_t size : {1u, 2u, 3u, 3071u, 3072u, 3073u, 6144u, 10000u}) {
    SCOPED_TRACE("size " + std::to_string(size));
    std::vector<std::uint8_t> bytes(size);
    // Multiplying by the odd 131 makes the low byte run through all 256 values over any 256
    // consecutive i.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    ExpectTransmits(bytes);
  }
}

TEST(KittyTransmitterTest, ScreenPngSurvivesTheTransmission) {
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(plotlog::EncodeScreenPng(display_test::PatternScreen(), png).ok());
  // (n + 2) / 3 × 4 is the padded base64 length; for example, 3073 bytes give 4100 characters.
  ASSERT_GT((png.size() + 2) / 3 * 4, plotlog::kKittyChunkSize) << "the test needs several chunks";
  ExpectTransmits(png);
}

TEST(KittyTransmitterTest, EmptyPngSendsNothing) {
  std::string out;
  plotlog::AppendKittyImage({}, out);
  // Nothing is written, not even an empty final chunk.
  EXPECT_TRUE(out.empty());
}

TEST(Base64Test, KnownVectors) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x80", "//6A"},
  };
  for (const auto& [plain, encoded] : cases) {
    std::string out;
    plotlog::AppendBase64({reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()}, out);
    EXPECT_EQ(out, encoded) << plain;
  }
}

}  // namespace
