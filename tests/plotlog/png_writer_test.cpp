#include "plotlog/png_writer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spng.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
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

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pngwriterXXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
};

// The picture replaces an earlier one whole (through a symbolic link, the file it points to),
// and nothing else is left in the folder.
TEST(PngWriterTest, ReplacesAnEarlierPictureLeavingNothingBeside) {
  ScratchDir folder;
  const std::filesystem::path picture = folder.path / "graph.png";
  std::ofstream(picture) << "an earlier picture";
  std::filesystem::create_symlink("graph.png", folder.path / "link.png");
  PlanarScreen screen;
  PlotPixel(screen, 5, 5, 15);
  for (const char* name : {"graph.png", "link.png"}) {
    SCOPED_TRACE(name);
    std::filesystem::resize_file(picture, 3);
    const PngResult result = WriteScreenPng(screen, (folder.path / name).string());
    ASSERT_TRUE(result.ok()) << result.message;
    std::ifstream in(picture, std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    ExpectPixelsMatch(Decode(bytes), screen);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path / "link.png"));
    EXPECT_EQ(FolderEntries(folder.path), (std::vector<std::string>{"graph.png", "link.png"}));
  }
}

// A pipe (as a device would) takes the bytes where it is; a file put in its place would cut off
// whoever reads it.
TEST(PngWriterTest, APipeIsWrittenToWhereItIs) {
  ScratchDir folder;
  const std::filesystem::path pipe = folder.path / "pipe.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const PngResult result = WriteScreenPng(PlanarScreen{}, pipe.string());
  EXPECT_TRUE(result.ok()) << result.message;
  char signature[4] = {};
  EXPECT_EQ(::read(reader, signature, sizeof signature), 4);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"pipe.png"});
}

// The readings of the typical graph, one decimal as a reading file holds them. The end-to-end
// tests draw the same readings from a file and expect the same pictures.
std::vector<Reading> SmoothCurve() {
  std::vector<Reading> values;
  for (int k = 0; k < 50; ++k) {
    values.push_back(std::round((20.0 + 6.0 * std::sin(k * 0.15) + k * 0.05) * 10.0) / 10.0);
  }
  return values;
}

// A graph kept as a file: any change to the drawing, the font or the encoding shows up here.
// Run with PLOTLOG_UPDATE_GOLDEN=1 to write a new picture after a change on purpose.
void ExpectGolden(const testing::GraphFixture& g, const char* name) {
  const std::filesystem::path golden = std::filesystem::path(PLOTLOG_GOLDEN_DIR) / name;
  if (std::getenv("PLOTLOG_UPDATE_GOLDEN") != nullptr) {
    const PngResult written = WriteScreenPng(g.screen, golden.string());
    ASSERT_TRUE(written.ok()) << written.message;
  }

  const std::filesystem::path actual = std::filesystem::path(::testing::TempDir()) / name;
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

// The classic DOS picture, unchanged pixel for pixel behind --classic.
TEST(PngWriterTest, TypicalGraphMatchesTheGoldenPicture) {
  testing::GraphFixture g(SmoothCurve(), 2, /*minutes=*/true, GraphStyle::kClassic);
  ASSERT_TRUE(GraphArithmeticFits(g.input));
  g.Draw();
  ExpectGolden(g, "smooth_curve_50.png");
}

// The picture drawn by default: the true value axis, and lines 20, 21 and 23 not readings, so
// that the data line breaks twice and reading 22 stands alone as a dot.
TEST(PngWriterTest, TrueValueAxisGraphMatchesItsGoldenPicture) {
  testing::GraphFixture g(SmoothCurve(), 2, /*minutes=*/true);
  g.MarkBad({20, 21, 23});
  ASSERT_TRUE(GraphArithmeticFits(g.input));
  g.Draw();
  ExpectGolden(g, "true_axis_gaps_50.png");
}

}  // namespace
}  // namespace plotlog
