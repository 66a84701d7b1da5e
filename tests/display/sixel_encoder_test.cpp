// The sixel text is decoded by ImageMagick, which shares nothing with the encoder, and compared
// pixel for pixel with the screen.
#include "plotlog/display/sixel_encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/display/image_tools.h"
#include "tests/display/test_pattern.h"

namespace {

using display_test::GrayImage;
using plotlog::PlanarScreen;

void ExpectDecodesTo(const PlanarScreen& screen, int scale) {
  if (!display_test::HaveProgram(display_test::kConvert)) GTEST_SKIP() << "ImageMagick (/usr/bin/convert) is not installed";
  std::string sixel;
  plotlog::AppendSixelImage(screen, scale, sixel);
  display_test::ScratchFolder folder;
  const std::string path = folder.File("picture.six");
  ASSERT_TRUE(display_test::WriteFile(path, sixel));

  GrayImage decoded;
  std::string error;
  ASSERT_TRUE(display_test::DecodeGray("sixel:" + path, decoded, error)) << error;
  const GrayImage expected = display_test::ExpectedImage(screen, scale);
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
  EXPECT_EQ(wrong, 0) << "pixels differing at scale " << scale;
}

TEST(SixelEncoderTest, PatternDecodesExactlyAtEachScale) {
  const PlanarScreen screen = display_test::PatternScreen();
  for (int scale : {1, 2, 3, 7}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    ExpectDecodesTo(screen, scale);
  }
}

TEST(SixelEncoderTest, UniformScreensDecodeExactly) {
  ExpectDecodesTo(display_test::FilledScreen(0), 1);
  ExpectDecodesTo(display_test::FilledScreen(15), 1);
}

TEST(SixelEncoderTest, TextHasTheAgreedFrameAndRunLengths) {
  std::string sixel;
  plotlog::AppendSixelImage(display_test::FilledScreen(15), 1, sixel);
  EXPECT_TRUE(sixel.starts_with("\x1bP0;1;0q\"1;1;640;480#0;2;0;0;0#1;2;100;100;100"));
  EXPECT_TRUE(sixel.ends_with("\x1b\\"));
  // A white screen is 80 bands of one run: colour 1, 640 full columns.
  std::size_t bands = 0;
  for (std::size_t at = sixel.find("#1!640~"); at != std::string::npos; at = sixel.find("#1!640~", at + 1)) ++bands;
  EXPECT_EQ(bands, 80u);
  EXPECT_EQ(sixel.find("#0!"), std::string::npos) << "black painted on a white screen";
}

TEST(SixelEncoderTest, ScaleIsTheSmallestWholeFactorThatFits) {
  struct Case {
    int width, height, scale;
  };
  const Case cases[] = {
      {0, 0, 1},      {-1, 500, 1},   {640, 480, 1}, {1920, 1080, 1}, {639, 480, 2}, {640, 479, 2},
      {320, 240, 2},  {319, 240, 3},  {100, 100, 7}, {1, 1, 640},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plotlog::SixelScaleFor(c.width, c.height), c.scale) << c.width << " x " << c.height;
  }
}

}  // namespace
