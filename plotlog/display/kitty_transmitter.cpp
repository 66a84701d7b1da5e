#include "plotlog/display/kitty_transmitter.h"

#include <algorithm>
#include <string_view>

#include "plotlog/display/base64.h"

namespace plotlog {

void AppendKittyImage(std::span<const std::uint8_t> png, std::string& out) {
  if (png.empty()) return;
  std::string encoded;
  AppendBase64(png, encoded);
  const std::string_view payload(encoded);
  for (std::size_t start = 0; start < payload.size(); start += kKittyChunkSize) {
    const std::size_t size = std::min(kKittyChunkSize, payload.size() - start);
    const bool last = start + size == payload.size();
    // Only the first chunk carries the image's keys; the rest say whether more follows.
    out += start == 0 ? "\x1b_Ga=T,f=100,q=2,C=1," : "\x1b_G";
    out += last ? "m=0;" : "m=1;";
    out += payload.substr(start, size);
    out += "\x1b\\";
  }
}

}  // namespace plotlog
