// The graph sent with the graphics protocol that kitty introduced (also spoken by WezTerm,
// Ghostty, Konsole and others): a PNG file, base64-encoded, in escape sequences of at most
// 4096 payload bytes each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace plotlog {

inline constexpr std::size_t kKittyChunkSize = 4096;

// Appends the escape sequences that transmit the PNG and show it at the cursor. The terminal is
// asked not to answer (an answer would arrive as if typed) and not to move the cursor (a tall
// picture would otherwise scroll the screen). Nothing is appended for an empty PNG.
void AppendKittyImage(std::span<const std::uint8_t> png, std::string& out);

// Removes every picture the terminal holds for this screen, again without an answer.
inline constexpr char kKittyDeleteImages[] = "\x1b_Ga=d,d=A,q=2\x1b\\";

}  // namespace plotlog
