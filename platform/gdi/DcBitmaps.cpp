// Bitmaps of the device contexts: device-dependent ones, DIB sections, and the copies between
// bitmaps and a caller's device-independent pixels.
#include <algorithm>
#include <cstring>
#include <string>

#include "DcBlit.h"
#include "DcCall.h"
#include "DibSurface.h"
#include "EngineXlate.h"
#include "SurfacePixels.h"
#include "standin/GdiDrawing.h"
#include "standin/PngPicture.h"

namespace {

HBITMAP Registered(const std::shared_ptr<GdiBitmap>& bitmap) {
  return reinterpret_cast<HBITMAP>(GdiObject::Register(bitmap));
}

std::vector<PALETTEENTRY> SelectedPalette(HDC hdc) {
  DeviceContext* dc = DeviceContext::Find(hdc);
  return dc != nullptr ? dc->state().palette->entries : std::vector<PALETTEENTRY>();
}

// The rows [start, start + lines) of a DIB of `height` rows (scan line 0 is the bottom row of a
// bottom-up DIB and the top row of a top-down one) as rows of the image from the top.
RECTL RowsFromTop(const DibFormat& dib, LONG start, LONG lines) {
  const LONG top = dib.topDown ? start : dib.height - start - lines;
  return RECTL{0, top, dib.width, top + lines};
}

// The scan lines a copy can reach: [start, start + lines) cut to the DIB; false when none.
bool ScanRange(const DibFormat& dib, UINT start, UINT cLines, LONG* first, LONG* lines) {
  if (start >= static_cast<UINT>(dib.height) || cLines == 0) return false;
  *first = static_cast<LONG>(start);
  *lines = static_cast<LONG>(std::min<UINT>(cLines, static_cast<UINT>(dib.height) - start));
  return true;
}

// A copy from one surface onto another at the same size, through a colour translation.
bool CopyRows(SURFOBJ* to, SURFOBJ* from, XLATEOBJ* xlate, RECTL toRect, POINTL fromAt) {
  return EngBitBlt(to, from, nullptr, nullptr, xlate, &toRect, &fromAt, nullptr, nullptr, nullptr, 0xCCCC) != FALSE;
}

}  // namespace

extern "C" {

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return nullptr;
  if (cx <= 0 || cy <= 0) return RefusedCall<HBITMAP>(nullptr);
  // A memory context makes bitmaps like the one it has selected (monochrome at first); the others
  // make true-colour ones.
  const GdiBitmap* selected = dc->state().bitmap.get();
  if (dc->GetKind() == DeviceContext::Kind::kMemory && selected != nullptr && selected->IsMonochrome()) {
    return Registered(GdiBitmap::Create(cx, cy, 1, true, {}, false));
  }
  const ULONG bpp =
      dc->GetKind() == DeviceContext::Kind::kMemory && selected != nullptr ? selected->BitsPerPixel() : 32;
  const auto bitmap = GdiBitmap::Create(
      cx, cy, bpp, true, bpp <= 8 && selected != nullptr ? selected->Colors() : std::vector<ULONG>(), false);
  return bitmap != nullptr ? Registered(bitmap) : RefusedCall<HBITMAP>(nullptr);
}

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  if (nPlanes != 1) return RefusedCall<HBITMAP>(nullptr);
  const auto bitmap = GdiBitmap::Create(nWidth, nHeight, nBitCount, true, {}, false);
  if (bitmap == nullptr) return RefusedCall<HBITMAP>(nullptr);
  if (lpBits != nullptr) {
    // The caller's rows are padded to 16 bits, the bitmap's to 32.
    const size_t rowBytes = ((static_cast<size_t>(nWidth) * nBitCount + 15) / 16) * 2;
    for (LONG y = 0; y < nHeight; ++y) {
      std::memcpy(bitmap->Bits() + static_cast<size_t>(y) * bitmap->Stride(),
                  static_cast<const BYTE*>(lpBits) + y * rowBytes, rowBytes);
    }
  }
  return Registered(bitmap);
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD) {
  DibFormat dib;
  if (hSection != nullptr || !dib.Read(pbmi, usage, SelectedPalette(hdc))) {
    if (ppvBits != nullptr) *ppvBits = nullptr;
    return RefusedCall<HBITMAP>(nullptr);
  }
  const auto bitmap = GdiBitmap::Create(dib.width, dib.height, dib.bitsPerPixel, dib.topDown, dib.colors, true);
  if (bitmap == nullptr) return RefusedCall<HBITMAP>(nullptr);
  if (ppvBits != nullptr) *ppvBits = bitmap->Bits();
  return Registered(bitmap);
}

