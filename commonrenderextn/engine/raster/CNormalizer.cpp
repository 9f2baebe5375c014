/*
 * Turns rows of 3- or 4-byte pixels into rows of 32-bit words. Init looks up the input layout in a
 * table and stores the matching entry, through whose function pointers the later calls convert or
 * compare. The BGRX and XRGB converters let the wide path do a leading part of the row and finish
 * the rest pixel by pixel. A pick describes the same byte selection as its converter, so both must
 * change together or the two paths would give different words. Until Init succeeds, rows are not
 * converted and match nothing.
 */
#include "engine/raster/CNormalizer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/raster/PipelineMode.h"
#include "engine/raster/RasterPaths.h"
#include "engine/raster/RasterWide.h"

namespace {

// The BGRX and XRGB inputs already have the working layout but still need a real converter,
// because their X byte may hold anything and must become 0.
const CNormalizer::_TConversion kConversions[] = {
    {&PixelLayoutBGR, &PixelLayoutBGRX, CNormalizer::ConvertToBGRX, CNormalizer::BGRXPick},
    {&PixelLayoutRGB, &PixelLayoutXRGB, CNormalizer::ConvertToXRGB, CNormalizer::XRGBPick},
    {&PixelLayoutBGRX, &PixelLayoutBGRX, CNormalizer::ConvertToBGRX, CNormalizer::BGRXPick},
    {&PixelLayoutXRGB, &PixelLayoutXRGB, CNormalizer::ConvertToXRGB, CNormalizer::XRGBPick},
    {&PixelLayoutCMYK, &PixelLayoutCMYK, CNormalizer::CopyPixelRow, CNormalizer::CopyPick},
    {&PixelLayoutKCMY, &PixelLayoutKCMY, CNormalizer::CopyPixelRow, CNormalizer::CopyPick},
};

// Method 10 sends seven bits of blue: its working pixels always have bit 0 of B clear.
constexpr DWORD kMethod10Mask = 0xFFFFFE;

// The flags are template arguments, so the loop does not test them for each pixel. Bytes 11 22 33
// give 0x00332211, or 0x00112233 with kSwap; a fourth byte is never read. The loop runs forwards,
// so only 4-byte pixels may be converted in place.
template <DWORD kBytesPerPixel, bool kSwap, bool kMethod10>
void ConvertRowToBGRX(const BYTE* source, DWORD* destination, DWORD width) {
  for (DWORD x = 0; x < width; ++x, source += kBytesPerPixel) {
    DWORD word = kSwap ? (DWORD{source[2]} | DWORD{source[1]} << 8 | DWORD{source[0]} << 16)
                       : (DWORD{source[0]} | DWORD{source[1]} << 8 | DWORD{source[2]} << 16);
    if (kMethod10) word &= kMethod10Mask;
    destination[x] = word;
  }
}

// Picks one of four instantiations once per row from the run-time flags.
template <DWORD kBytesPerPixel>
void ConvertRowToBGRX(const BYTE* source, DWORD* destination, DWORD width, bool swap, bool method10) {
  if (swap) {
    method10 ? ConvertRowToBGRX<kBytesPerPixel, true, true>(source, destination, width)
             : ConvertRowToBGRX<kBytesPerPixel, true, false>(source, destination, width);
  } else {
    method10 ? ConvertRowToBGRX<kBytesPerPixel, false, true>(source, destination, width)
             : ConvertRowToBGRX<kBytesPerPixel, false, false>(source, destination, width);
  }
}

// R, G, B are the input pixel's last three bytes. Last pixel first, so a row may be converted
// in place.
template <DWORD kBytesPerPixel>
void ConvertRowToXRGB(const BYTE* source, DWORD* destination, DWORD width) {
  // The test comes before the decrement, so width 0 does nothing and pixel 0 is still converted.
  // In place, word x starts at byte 4x, while the unread 3-byte pixels end at byte 3x, so no write
  // reaches them.
  for (DWORD x = width; x-- > 0;) {
    // The offset is 0 for 3-byte pixels and 1 for 4-byte ones, which skips the leading X byte.
    const BYTE* pixel = source + size_t{x} * kBytesPerPixel + (kBytesPerPixel - 3);
    destination[x] = DWORD{pixel[0]} << 8 | DWORD{pixel[1]} << 16 | DWORD{pixel[2]} << 24;
  }
}

// The wide converter reads each vector before it writes it and goes from the first pixel on: it
// matches the per-pixel code when the rows do not overlap or when a 4-byte row is converted in
// place. Returns the pixels it converted; the per-pixel code does the rest.
DWORD ConvertWide(const BYTE* source, DWORD* destination, DWORD width, DWORD bytesPerPixel,
                  const CNormalizer::_TPick& pick) {
  if (!rasterpaths::WideInUse()) return 0;
  const auto in = reinterpret_cast<uintptr_t>(source);
  const auto out = reinterpret_cast<uintptr_t>(destination);
  // Rows that only touch count as apart. Three RGB pixels converted over themselves take 9 bytes
  // in and 12 out from one address, so they are neither apart nor inPlace and go to the per-pixel
  // code.
  const bool apart = in + size_t{width} * bytesPerPixel <= out || out + size_t{width} * sizeof(DWORD) <= in;
  const bool inPlace = in == out && bytesPerPixel == sizeof(DWORD);
  if (!apart && !inPlace) return 0;
  return rasterwide::ConvertPixels(source, destination, width, bytesPerPixel, pick.abBytes, pick.dwMask);
}

// Lies outside the byte indexes 0 to 3, so it cannot be taken for a real one.
constexpr BYTE kZeroByte = 0x80;
// Pixels converted at a time when a row is compared with a reference row without the wide path.
constexpr DWORD kMatchChunk = 64;

}  // namespace

