#include "plotlog/png_writer.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "graph_test_support.h"
#include "plotlog/planar_drawing.h"

namespace plotlog {
namespace {

struct DecodedPng {
  spng_ihdr ihdr{};
  spng_plte plte{};
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
};

DecodedPng Decode(const std::vector<std::uint8_t>& png) {
  DecodedPng decoded;
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  EXPECT_EQ(spng_set_png_buffer(ctx.get(), png.data(), png.size()), 0);
  EXPECT_EQ(spng_get_ihdr(ctx.get(), &decoded.ihdr), 0);
  EXPECT_EQ(spng_get_plte(ctx.get(), &decoded.plte), 0);
  std::size_t size = 0;
  EXPECT_EQ(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size), 0);
  decoded.rgb.resize(size);
  EXPECT_EQ(spng_decode_image(ctx.get(), decoded.rgb.data(), size, SPNG_FMT_RGB8, 0), 0);
  return decoded;
}

// Every decoded pixel has the palette colour of the framebuffer's pixel.
void ExpectPixelsMatch(const DecodedPng& decoded, const PlanarScreen& screen) {
  ASSERT_EQ(decoded.rgb.size(), 640u * 480u * 3u);
  for (int y = 0; y < PlanarScreen::kHeight; ++y) {
    for (int x = 0; x < PlanarScreen::kWidth; ++x) {
      const PaletteColour& want = kScreenPalette[screen.ColourAt(x, y)];
      const std::uint8_t* got = &decoded.rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
      ASSERT_TRUE(got[0] == want.red && got[1] == want.green && got[2] == want.blue)
          << "pixel " << x << "," << y;
    }
  }
}

TEST(PngWriterTest, FourBitIndexedWithTheSixteenColours) {
  PlanarScreen screen;
  for (int colour = 0; colour < 16; ++colour) {
    // One pixel of every colour, at odd and even x, to catch swapped nibbles.
    PlotPixel(screen, static_cast<std::int16_t>(100 + colour), 7,
              static_cast<std::uint8_t>(colour));
  }
  std::vector<std::uint8_t> png;
  const PngResult result = EncodeScreenPng(screen, png);
  ASSERT_TRUE(result.ok()) << result.message;
  const DecodedPng decoded = Decode(png);
  EXPECT_EQ(decoded.ihdr.width, 640u);
  EXPECT_EQ(decoded.ihdr.height, 480u);
  EXPECT_EQ(decoded.ihdr.bit_depth, 4);
  EXPECT_EQ(decoded.ihdr.color_type, SPNG_COLOR_TYPE_INDEXED);
  ASSERT_EQ(decoded.plte.n_entries, 16u);
  EXPECT_EQ(
      decoded.plte.entries[0].red + decoded.plte.entries[0].green + decoded.plte.entries[0].blue,
      0);
  EXPECT_EQ(
      decoded.plte.entries[15].red & decoded.plte.entries[15].green & decoded.plte.entries[15].blue,
      0xFF);
  ExpectPixelsMatch(decoded, screen);
}

TEST(PngWriterTest, ReportsAFileThatCannotBeWritten) {
  PlanarScreen screen;
  const PngResult result = WriteScreenPng(screen, "/nonexistent-dir/graph.png");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error_number, ENOENT);
  EXPECT_EQ(result.message, std::strerror(ENOENT));
  EXPECT_EQ(result.message.find('\n'), std::string::npos);
}

// A typical graph, kept as a file: any change to the drawing, the font or the encoding shows up
// here. Run with PLOTLOG_UPDATE_GOLDEN=1 to write a new picture after a change on purpose.
TEST(PngWriterTest, TypicalGraphMatchesTheGoldenPicture) {
  std::vector<Reading> values;
  // One decimal, as a reading file holds them.
  for (int k = 0; k < 50; ++k) {
    values.push_back(std::round((20.0 + 6.0 * std::sin(k * 0.15) + k * 0.05) * 10.0) / 10.0);
  }
  testing::GraphFixture g(values, 2, /*minutes=*/true);
  ASSERT_TRUE(GraphArithmeticFits(g.input));
  g.Draw();

  const std::filesystem::path golden =
      std::filesystem::path(PLOTLOG_GOLDEN_DIR) / "smooth_curve_50.png";
  if (std::getenv("PLOTLOG_UPDATE_GOLDEN") != nullptr) {
    const PngResult written = WriteScreenPng(g.screen, golden.string());
    ASSERT_TRUE(written.ok()) << written.message;
  }

  const std::filesystem::path actual =
      std::filesystem::path(::testing::TempDir()) / "smooth_curve_50.png";
  const PngResult result = WriteScreenPng(g.screen, actual.string());
  ASSERT_TRUE(result.ok()) << result.message;

  std::ifstream actual_file(actual, std::ios::binary);
  std::ifstream golden_file(golden, std::ios::binary);
  ASSERT_TRUE(golden_file) << "missing " << golden;
  const std::vector<std::uint8_t> actual_bytes(std::istreambuf_iterator<char>(actual_file), {});
  const std::vector<std::uint8_t> golden_bytes(std::istreambuf_iterator<char>(golden_file), {});
  EXPECT_EQ(actual_bytes, golden_bytes) << "differs from " << golden << "; see " << actual;
  ExpectPixelsMatch(Decode(golden_bytes), g.screen);
}

}  // namespace
}  // namespace plotlog