int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
                     UINT ColorUse) {
  const auto bitmap = GdiObject::FindAs<GdiBitmap>(hbm, OBJ_BITMAP);
  DibFormat dib;
  if (bitmap == nullptr || lpBits == nullptr || !dib.Read(lpbmi, ColorUse, SelectedPalette(hdc))) return RefusedCall(0);
  LONG first, lines;
  if (!ScanRange(dib, start, cLines, &first, &lines)) return 0;
  // The caller's rows start with scan line `first`, whichever way they run.
  const DibSurface source(dib, lpBits, lines);
  const XlateOwner xlate(EngineXlate::Create(dib.palette, bitmap->Palette()));
  const RECTL rows = RowsFromTop(dib, first, lines);
  const LONG height = std::min(rows.bottom, bitmap->Height()) - std::max<LONG>(rows.top, 0);
  if (height <= 0) return 0;
  RECTL to{0, std::max<LONG>(rows.top, 0), std::min(dib.width, bitmap->Width()), std::max<LONG>(rows.top, 0) + height};
  const POINTL from{0, to.top - rows.top};
  return CopyRows(bitmap->Surface(), source.Get(), xlate.get(), to, from) ? lines : 0;
}

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage) {
  const auto bitmap = GdiObject::FindAs<GdiBitmap>(hbm, OBJ_BITMAP);
  if (bitmap == nullptr || lpbmi == nullptr || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
      DeviceContext::Find(hdc) == nullptr) {
    return RefusedCall(0);
  }
  BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  if (h.biBitCount == 0) {
    // Only the bitmap's own description is asked for.
    DIBSECTION ds;
    bitmap->Describe(&ds);
    h = ds.dsBmih;
    h.biHeight = bitmap->Height();
    return lpvBits == nullptr ? 1 : RefusedCall(0);
  }
  // The colour table of an indexed request: the bitmap's own at its depth, the default one else.
  if (h.biBitCount <= 8) {
    const ULONG entries = 1u << h.biBitCount;
    const std::vector<ULONG> own = bitmap->BitsPerPixel() == h.biBitCount ? bitmap->Colors() : std::vector<ULONG>();
    const EnginePalette standard = EnginePalette::DefaultFor(GdiBitmap::FormatOf(h.biBitCount));
    auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(lpbmi) + h.biSize);
    for (ULONG i = 0; i < entries; ++i) {
      const ULONG color = i < own.size() ? own[i] : standard.ToRgb(i);
      table[i] = RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 0};
    }
    h.biClrUsed = 0;
  }
  h.biCompression = h.biCompression == BI_BITFIELDS && h.biBitCount == 32 ? BI_BITFIELDS : BI_RGB;
  DibFormat dib;
  if (h.biWidth != bitmap->Width() || !dib.Read(lpbmi, usage, SelectedPalette(hdc))) return RefusedCall(0);
  h.biSizeImage = static_cast<DWORD>(dib.ImageSize());
  if (lpvBits == nullptr) return static_cast<int>(bitmap->Height());
  LONG first, lines;
  if (!ScanRange(dib, start, cLines, &first, &lines)) return 0;
  const DibSurface target(dib, lpvBits, lines);
  const XlateOwner xlate(EngineXlate::Create(bitmap->Palette(), dib.palette));
  const RECTL rows = RowsFromTop(dib, first, lines);
  RECTL to{0, 0, dib.width, lines};
  const POINTL from{0, rows.top};
  return CopyRows(target.Get(), bitmap->Surface(), xlate.get(), to, from) ? lines : 0;
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                         int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return 0;
  // Nothing is drawn on a context without a surface (its last error says why).
  if (dc->Target() == nullptr) return 0;
  DibFormat dib;
  if (lpBits == nullptr || !dib.Read(lpbmi, iUsage, dc->state().palette->entries)) {
    return RefusedCall(0);
  }
  const DibSurface source(dib, lpBits, dib.height);
  const XlateOwner xlate(EngineXlate::Create(dib.palette, dc->state().bitmap->Palette()));
  // A bottom-up DIB's source rectangle counts its rows from the bottom.
  const LONG top = dib.topDown ? ySrc : dib.height - ySrc - SrcHeight;
  const BlitSource blit{source.Get(), xlate.get(), RECTL{xSrc, top, xSrc + SrcWidth, top + SrcHeight}};
  if (!BlitOnto(*dc, xDest, yDest, DestWidth, DestHeight, &blit, rop & ~NOMIRRORBITMAP)) return 0;
  return std::abs(SrcHeight);
}

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                             UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return 0;
  // Nothing is drawn on a context without a surface (its last error says why).
  if (dc->Target() == nullptr) return 0;
  DibFormat dib;
  if (lpvBits == nullptr || !dib.Read(lpbmi, ColorUse, dc->state().palette->entries)) {
    return RefusedCall(0);
  }
  LONG first, lines;
  if (!ScanRange(dib, StartScan, cLines, &first, &lines)) return 0;
  const DibSurface source(dib, lpvBits, lines);
  const XlateOwner xlate(EngineXlate::Create(dib.palette, dc->state().bitmap->Palette()));
  // The band's rows within the whole image, then the source rectangle's rows within the band.
  const RECTL band = RowsFromTop(dib, first, lines);
  const LONG top = (dib.topDown ? ySrc : dib.height - ySrc - static_cast<LONG>(h)) - band.top;
  const BlitSource blit{source.Get(), xlate.get(),
                        RECTL{xSrc, top, xSrc + static_cast<LONG>(w), top + static_cast<LONG>(h)}};
  return BlitOnto(*dc, xDest, yDest, static_cast<LONG>(w), static_cast<LONG>(h), &blit, SRCCOPY) ? lines : 0;
}

