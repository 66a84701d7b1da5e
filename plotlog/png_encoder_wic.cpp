/*
 * Encodes the screen as a PNG with the Windows Imaging Component. A WicSession supplies the
 * factory, and a stream writes into a memory buffer sized for the largest possible picture. A PNG
 * encoder then gets one frame forced to 4-bit indexed pixels with kScreenPalette's sixteen
 * colours, and the rows packed by PackScreenNibbles are written to it. After both commits, the
 * buffer is cut to the stream's position and handed back. A failing step returns a PngResult
 * naming that step, with `png` left empty.
 */
#include "plotlog/png_writer.h"

#include <utility>

#include "plotlog/wic_session_windows.h"

namespace plotlog {

namespace {

using Microsoft::WRL::ComPtr;

// Two pixels a byte: 640 pixels make 320 bytes a row, and 480 rows make 153600 bytes. kLargestPng
// is then 2 × 153600 + 4096 = 311296.
constexpr UINT kPackedRowBytes = PlanarScreen::kWidth / 2;
constexpr std::size_t kPackedBytes = std::size_t{kPackedRowBytes} * PlanarScreen::kHeight;
// More than any PNG of the screen can take: the packed pixels stored uncompressed, a filter byte a
// row, and the chunks and the compressor's block headers.
constexpr std::size_t kLargestPng = 2 * kPackedBytes + 4096;

// The step's name and WicFailure's account of the HRESULT, in one line.
PngResult EncodingFailure(const char* step, HRESULT result) {
  PngResult failed;
  failed.message = "PNG encoding failed (" + WicFailure(step, result) + ")";
  return failed;
}

}  // namespace

PngResult EncodeScreenPng(const PlanarScreen& screen, std::vector<std::uint8_t>& png) {
  png.clear();
  const WicSession session;
  IWICImagingFactory* factory = session.factory();
  if (factory == nullptr) return EncodingFailure("imaging component", session.failure());

  // The stream writes into memory sized for the largest picture, cut back to the picture after.
  std::vector<std::uint8_t> bytes(kLargestPng);
  ComPtr<IWICStream> stream;
  HRESULT result = factory->CreateStream(&stream);
  if (SUCCEEDED(result)) result = stream->InitializeFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()));
  if (FAILED(result)) return EncodingFailure("stream", result);

  ComPtr<IWICBitmapEncoder> encoder;
  result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder);
  if (SUCCEEDED(result)) result = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
  if (FAILED(result)) return EncodingFailure("encoder", result);

  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  // The property bag is passed back unchanged, so the frame uses the encoder's default options.
  result = encoder->CreateNewFrame(&frame, &options);
  if (SUCCEEDED(result)) result = frame->Initialize(options.Get());
  if (SUCCEEDED(result)) result = frame->SetSize(PlanarScreen::kWidth, PlanarScreen::kHeight);
  if (FAILED(result)) return EncodingFailure("frame", result);
  // The encoder may offer another format than the one asked for: only 4-bit indexed will do.
  WICPixelFormatGUID format = GUID_WICPixelFormat4bppIndexed;
  result = frame->SetPixelFormat(&format);
  if (SUCCEEDED(result) && !IsEqualGUID(format, GUID_WICPixelFormat4bppIndexed)) result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  if (FAILED(result)) return EncodingFailure("pixel format", result);

  WICColor colours[16];
  for (int i = 0; i < 16; ++i) {
    // WICColor is alpha, red, green, blue from the high byte down, fully opaque here: colour 4,
    // {0xAA, 0, 0}, becomes 0xFFAA0000.
    colours[i] = 0xFF000000u | (static_cast<WICColor>(kScreenPalette[i].red) << 16) |
                 (static_cast<WICColor>(kScreenPalette[i].green) << 8) | kScreenPalette[i].blue;
  }
  ComPtr<IWICPalette> palette;
  result = factory->CreatePalette(&palette);
  if (SUCCEEDED(result)) result = palette->InitializeCustom(colours, 16);
  if (SUCCEEDED(result)) result = frame->SetPalette(palette.Get());
  if (FAILED(result)) return EncodingFailure("palette", result);

  std::vector<std::uint8_t> packed;
  PackScreenNibbles(screen, packed);
  // 480 rows of 320 bytes each, from a buffer of 153600 bytes.
  result = frame->WritePixels(PlanarScreen::kHeight, kPackedRowBytes, static_cast<UINT>(packed.size()), packed.data());
  // The frame is committed before the encoder; the PNG is complete in the buffer only after both.
  if (SUCCEEDED(result)) result = frame->Commit();
  if (SUCCEEDED(result)) result = encoder->Commit();
  if (FAILED(result)) return EncodingFailure("image", result);

  ULARGE_INTEGER end{};
  // A seek of zero from the current position reports how many bytes have been written, since the
  // stream started at the buffer's first byte.
  result = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &end);
  if (FAILED(result)) return EncodingFailure("length", result);
  bytes.resize(static_cast<std::size_t>(end.QuadPart));
  // Moved rather than copied: the trimmed buffer itself becomes the result.
  png = std::move(bytes);
  return {};
}

}  // namespace plotlog
