// The sixel text is decoded by ImageMagick, which shares nothing with the encoder, and compared
// pixel for pixel with the screen.
#include "plotlog/display/sixel_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/display/image_tools.h"
#include "tests/display/test_pattern.h"

namespace {

using display_test::GrayImage;
using plotlog::PlanarScreen;

void ExpectDecodesTo(const PlanarScreen& screen, plotlog::SixelSize size) {
  if (!display_test::HaveProgram(display_test::kConvert)) GTEST_SKIP() << "ImageMagick (/usr/bin/convert) is not installed";
  std::string sixel;
  plotlog::AppendSixelImage(screen, size, sixel);
  display_test::ScratchFolder folder;
  const std::string path = folder.File("picture.six");
  ASSERT_TRUE(display_test::WriteFile(path, sixel));

  GrayImage decoded;
  std::string error;
  ASSERT_TRUE(display_test::DecodeGray("sixel:" + path, decoded, error)) << error;
  const GrayImage expected = display_test::ExpectedImage(screen, size.width, size.height);
  ASSERT_EQ(decoded.width, expected.width);
  ASSERT_EQ(decoded.height, expected.height);
  int wrong = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      if (decoded.at(x, y) != expected.at(x, y) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{decoded.at(x, y)} << ", expected "
                      << int{expected.at(x, y)};
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels differing at " << size.width << " x " << size.height;
}

// Whole factors and factors between them (three quarters, and the sizes a narrow terminal
// gives).
TEST(SixelEncoderTest, PatternDecodesExactlyAtEachSize) {
  const PlanarScreen screen = display_test::PatternScreen();
  const plotlog::SixelSize sizes[] = {{640, 480}, {320, 240}, {213, 160}, {92, 69}, {480, 360}, {600, 450}, {427, 320}};
  for (const plotlog::SixelSize size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    ExpectDecodesTo(screen, size);
  }
}

TEST(SixelEncoderTest, UniformScreensDecodeExactly) {
  ExpectDecodesTo(display_test::FilledScreen(0), {});
  ExpectDecodesTo(display_test::FilledScreen(15), {});
}

// Shrinking by a factor that is not whole must not drop a one-pixel line that falls between
// two picture pixels: every lit screen pixel lights the picture pixel it belongs to, and no
// picture pixel is lit without one. Lines on every row and column near the edges and in the
// middle, one pixel wide, stay whole lines of the picture.
TEST(SixelEncoderTest, ShrinkingKeepsEveryOnePixelLine) {
  PlanarScreen screen;
  const int rows[] = {0, 1, 2, 3, 239, 240, 241, 477, 478, 479};
  const int columns[] = {0, 1, 2, 3, 319, 320, 321, 637, 638, 639};
  for (int y : rows) {
    for (int x = 0; x < PlanarScreen::kWidth; ++x) display_test::SetPixel(screen, x, y, 15);
  }
  for (int x : columns) {
    for (int y = 0; y < PlanarScreen::kHeight; ++y) display_test::SetPixel(screen, x, y, 15);
  }
  const plotlog::SixelSize sizes[] = {{480, 360}, {600, 450}, {427, 320}, {333, 249}, {100, 75}, {1, 1}};
  for (const plotlog::SixelSize size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    std::vector<std::uint8_t> lit;
    plotlog::ShrinkScreen(screen, size, lit);
    ASSERT_EQ(lit.size(), static_cast<std::size_t>(size.width * size.height));
    const auto at = [&](int x, int y) { return lit[static_cast<std::size_t>(y * size.width + x)] != 0; };
    for (int y : rows) {
      const int row = y * size.height / PlanarScreen::kHeight;
      for (int x = 0; x < size.width; ++x) ASSERT_TRUE(at(x, row)) << "row " << y << " lost at " << x;
    }
    for (int x : columns) {
      const int column = x * size.width / PlanarScreen::kWidth;
      for (int y = 0; y < size.height; ++y) ASSERT_TRUE(at(column, y)) << "column " << x << " lost at " << y;
    }
    // Nothing invented: a picture pixel off every line's place stays black.
    const display_test::GrayImage expected = display_test::ExpectedImage(screen, size.width, size.height);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) ASSERT_EQ(at(x, y), expected.at(x, y) != 0) << x << "," << y;
    }
  }
}

TEST(SixelEncoderTest, TextHasTheAgreedFrameAndRunLengths) {
  std::string sixel;
  plotlog::AppendSixelImage(display_test::FilledScreen(15), {}, sixel);
  EXPECT_TRUE(sixel.starts_with("\x1bP0;1;0q\"1;1;640;480#0;2;0;0;0#1;2;100;100;100"));
  EXPECT_TRUE(sixel.ends_with("\x1b\\"));
  // A white screen is 80 bands of one run: colour 1, 640 full columns.
  std::size_t bands = 0;
  for (std::size_t at = sixel.find("#1!640~"); at != std::string::npos; at = sixel.find("#1!640~", at + 1)) ++bands;
  EXPECT_EQ(bands, 80u);
  EXPECT_EQ(sixel.find("#0!"), std::string::npos) << "black painted on a white screen";
}

// The largest picture of the screen's shape in the room: limited by the width or by the height,
// never larger than the screen, the screen's own size where the room is not known.
TEST(SixelEncoderTest, SizeIsTheLargestThatFits) {
  struct Case {
    int room_width, room_height, width, height;
  };
  const Case cases[] = {
      {0, 0, 640, 480},     {-1, 500, 640, 480},  {640, 480, 640, 480}, {1920, 1080, 640, 480},
      {639, 480, 639, 479}, {640, 479, 638, 478}, {480, 377, 480, 360}, {480, 1000, 480, 360},
      {1000, 300, 400, 300}, {320, 240, 320, 240}, {100, 100, 100, 75},  {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const plotlog::SixelSize size = plotlog::SixelSizeFor(c.room_width, c.room_height);
    EXPECT_EQ(size.width, c.width) << c.room_width << " x " << c.room_height;
    EXPECT_EQ(size.height, c.height) << c.room_width << " x " << c.room_height;
    EXPECT_EQ(size.Shrunk(), c.width < 640) << c.room_width << " x " << c.room_height;
  }
}

// The hint below a shrunk picture fits in one line of the terminal, whatever its width, and
// keeps the way to see the picture whole as long as there is room for it.
TEST(SixelEncoderTest, ShrunkPictureHintFitsItsLine) {
  for (int columns : {200, 100, 80, 60, 40, 10, 1, 0}) {
    const std::string hint = plotlog::ShrunkPictureHint({480, 360}, columns);
    EXPECT_LT(static_cast<int>(hint.size()), std::max(columns, 1)) << columns;
    if (columns >= 60) {
      EXPECT_NE(hint.find("--display window"), std::string::npos) << columns << ": " << hint;
    }
  }
  EXPECT_NE(plotlog::ShrunkPictureHint({480, 360}, 100).find("480 x 360"), std::string::npos);
}

}  // namespace
