// A packed device-independent bitmap as a module's resources hold it (RT_BITMAP, and the image of
// an RT_ICON with its AND mask below), checked against the bytes it comes in.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <vector>

namespace user {

struct PackedDib {
  // The header and colour table (or bit-field masks), copied so that a caller may change them.
  std::vector<BYTE> info;
  const BYTE* bits = nullptr;  // the rows, bottom-up, each padded to 32 bits
  LONG width = 0;
  LONG height = 0;                 // of the picture (an icon's header gives twice this)
  const BYTE* maskBits = nullptr;  // an icon's AND mask: 1 bit a pixel, rows padded to 32 bits

  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
  // The colour table's entries (none above 8 bits a pixel).
  RGBQUAD* Colours();
  size_t ColourCount() const;
};

// Bytes of one row of `width` pixels at `bitsPerPixel`, padded to 32 bits.
size_t DibStride(LONG width, WORD bitsPerPixel);
// Reads a bitmap resource (withMask false) or an icon image (withMask true: the header's height
// covers the picture and its mask). False for bytes that are no such picture or too few for it.
bool ReadPackedDib(const BYTE* data, size_t size, bool withMask, PackedDib& dib);

}  // namespace user