LONG WINAPI GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits) {
  const auto bitmap = GdiObject::FindAs<GdiBitmap>(hbit, OBJ_BITMAP);
  if (bitmap == nullptr || cb < 0) return RefusedCall(0);
  // Rows from the top, padded to 16 bits.
  const size_t rowBytes = ((static_cast<size_t>(bitmap->Width()) * bitmap->BitsPerPixel() + 15) / 16) * 2;
  const size_t total = rowBytes * bitmap->Height();
  if (lpvBits == nullptr) return static_cast<LONG>(total);
  const size_t wanted = std::min(total, static_cast<size_t>(cb));
  const SurfacePixels pixels(bitmap->Surface());
  for (size_t done = 0, y = 0; done < wanted; done += rowBytes, ++y) {
    std::memcpy(static_cast<BYTE*>(lpvBits) + done, pixels.Row(static_cast<LONG>(y)),
                std::min(rowBytes, wanted - done));
  }
  return static_cast<LONG>(wanted);
}

}  // extern "C"

namespace standin {

BOOL WriteBitmapPng(HBITMAP bitmap, const char* path) {
  const auto source = GdiObject::FindAs<GdiBitmap>(bitmap, OBJ_BITMAP);
  if (source == nullptr || path == nullptr) return RefusedCall();
  PngPicture picture(source->Width(), source->Height());
  const SurfacePixels pixels(source->Surface());
  for (LONG y = 0; y < source->Height(); ++y) {
    for (LONG x = 0; x < source->Width(); ++x) {
      const COLORREF color = source->ColorOf(pixels.Get(x, y));
      picture.SetPixel(x, y, (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
    }
  }
  std::string error;
  if (!picture.Write(path, error)) {
    SetLastError(ERROR_CANTWRITE);
    return FALSE;
  }
  return TRUE;
}

}  // namespace standin
