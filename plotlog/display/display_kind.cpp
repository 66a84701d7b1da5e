/*
 * Maps display kinds to and from their command-line names through one table, so parsing and naming
 * cannot disagree.
 */
#include "plotlog/display/display_kind.h"

#include <array>
#include <utility>

namespace plotlog {

namespace {

constexpr std::array<std::pair<std::string_view, DisplayKind>, 6> kNames{{
    {"auto", DisplayKind::kAuto},
    {"sixel", DisplayKind::kSixel},
    {"kitty", DisplayKind::kKitty},
    {"window", DisplayKind::kWindow},
    {"text", DisplayKind::kText},
    {"none", DisplayKind::kNone},
}};

}  // namespace

bool ParseDisplayKind(std::string_view name, DisplayKind& kind) {
  for (const auto& [text, value] : kNames) {
    // The match is exact and case-sensitive.
    if (text == name) {
      kind = value;
      return true;
    }
  }
  return false;
}

std::string_view DisplayKindName(DisplayKind kind) {
  for (const auto& [text, value] : kNames) {
    if (value == kind) return text;
  }
  // Only a value outside the six in the table gets here.
  return "auto";
}

}  // namespace plotlog
