/*
 * Checks that the name of each DisplayKind parses back to that kind. Empty, differently cased,
 * padded or partial names are refused, and the output is left as it was.
 */
#include "plotlog/display/display_kind.h"

#include <gtest/gtest.h>

namespace {

using plotlog::DisplayKind;

TEST(DisplayKindTest, NamesRoundTripAndOthersAreRefused) {
  for (DisplayKind kind : {DisplayKind::kAuto, DisplayKind::kSixel, DisplayKind::kKitty, DisplayKind::kWindow,
                           DisplayKind::kText, DisplayKind::kNone}) {
    DisplayKind parsed = DisplayKind::kAuto;
    EXPECT_TRUE(plotlog::ParseDisplayKind(plotlog::DisplayKindName(kind), parsed));
    EXPECT_EQ(parsed, kind);
  }
  for (const char* wrong : {"", "Sixel", "x11", "auto ", "tex"}) {
    DisplayKind kind = DisplayKind::kText;
    EXPECT_FALSE(plotlog::ParseDisplayKind(wrong, kind)) << wrong;
    EXPECT_EQ(kind, DisplayKind::kText);
  }
}

}  // namespace
