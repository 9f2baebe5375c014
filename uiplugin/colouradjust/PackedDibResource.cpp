/*
 * Finds a bitmap resource and checks its sizes before publishing pointers into it. The members are
 * set last, so an early return leaves the object empty. Nothing is copied, so the pointers hold
 * only while the module stays loaded.
 */
#include "uiplugin/colouradjust/PackedDibResource.h"

#include <winbase.h>
#include <winuser.h>

PackedDibResource::PackedDibResource(HMODULE module, WORD bitmapId) {
  if (module == nullptr) return;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(bitmapId), RT_BITMAP);
  if (found == nullptr) return;
  HGLOBAL loaded = LoadResource(module, found);
  const auto* bytes = static_cast<const uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
  const size_t size = SizeofResource(module, found);
  if (bytes == nullptr || size < sizeof(BITMAPINFOHEADER)) return;
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
  if (header->biSize != sizeof(BITMAPINFOHEADER) || header->biWidth <= 0 || header->biHeight == 0 ||
      header->biBitCount == 0 || header->biBitCount > 32) {
    return;
  }
  DWORD colours = header->biClrUsed;
  if (colours == 0 && header->biBitCount <= 8) colours = 1u << header->biBitCount;
  // Widened before negation, because the lowest 32-bit height has no positive counterpart.
  const size_t rows = header->biHeight < 0 ? -static_cast<int64_t>(header->biHeight) : header->biHeight;
  const size_t tableBytes = static_cast<size_t>(colours) * sizeof(RGBQUAD);
  // The table must fit before its size is subtracted, or the unsigned difference would wrap.
  // Dividing by rows avoids an overflowing product.
  if (colours > 256 || size - sizeof(BITMAPINFOHEADER) < tableBytes ||
      (size - sizeof(BITMAPINFOHEADER) - tableBytes) / rows < StrideOf(header->biWidth, header->biBitCount)) {
    return;
  }
  m_header = header;
  m_colourCount = colours;
  m_colours = reinterpret_cast<const RGBQUAD*>(bytes + sizeof(BITMAPINFOHEADER));
  m_bits = bytes + sizeof(BITMAPINFOHEADER) + tableBytes;
}
