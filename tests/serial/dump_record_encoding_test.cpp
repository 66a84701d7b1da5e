// How the simulator builds dump records and reads its options' byte lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dumplog/dump_record.h"
#include "tools/loggersim/dump_block.h"
#include "tools/loggersim/sim_options.h"

namespace {

using loggersim::DumpRecord;
using loggersim::EncodeRecord;

// What dumplog itself makes of a record the simulator sends.
std::optional<double> Decoded(const DumpRecord& record) {
  // dumplog's own DumpRecord is built from the four bytes the simulator made, so the round trip
  // goes through the receiver's decoder and not through the simulator's.
  return dumplog::DecodeRecord(dumplog::DumpRecord{record[0], record[1], record[2], record[3]});
}

TEST(DumpRecordEncodingTest, KnownTemperaturesGiveTheRecordsTheLoggerSends) {
  struct Case {
    double celsius;
    DumpRecord record;
  };
  // Each temperature is encoded with the denominator 16 and must give the four listed bytes
  // exactly.
  for (const Case& c :
       {Case{25.0, {50, 0, 12, 16}}, Case{-24.5, {206, 255, 4, 16}}, Case{50.5625, {100, 0, 3, 16}},
        Case{-127.5, {0, 255, 4, 16}}, Case{-0.5, {254, 255, 4, 16}},
        Case{-0.25, {254, 255, 0, 16}}, Case{0.0, {0, 0, 12, 16}}, Case{127.75, {254, 0, 0, 16}},
        Case{-128.25, {0, 255, 16, 16}}}) {
    EXPECT_EQ(EncodeRecord(c.celsius, 16), c.record) << c.celsius;
  }
}

TEST(DumpRecordEncodingTest, EverySixteenthOfADegreeInRangeDecodesToItself) {
  // The loop runs in sixteenths of a degree from -128.25 (-128 * 16 - 4) to 127.75 (127 * 16 +
  // 12), the two ends that the known cases encode. Every one of these values must decode to itself
  // exactly.
  for (int sixteenths = -128 * 16 - 4; sixteenths <= 127 * 16 + 12; ++sixteenths) {
    const double celsius = sixteenths / 16.0;
    const auto record = EncodeRecord(celsius, 16);
    ASSERT_TRUE(record) << celsius;
    EXPECT_EQ(Decoded(*record), celsius);
  }
}

TEST(DumpRecordEncodingTest, WhatNoRecordCanHoldIsRefused) {
  // A value just past either end, or a denominator of 0, gives no record at all.
  EXPECT_FALSE(EncodeRecord(127.8, 16));
  EXPECT_FALSE(EncodeRecord(-128.3, 16));
  EXPECT_FALSE(EncodeRecord(20.0, 0));
}

TEST(DumpRecordEncodingTest, DumpBlockCountsItsRecordBytesLowByteFirst) {
  // 300 records of byte 7 give a block of 302 bytes. The count comes first, low byte 44 (300 &
  // 0xFF) and then high byte 1 (300 >> 8). A count passed in replaces the record count in the
  // first byte.
  const std::vector<std::uint8_t> records(300, 7);
  const auto block = loggersim::DumpBlock(records, std::nullopt);
  ASSERT_EQ(block.size(), 302u);
  EXPECT_EQ(block[0], 300 & 0xFF);
  EXPECT_EQ(block[1], 300 >> 8);
  EXPECT_EQ(loggersim::DumpBlock(records, 8)[0], 8);
}

TEST(DumpRecordEncodingTest, HexByteLists) {
  using Bytes = std::vector<std::uint8_t>;
  // Bytes may be parted by blanks, commas or colons, and hex digits may be in either case. An
  // empty text gives an empty list. A lone digit, a pair split by a blank, a non-hex character or
  // three digits together are refused.
  EXPECT_EQ(loggersim::ParseHexBytes("0a FF,10:7c"), (Bytes{0x0A, 0xFF, 0x10, 0x7C}));
  EXPECT_EQ(loggersim::ParseHexBytes(""), Bytes{});
  for (const char* wrong : {"0", "0 a", "zz", "123"}) {
    EXPECT_FALSE(loggersim::ParseHexBytes(wrong)) << wrong;
  }
}

TEST(DumpRecordEncodingTest, ReadingFileValuesLoseTheirBlanksAndEmptyLines) {
  // Blanks around each value are dropped, the empty line gives no value, and the last line needs
  // no line end.
  EXPECT_EQ(loggersim::ValuesOfReadingFile("  23.5\r\n\r\n -4.0\n  1.0"),
            (std::vector<std::string>{"23.5", "-4.0", "1.0"}));
}

}  // namespace