// Compares the layouts themselves, not their addresses, so a caller's copy is found too. The
// result points into a static table and stays valid.
const CNormalizer::_TConversion* CNormalizer::FindConversion(const _TPixelLayout& input) {
  for (const _TConversion& conversion : kConversions) {
    if (*conversion.pInput == input) return &conversion;
  }
  return nullptr;
}

// An unknown layout leaves m_pConversion null, even after an earlier success, and that null is
// what the other methods test.
DWORD CNormalizer::Init(const _TPixelLayout& input, DWORD width, const _TNormalizerData& data) {
  m_pConversion = FindConversion(input);
  if (!m_pConversion) return 0;
  m_dwWidth = width;
  m_dwMode = data.dwMode;
  m_dwSwapRB = data.dwSwapRB;
  return 1;
}

void CNormalizer::NormalizeRow(const BYTE* source, DWORD* destination, DWORD reserved) {
  NormalizePixels(source, destination, m_dwWidth);
}

// A count above the width given to Init is cut to that width.
void CNormalizer::NormalizePixels(const BYTE* source, DWORD* destination, DWORD count) {
  if (!m_pConversion) return;
  m_pConversion->pfnConvert(source, destination, std::min(count, m_dwWidth), m_pConversion->pInput->BitsPerPixel() / 8,
                            m_dwMode, m_dwSwapRB);
}

// The wide count only moves the starting point; a difference is reported by the chunk loop alone.
// The count must therefore not go past the first differing pixel. An empty row matches.
bool CNormalizer::RowMatches(const BYTE* source, const DWORD* reference) const {
  if (!m_pConversion) return false;
  const DWORD bytesPerPixel = m_pConversion->pInput->BitsPerPixel() / 8;
  DWORD x = 0;
  if (rasterpaths::WideInUse()) {
    const _TPick pick = m_pConversion->pfnPick(bytesPerPixel, m_dwMode, m_dwSwapRB);
    x = rasterwide::CountMatchingConverted(source, reference, m_dwWidth, bytesPerPixel, pick.abBytes, pick.dwMask);
  }
  DWORD converted[kMatchChunk];
  for (; x < m_dwWidth; x += kMatchChunk) {
    // A width of 150 with x at 0 gives chunks of 64, 64 and 22 pixels.
    const DWORD count = std::min(kMatchChunk, m_dwWidth - x);
    m_pConversion->pfnConvert(source + size_t{x} * bytesPerPixel, converted, count, bytesPerPixel, m_dwMode,
                              m_dwSwapRB);
    if (std::memcmp(converted, reference + x, count * sizeof(DWORD)) != 0) return false;
  }
  return true;
}

