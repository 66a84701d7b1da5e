// The PNG pictures as plotlog writes them on Windows, read back by the Windows Imaging Component.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "plotlog/planar_drawing.h"
#include "plotlog/png_writer.h"
#include "wic_session.h"
#include "test_folder.h"

namespace plotlog {
namespace {

using Microsoft::WRL::ComPtr;

// Holds the frame's size, pixel format and palette size as the PNG declares them. The pixels are
// kept apart, converted to 32-bit BGRA, so the format and the pixel values can be checked
// separately.
struct DecodedPng {
  UINT width = 0;
  UINT height = 0;
  WICPixelFormatGUID format{};
  UINT palette_colours = 0;
  std::vector<std::uint8_t> bgra;  // 4 bytes a pixel
};

// Each step runs only if every earlier one succeeded, so the first failing HRESULT is the one
// reported once at the end. When a step fails, bgra may stay empty, and ExpectPixelsMatch's size
// check then stops the test.
DecodedPng Decode(std::vector<std::uint8_t> png) {
  DecodedPng decoded;
  // The session is declared before the COM pointers, so they are released first and only then does
  // its destructor end COM on the thread.
  const WicSession session;
  IWICImagingFactory* factory = session.factory();
  EXPECT_NE(factory, nullptr) << WicFailure("imaging component", session.failure());
  if (factory == nullptr) return decoded;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICPalette> palette;
  ComPtr<IWICFormatConverter> converter;
  HRESULT result = factory->CreateStream(&stream);
  if (SUCCEEDED(result)) result = stream->InitializeFromMemory(png.data(), static_cast<DWORD>(png.size()));
  if (SUCCEEDED(result)) {
    result = factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
  }
  if (SUCCEEDED(result)) result = decoder->GetFrame(0, &frame);
  if (SUCCEEDED(result)) result = frame->GetSize(&decoded.width, &decoded.height);
  if (SUCCEEDED(result)) result = frame->GetPixelFormat(&decoded.format);
  // The palette is read so that palette_colours can be checked against the 16 screen colours.
  if (SUCCEEDED(result)) result = factory->CreatePalette(&palette);
  if (SUCCEEDED(result)) result = frame->CopyPalette(palette.Get());
  if (SUCCEEDED(result)) result = palette->GetColorCount(&decoded.palette_colours);
  if (SUCCEEDED(result)) result = factory->CreateFormatConverter(&converter);
  if (SUCCEEDED(result)) {
    result = converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom);
  }
  if (SUCCEEDED(result)) {
    // The stride is width * 4: for 640 by 480 that is 2560 bytes a row and 1,228,800 bytes in all.
    decoded.bgra.resize(std::size_t{decoded.width} * decoded.height * 4);
    result = converter->CopyPixels(nullptr, decoded.width * 4, static_cast<UINT>(decoded.bgra.size()),
                                   decoded.bgra.data());
  }
  EXPECT_TRUE(SUCCEEDED(result)) << WicFailure("decoding", result);
  return decoded;
}

// Every decoded pixel has the palette colour of the screen's pixel.
void ExpectPixelsMatch(const DecodedPng& decoded, const PlanarScreen& screen) {
  ASSERT_EQ(decoded.bgra.size(), 640u * 480u * 4u);
  for (int y = 0; y < PlanarScreen::kHeight; ++y) {
    for (int x = 0; x < PlanarScreen::kWidth; ++x) {
      const PaletteColour& want = kScreenPalette[screen.ColourAt(x, y)];
      // Pixel (x, y) begins at (y * 640 + x) * 4. The bytes are in BGRA order, so red is at index
      // 2, and alpha must be 0xFF, fully opaque.
      const std::uint8_t* got = &decoded.bgra[(static_cast<std::size_t>(y) * 640 + x) * 4];
      ASSERT_TRUE(got[2] == want.red && got[1] == want.green && got[0] == want.blue && got[3] == 0xFF)
          << "pixel " << x << "," << y << " has colour " << int{screen.ColourAt(x, y)};
    }
  }
}

// Every colour at odd and even x (swapped nibbles show), the graph's lines, and rows of noise in
// all four planes (a plane mixed up with another shows).
PlanarScreen TestScreen() {
  PlanarScreen screen;
  for (int colour = 0; colour < 16; ++colour) {
    // The 16 colours sit at x 100 to 115 on row 7, so they alternate between even and odd x.
    PlotPixel(screen, static_cast<std::int16_t>(100 + colour), 7, static_cast<std::uint8_t>(colour));
  }
  DrawLine(screen, 0, 0, 639, 479, kGraphColour);
  DrawLine(screen, 0, 479, 639, 0, kGraphColour);
  // The fixed seed gives the same noise on every run, so a failure can be repeated. Offsets 200*80
  // up to 240*80 fill rows 200 to 239 of each plane, taking a plane row as 80 bytes (640 pixels at
  // one bit each).
  std::minstd_rand noise(17);
  for (int p = 0; p < PlanarScreen::kPlaneCount; ++p) {
    for (int offset = 200 * 80; offset < 240 * 80; ++offset) {
      screen.plane(p)[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(noise());
    }
  }
  return screen;
}

TEST(WicPngTest, DecodesToTheScreenPixelForPixelAsFourBitIndexedColour) {
  const PlanarScreen screen = TestScreen();
  std::vector<std::uint8_t> png;
  const PngResult result = EncodeScreenPng(screen, png);
  ASSERT_TRUE(result.ok()) << result.message;
  const DecodedPng decoded = Decode(png);
  EXPECT_EQ(decoded.width, 640u);
  EXPECT_EQ(decoded.height, 480u);
  // The file must declare 4-bit indexed pixels with exactly 16 palette entries, not just decode to
  // the right colours.
  EXPECT_TRUE(IsEqualGUID(decoded.format, GUID_WICPixelFormat4bppIndexed));
  EXPECT_EQ(decoded.palette_colours, 16u);
  ExpectPixelsMatch(decoded, screen);
}

class WicPngFileTest : public testing::Test {
 protected:
  std::vector<std::uint8_t> Contents(const std::filesystem::path& path) const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // folder_owner_ must stay declared before folder_ so that the path it binds to already exists.
  windows_test::TestFolder folder_owner_{"png"};
  const std::filesystem::path& folder_ = folder_owner_.path();
};

// The earlier text file is replaced. The folder must then hold only graph.png, so any temporary
// file written next to the picture must be gone once the call returns.
TEST_F(WicPngFileTest, ReplacesAnEarlierPictureLeavingNothingBeside) {
  const std::filesystem::path picture = folder_ / "graph.png";
  std::ofstream(picture) << "an earlier picture";
  const PlanarScreen screen = TestScreen();
  const PngResult result = WriteScreenPng(screen, picture.string());
  ASSERT_TRUE(result.ok()) << result.message;
  ExpectPixelsMatch(Decode(Contents(picture)), screen);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 1) << "the picture's temporary file was left beside it";
}

// error_number holds the Windows error itself, not a DOS code. The writer must not create the
// missing folder.
TEST_F(WicPngFileTest, AFolderThatIsNotThereGivesTheSystemsReason) {
  const PngResult result = WriteScreenPng(PlanarScreen{}, (folder_ / "missing" / "graph.png").string());
  EXPECT_EQ(result.error_number, ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(result.message.empty());
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

}  // namespace
}  // namespace plotlog
