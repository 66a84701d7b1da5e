// The 640 x 480 sixteen-colour screen, held in memory as four bit planes: 80 bytes a row, bit 7
// the leftmost pixel of its byte. Bit p of a pixel's colour lives in plane p.
#pragma once

#include <array>
#include <cstdint>

namespace plotlog {

class PlanarScreen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kBytesPerRow = kWidth / 8;
  static constexpr int kPlaneCount = 4;
  static constexpr int kPlaneBytes = kBytesPerRow * kHeight;

  using Plane = std::array<std::uint8_t, kPlaneBytes>;

  void Clear() {
    for (Plane& plane : planes_) plane.fill(0);
  }

  // The 4-bit colour of a pixel; (x, y) must lie on the screen.
  std::uint8_t ColourAt(int x, int y) const {
    const int offset = y * kBytesPerRow + (x >> 3);
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
    std::uint8_t colour = 0;
    for (int p = 0; p < kPlaneCount; ++p) {
      if (planes_[p][offset] & mask) colour = static_cast<std::uint8_t>(colour | (1u << p));
    }
    return colour;
  }

  const Plane& plane(int p) const { return planes_[p]; }
  Plane& plane(int p) { return planes_[p]; }

 private:
  std::array<Plane, kPlaneCount> planes_{};
};

}  // namespace plotlog