DWORD CNormalizer::GetOutputRowBytes() {
  if (!m_pConversion) return 0;
  return m_pConversion->pWorking->BitsPerPixel() * m_dwWidth / 8;
}

// Leaves the caller's layout untouched when there is no conversion.
void CNormalizer::GetOutputFormat(_TPixelLayout* layout) {
  if (m_pConversion && layout) *layout = *m_pConversion->pWorking;
}

DWORD CNormalizer::Release() { return 1; }

// The mask applies after the pick, when blue is the lowest byte whatever the swap. Bytes 11 22 33,
// swapped for method 10, give 0x00112233 and then 0x00112232.
CNormalizer::_TPick CNormalizer::BGRXPick(DWORD, DWORD mode, DWORD swapRB) {
  const bool method10 = pipelinemode::Method(mode) == pipelinemode::kMethod10;
  const DWORD mask = method10 ? kMethod10Mask : 0xFFFFFF;
  return swapRB ? _TPick{{2, 1, 0, kZeroByte}, mask} : _TPick{{0, 1, 2, kZeroByte}, mask};
}

// R, G, B are the last three bytes of the input pixel; the X byte is 0.
CNormalizer::_TPick CNormalizer::XRGBPick(DWORD bytesPerPixel, DWORD, DWORD) {
  const BYTE last = static_cast<BYTE>(bytesPerPixel - 3);
  return {{kZeroByte, last, static_cast<BYTE>(last + 1), static_cast<BYTE>(last + 2)}, 0xFFFFFF00};
}

// Needed for RowMatches only, as CopyPixelRow does not use the wide path.
CNormalizer::_TPick CNormalizer::CopyPick(DWORD, DWORD, DWORD) { return {{0, 1, 2, 3}, 0xFFFFFFFF}; }

void CNormalizer::ConvertToBGRX(const BYTE* source, DWORD* destination, DWORD width, DWORD bytesPerPixel, DWORD mode,
                                DWORD swapRB) {
  const bool method10 = pipelinemode::Method(mode) == pipelinemode::kMethod10;
  const DWORD done = ConvertWide(source, destination, width, bytesPerPixel, BGRXPick(bytesPerPixel, mode, swapRB));
  // Skips the pixels already done; when that is the whole row, the loop below has width 0.
  source += size_t{done} * bytesPerPixel;
  destination += done;
  width -= done;
  if (bytesPerPixel == 3) {
    ConvertRowToBGRX<3>(source, destination, width, swapRB != 0, method10);
  } else {
    ConvertRowToBGRX<4>(source, destination, width, swapRB != 0, method10);
  }
}

// Ignores mode and swapRB, so neither changes an XRGB word.
void CNormalizer::ConvertToXRGB(const BYTE* source, DWORD* destination, DWORD width, DWORD bytesPerPixel, DWORD,
                                DWORD) {
  const DWORD done = ConvertWide(source, destination, width, bytesPerPixel, XRGBPick(bytesPerPixel, 0, 0));
  source += size_t{done} * bytesPerPixel;
  destination += done;
  width -= done;
  if (bytesPerPixel == 3) {
    ConvertRowToXRGB<3>(source, destination, width);
  } else {
    ConvertRowToXRGB<4>(source, destination, width);
  }
}

// Uses memmove because the destination may be the source. Input pixels must be 4 bytes, as in both
// table entries that use it.
void CNormalizer::CopyPixelRow(const BYTE* source, DWORD* destination, DWORD width, DWORD, DWORD, DWORD) {
  // An empty row may come without any buffer.
  if (width > 0) std::memmove(destination, source, size_t{width} * sizeof(DWORD));
}
