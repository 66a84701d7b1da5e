#include "plotlog/png_writer.h"

#include <spng.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

namespace plotlog {

const PaletteColour kScreenPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

constexpr int kPackedRowBytes = PlanarScreen::kWidth / 2;

// A plane's byte (eight pixels, the leftmost in bit 7) spread into the four bytes of packed
// 4-bit pixels, each pixel's nibble holding 0 or 1; kept in memory order.
constexpr std::array<std::uint32_t, 256> kSpreadPlaneByte = [] {
  std::array<std::uint32_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::array<std::uint8_t, 4> pairs{};
    for (unsigned pair = 0; pair < 4; ++pair) {
      const unsigned left = (byte >> (7 - 2 * pair)) & 1u;
      const unsigned right = (byte >> (6 - 2 * pair)) & 1u;
      pairs[pair] = static_cast<std::uint8_t>((left << 4) | right);
    }
    table[byte] = std::bit_cast<std::uint32_t>(pairs);
  }
  return table;
}();

struct SpngContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextFree>;

PngResult SpngFailure(const char* step, int code) {
  PngResult result;
  result.message = std::string("PNG encoding failed (") + step + "): " + spng_strerror(code);
  return result;
}

// The system's reason alone: the caller names the file in its own words.
PngResult FileFailure(int error_number) {
  PngResult result;
  result.error_number = error_number;
  result.message = std::strerror(error_number);
  return result;
}

struct TemporaryFile {
  std::FILE* file = nullptr;
  std::filesystem::path path;
  int error_number = 0;
};

// A new file in the folder of `target`, so that renaming it over the target cannot cross file
// systems: ".NAME.XXXXXX" with a random tail, created only where no file of that name exists.
TemporaryFile CreateTemporaryBeside(const std::filesystem::path& target) {
  static constexpr char kTail[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  TemporaryFile temporary;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "." + target.filename().string() + ".";
    for (int i = 0; i < 6; ++i) name += kTail[random() % (sizeof kTail - 1)];
    temporary.path = target.parent_path() / name;
    errno = 0;
    temporary.file = std::fopen(temporary.path.c_str(), "wbx");
    if (temporary.file != nullptr) return temporary;
    if (errno != EEXIST) break;
  }
  temporary.error_number = errno != 0 ? errno : EIO;
  return temporary;
}

// The whole picture written before the rename makes it the named file: a reader, or a write that
// fails, never meets a part. No fsync: waiting for the disk cost more than all the rest of a run
// (a third to a half of it, 3 to 8 ms on ext4), and a picture is made again by running plotlog
// once more; ext4 and XFS put a file renamed over another on the disk with the rename anyway.
int WriteWhole(std::FILE* file, const std::vector<std::uint8_t>& png) {
  errno = 0;
  if (std::fwrite(png.data(), 1, png.size(), file) != png.size()) return errno != 0 ? errno : EIO;
  if (std::fflush(file) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

PngResult WriteInPlace(const std::filesystem::path& target, const std::vector<std::uint8_t>& png) {
  std::FILE* file = std::fopen(target.c_str(), "wb");
  if (file == nullptr) return FileFailure(errno);
  errno = 0;
  const std::size_t written = std::fwrite(png.data(), 1, png.size(), file);
  const int write_error = written == png.size() ? 0 : (errno != 0 ? errno : EIO);
  errno = 0;
  const int close_error = std::fclose(file) == 0 ? 0 : (errno != 0 ? errno : EIO);
  if (write_error != 0) return FileFailure(write_error);
  if (close_error != 0) return FileFailure(close_error);
  return {};
}

}  // namespace

void PackScreenNibbles(const PlanarScreen& screen, std::vector<std::uint8_t>& packed) {
  packed.resize(static_cast<std::size_t>(kPackedRowBytes) * PlanarScreen::kHeight);
  std::uint8_t* out = packed.data();
  for (int offset = 0; offset < PlanarScreen::kPlaneBytes; ++offset, out += 4) {
    const std::uint8_t p0 = screen.plane(0)[offset];
    const std::uint8_t p1 = screen.plane(1)[offset];
    const std::uint8_t p2 = screen.plane(2)[offset];
    const std::uint8_t p3 = screen.plane(3)[offset];
    // Plane bit k of each pixel lands in bit k of its nibble; the lanes never overlap.
    const std::uint32_t nibbles = kSpreadPlaneByte[p0] | (kSpreadPlaneByte[p1] << 1) |
                                  (kSpreadPlaneByte[p2] << 2) | (kSpreadPlaneByte[p3] << 3);
    std::memcpy(out, &nibbles, sizeof nibbles);
  }
}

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
  if (code == 0) code = spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
  if (code == 0) code = spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 6);
  if (code == 0) {
    code = spng_set_option(ctx, SPNG_IMG_COMPRESSION_STRATEGY, kZlibRunLengthStrategy);
  }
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

PngResult WriteScreenPng(const PlanarScreen& screen, const std::string& path) {
  std::vector<std::uint8_t> png;
  PngResult result = EncodeScreenPng(screen, png);
  if (!result.ok()) return result;

  std::error_code error;
  // A name that is a symbolic link: the picture replaces the file it points to, as writing
  // through the link would, and the link stays.
  std::filesystem::path target = path;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
    if (!error) target = resolved;
  }
  // A name that is not a plain file (a device such as /dev/stdout, a pipe) takes the bytes as
  // they come; putting a file in its place would replace the device itself.
  const std::filesystem::file_status existing = std::filesystem::status(target, error);
  if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing) &&
      !std::filesystem::is_directory(existing)) {
    return WriteInPlace(target, png);
  }
  TemporaryFile temporary = CreateTemporaryBeside(target);
  if (temporary.file == nullptr) return FileFailure(temporary.error_number);
  const int write_error = WriteWhole(temporary.file, png);
  errno = 0;
  const int close_error = std::fclose(temporary.file) == 0 ? 0 : (errno != 0 ? errno : EIO);
  const int failed = write_error != 0 ? write_error : close_error;
  if (failed == 0) {
    std::filesystem::rename(temporary.path, target, error);
    if (!error) return {};
  }
  std::filesystem::remove(temporary.path, error);
  return FileFailure(failed != 0 ? failed : error.value());
}

}  // namespace plotlog
