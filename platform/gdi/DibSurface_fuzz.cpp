// Fuzzing a device-independent bitmap a caller hands over (a resource's bitmap, a picture's
// pixels): whatever its header says, StretchDIBits either refuses it or draws it onto a small
// canvas, and SetDIBits reads no byte past the pixels the header's size asks for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wingdi_dc.h"

namespace {

struct Canvas {
  Canvas() {
    dc = CreateCompatibleDC(nullptr);
    HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    bitmap = CreateCompatibleBitmap(screen, 16, 16);
    DeleteDC(screen);
    previous = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
};

// The bytes a header's pixels take, or 0 when they are no image the calls take.
size_t ImageBytes(const BITMAPINFOHEADER& h) {
  if (h.biWidth <= 0 || h.biWidth > 4096 || h.biHeight == 0 || h.biHeight < -4096 || h.biHeight > 4096) return 0;
  const size_t rows = static_cast<size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  return ((static_cast<size_t>(h.biBitCount) * h.biWidth + 31) / 32) * 4 * rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The header with room for a full colour table, then the pixels.
  constexpr size_t kInfoBytes = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
  if (size < sizeof(BITMAPINFOHEADER)) return 0;
  std::vector<std::uint8_t> info(kInfoBytes, 0);
  std::memcpy(info.data(), data, std::min(size, kInfoBytes));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  const size_t image = ImageBytes(*header);
  if (image == 0 || image > (1u << 22)) return 0;
  std::vector<std::uint8_t> pixels(image, 0);
  if (size > kInfoBytes) std::memcpy(pixels.data(), data + kInfoBytes, std::min(size - kInfoBytes, image));
  static Canvas canvas;
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
  const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  StretchDIBits(canvas.dc, 0, 0, 16, 16, 0, 0, header->biWidth, height, pixels.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
  SetDIBits(canvas.dc, canvas.bitmap, 0, static_cast<UINT>(height), pixels.data(), bmi, DIB_RGB_COLORS);
  return 0;
}
