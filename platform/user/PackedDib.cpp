/*
 * Checks a packed bitmap or icon image against the number of bytes it comes in and splits it into
 * header, colour table, rows and mask. ReadPackedDib works out the size of each part from the
 * header and accepts the picture only if their sum fits. Header and table are copied into the
 * PackedDib, while the row and mask pointers lead into the caller's bytes, which must therefore
 * outlive it.
 */
#include "PackedDib.h"

#include <cstring>

namespace user {

namespace {

constexpr LONG kLargestSide = 32768;

bool SupportedDepth(WORD bitsPerPixel) {
  return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 ||
         bitsPerPixel == 32;
}

// Up to 8 bits a pixel a used count of 0, or one too large, means the full table: at 8 bits, 16
// gives 16 entries, while 0 and 300 give 256. The three bit-field masks are as large as three
// entries.
size_t TableEntries(const BITMAPINFOHEADER& header) {
  if (header.biBitCount <= 8) {
    const size_t full = size_t{1} << header.biBitCount;
    return header.biClrUsed != 0 && header.biClrUsed < full ? header.biClrUsed : full;
  }
  return header.biCompression == BI_BITFIELDS ? 3 : 0;
}

}  // namespace

RGBQUAD* PackedDib::Colours() { return reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER)); }

size_t PackedDib::ColourCount() const {
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
  // Counted from the bytes copied, not from the header; bit-field masks are not colours and give
  // 0.
  return header->biBitCount <= 8 ? (info.size() - sizeof(BITMAPINFOHEADER)) / sizeof(RGBQUAD) : 0;
}

// Rounds up to whole 32-bit units: 10 pixels at 24 bits are 240 bits, 8 units, 32 bytes. The width
// must not be negative.
size_t DibStride(LONG width, WORD bitsPerPixel) { return ((static_cast<size_t>(width) * bitsPerPixel + 31) / 32) * 4; }

bool ReadPackedDib(const BYTE* data, size_t size, bool withMask, PackedDib& dib) {
  if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, data, sizeof(header));
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size || !SupportedDepth(header.biBitCount)) {
    return false;
  }
  if (header.biCompression != BI_RGB && !(header.biCompression == BI_BITFIELDS && header.biBitCount >= 16)) {
    return false;
  }
  // Top-down pictures (negative height) are not resources' form.
  LONG height = header.biHeight;
  if (withMask) {
    if (height % 2 != 0) return false;
    height /= 2;
  }
  if (header.biWidth <= 0 || header.biWidth > kLargestSide || height <= 0 || height > kLargestSide) return false;
  const size_t tableBytes = TableEntries(header) * sizeof(RGBQUAD);
  const size_t rowsBytes = DibStride(header.biWidth, header.biBitCount) * static_cast<size_t>(height);
  const size_t maskBytes = withMask ? DibStride(header.biWidth, 1) * static_cast<size_t>(height) : 0;
  // A 32 by 32 icon at 4 bits needs 40 + 64 + 512 + 128 = 744 bytes.
  const size_t needed = header.biSize + tableBytes + rowsBytes + maskBytes;
  if (needed > size) return false;
  // The first change to dib comes after the last check, so a rejected picture leaves it as it was.
  dib.info.assign(sizeof(BITMAPINFOHEADER) + tableBytes, 0);
  // A longer header is cut to the basic one, so the copied table directly follows it, where
  // Colours looks.
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biHeight = height;
  header.biSizeImage = 0;
  std::memcpy(dib.info.data(), &header, sizeof(header));
  // The table follows the header at its original length, which the copy no longer holds.
  const BYTE* table = data + reinterpret_cast<const BITMAPINFOHEADER*>(data)->biSize;
  if (tableBytes != 0) std::memcpy(dib.info.data() + sizeof(BITMAPINFOHEADER), table, tableBytes);
  dib.bits = table + tableBytes;
  dib.maskBits = withMask ? dib.bits + rowsBytes : nullptr;
  dib.width = header.biWidth;
  dib.height = height;
  return true;
}

}  // namespace user
