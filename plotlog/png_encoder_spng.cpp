#include "plotlog/png_writer.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace plotlog {

namespace {

struct SpngContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextFree>;

PngResult SpngFailure(const char* step, int code) {
  PngResult result;
  result.message = std::string("PNG encoding failed (") + step + "): " + spng_strerror(code);
  return result;
}

}  // namespace

PngResult EncodeScreenPng(const PlanarScreen& screen, std::vector<std::uint8_t>& png) {
  png.clear();
  SpngContext context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return SpngFailure("context", SPNG_EMEM);
  spng_ctx* ctx = context.get();

  int code = spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  // Fixed settings keep the bytes the same from run to run. The picture is a few thin lines on
  // black: unfiltered rows and run-length matching (zlib's Z_RLE strategy) pack it smaller and
  // several times faster than the general-purpose defaults.
  constexpr int kZlibRunLengthStrategy = 3;
  // Run-length matching only looks one byte back, so zlib's 32 KB window and its large tables
  // are room the picture never uses, and a fresh process pays for every page of them it
  // touches (a quarter of a megabyte, some 60 page faults). An 8 KB window and small tables
  // leave the matches as they were; the shorter blocks they make even code the graph a little
  // smaller (4946 bytes instead of 5035 for 600 readings).
  constexpr int kZlibWindowBits = 13;
  constexpr int kZlibMemoryLevel = 5;
  if (code == 0) code = spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
  if (code == 0) code = spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 6);
  if (code == 0) {
    code = spng_set_option(ctx, SPNG_IMG_COMPRESSION_STRATEGY, kZlibRunLengthStrategy);
  }
  if (code == 0) code = spng_set_option(ctx, SPNG_IMG_WINDOW_BITS, kZlibWindowBits);
  if (code == 0) code = spng_set_option(ctx, SPNG_IMG_MEM_LEVEL, kZlibMemoryLevel);
  if (code != 0) return SpngFailure("options", code);

  spng_ihdr ihdr{};
  ihdr.width = PlanarScreen::kWidth;
  ihdr.height = PlanarScreen::kHeight;
  ihdr.bit_depth = 4;
  ihdr.color_type = SPNG_COLOR_TYPE_INDEXED;
  code = spng_set_ihdr(ctx, &ihdr);
  if (code != 0) return SpngFailure("header", code);

  spng_plte plte{};
  plte.n_entries = 16;
  for (int i = 0; i < 16; ++i) {
    plte.entries[i].red = kScreenPalette[i].red;
    plte.entries[i].green = kScreenPalette[i].green;
    plte.entries[i].blue = kScreenPalette[i].blue;
  }
  code = spng_set_plte(ctx, &plte);
  if (code != 0) return SpngFailure("palette", code);

  std::vector<std::uint8_t> packed;
  PackScreenNibbles(screen, packed);
  code = spng_encode_image(ctx, packed.data(), packed.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (code != 0) return SpngFailure("image", code);

  std::size_t length = 0;
  int error = 0;
  void* buffer = spng_get_png_buffer(ctx, &length, &error);
  if (buffer == nullptr) return SpngFailure("buffer", error != 0 ? error : SPNG_EMEM);
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  png.assign(bytes, bytes + length);
  std::free(buffer);
  return {};
}

}  // namespace plotlog
