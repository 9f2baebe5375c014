#include "commonrenderextn/bitmap/PixelConverter.h"

#include <winddi.h>

#include <cstring>

#include "commonrenderextn/device/DriverRasterFormat.h"
#include "engine/color/CColorMatcher.h"
#include "engine/color/ColorValues.h"
#include "engine/color/ColorMapTransform.h"
#include "engine/raster/RasterWide.h"

namespace {

DWORD GrayIndex(DWORD c) { return (((c >> 8) & 0xFF) * 62 + ((c >> 16) & 0xFF) * 13 + (c & 0xFF) * 25 + 50) / 100; }

// A 16-bit pixel without translation: 5-5-5, red in the high bits.
DWORD From555(DWORD p) {
  const DWORD r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
  return ((r << 3) | (r >> 2)) | ((g << 3) | (g >> 2)) << 8 | ((b << 3) | (b >> 2)) << 16;
}

// A 32-bit pixel without translation: blue, green, red in memory.
DWORD FromBGRX(DWORD p) { return (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16; }

// The colour matching of one value through the map (none: the value as it is).
inline DWORD MatchWith(_TColorMap* map, BOOL gray, DWORD value) {
  DWORD c = value & kWhite;
  if (!map) return c;
  if (map->wTableCount == 4) {
    if (gray) return DWORD{map->abCurves[0][GrayIndex(c)]} << 24;
    ColorMapTransformCMYK(map, &c);
    return c;
  }
  if (c == 0 || c == kWhite) return c;
  if (gray) return map->abCurves[0][GrayIndex(c)] * 0x010101u;
  ColorMapTransformRGB(map, &c);
  return c;
}

}  // namespace

LONG _TPixelConverter::OutputBitsPerPixel() const {
  return _TDriverRasterFormat::IsValid(bOutput) ? _TDriverRasterFormat::GetRasterBitsPixel(bOutput) : 0;
}

DWORD _TPixelConverter::ReadPixel(BYTE* const* planes, LONG x) const {
  const BYTE* p = planes[0];
  const auto indexed = [this](DWORD index) { return index < cPalette && pPalette ? pPalette[index] : 0u; };
  switch (bInput) {
    case _TDriverRasterFormat::k1Bpp:
      return indexed((p[x >> 3] >> (7 - (x & 7))) & 1);
    case _TDriverRasterFormat::k4Bpp:
      return indexed((x & 1) ? p[x >> 1] & 0x0F : p[x >> 1] >> 4);
    case _TDriverRasterFormat::k8Bpp:
      return indexed(p[x]);
    case _TDriverRasterFormat::k16Bpp: {
      const DWORD v = p[2 * x] | DWORD{p[2 * x + 1]} << 8;
      return pxlo ? XLATEOBJ_iXlate(pxlo, v) : From555(v);
    }
    case _TDriverRasterFormat::k32Bpp: {
      const BYTE* q = p + 4 * x;
      const DWORD v = q[0] | DWORD{q[1]} << 8 | DWORD{q[2]} << 16 | DWORD{q[3]} << 24;
      return pxlo ? XLATEOBJ_iXlate(pxlo, v) : FromBGRX(v);
    }
    case _TDriverRasterFormat::k24Bpp: {
      const BYTE* q = p + 3 * x;
      return DWORD{q[0]} << 16 | DWORD{q[1]} << 8 | q[2];
    }
    case _TDriverRasterFormat::k24BppRGB: {
      const BYTE* q = p + 3 * x;
      return DWORD{q[2]} << 16 | DWORD{q[1]} << 8 | q[0];
    }
    case _TDriverRasterFormat::k8BppGray:
      return p[x] * 0x010101u;
    case _TDriverRasterFormat::k1Bpp3Planes: {
      const auto bit = [x](const BYTE* plane) { return (plane[x >> 3] >> (7 - (x & 7))) & 1; };
      return (bit(planes[0]) ? 0x0000FFu : 0) | (bit(planes[1]) ? 0x00FF00u : 0) | (bit(planes[2]) ? 0xFF0000u : 0);
    }
    default:
      return kWhite;
  }
}

DWORD _TPixelConverter::Match(DWORD value) const {
  return pColorMatcher ? MatchWith(pColorMatcher->GetColorMap(), pColorMatcher->IsGray(), value) : value & kWhite;
}

namespace {

// Writes one value in the output format; false for a format that writes nothing.
template <BYTE kOutput>
inline void WritePixel(BYTE*& out, DWORD v) {
  if constexpr (kOutput == _TDriverRasterFormat::k24BppRGB) {
    out[0] = static_cast<BYTE>(v);
    out[1] = static_cast<BYTE>(v >> 8);
    out[2] = static_cast<BYTE>(v >> 16);
    out += 3;
  } else if constexpr (kOutput == _TDriverRasterFormat::k24Bpp) {
    out[0] = static_cast<BYTE>(v >> 16);
    out[1] = static_cast<BYTE>(v >> 8);
    out[2] = static_cast<BYTE>(v);
    out += 3;
  } else if constexpr (kOutput == _TDriverRasterFormat::k32Bpp) {
    out[0] = static_cast<BYTE>(v);
    out[1] = static_cast<BYTE>(v >> 8);
    out[2] = static_cast<BYTE>(v >> 16);
    out[3] = static_cast<BYTE>(v >> 24);
    out += 4;
  } else {
    *out++ = static_cast<BYTE>(v);
  }
}

// Writes count pixels of one value.
template <BYTE kOutput>
inline void WriteRun(BYTE*& out, DWORD v, LONG count) {
  if (count == 1) {
    WritePixel<kOutput>(out, v);
  } else if constexpr (kOutput == _TDriverRasterFormat::k8BppGray) {
    std::memset(out, static_cast<BYTE>(v), static_cast<size_t>(count));
    out += count;
  } else {
    for (LONG i = 0; i < count; ++i) WritePixel<kOutput>(out, v);
  }
}

// How many pixels of pixelBytes bytes from x on repeat pixel x, x itself included: along a run,
// the row's bytes equal themselves one pixel further on.
LONG RunLength(const BYTE* row, LONG pixelBytes, LONG x, LONG width) {
  const size_t from = static_cast<size_t>(pixelBytes) * x;
  const size_t rest = static_cast<size_t>(pixelBytes) * (width - x - 1);
  return 1 + static_cast<LONG>(rasterwide::FindFirstByteDifferent(row + from, row + from + pixelBytes, rest) /
                               static_cast<size_t>(pixelBytes));
}

// The row loop for one output format, with the input read and the matching chosen once per row.
template <BYTE kOutput>
void ConvertRowTo(const _TPixelConverter& c, BYTE* const* planes, LONG width, BYTE* out) {
  const BYTE* p = planes[0];
  _TColorMap* const map = c.pColorMatcher ? c.pColorMatcher->GetColorMap() : nullptr;
  const BOOL gray = map && c.pColorMatcher->IsGray();
  // pixelBytes: the bytes of one pixel, or 0 for the inputs read through ReadPixel (pixels of a few
  // bits, planes, translated values), whose rows keep the last match but are not scanned.
  const auto run = [&](LONG pixelBytes, auto read) {
    if (!map) {
      for (LONG x = 0; x < width; ++x) WritePixel<kOutput>(out, read(x) & kWhite);
      return;
    }
    // A match depends on the value alone, and rows are mostly runs of one value (the paper's
    // white, flat fills): the last value's match is kept, and where a pixel repeats the one
    // before it, the rest of its run is found by a wide scan of the row's bytes.
    DWORD last = ~kWhite;  // no pixel's value: the first pixel is matched
    DWORD matched = 0;
    for (LONG x = 0; x < width;) {
      const DWORD value = read(x) & kWhite;
      LONG count = 1;
      if (value != last) {
        last = value;
        matched = MatchWith(map, gray, value);
      } else if (pixelBytes > 0) {
        count = RunLength(p, pixelBytes, x, width);
      }
      WriteRun<kOutput>(out, matched, count);
      x += count;
    }
  };
  switch (c.bInput) {
    case _TDriverRasterFormat::k24Bpp:
      run(3, [p](LONG x) { return DWORD{p[3 * x]} << 16 | DWORD{p[3 * x + 1]} << 8 | p[3 * x + 2]; });
      break;
    case _TDriverRasterFormat::k24BppRGB:
      run(3, [p](LONG x) { return DWORD{p[3 * x + 2]} << 16 | DWORD{p[3 * x + 1]} << 8 | p[3 * x]; });
      break;
    case _TDriverRasterFormat::k8BppGray:
      run(1, [p](LONG x) { return p[x] * 0x010101u; });
      break;
    case _TDriverRasterFormat::k8Bpp:
      if (c.pPalette && c.cPalette >= 256) {
        const DWORD* palette = c.pPalette;
        run(1, [p, palette](LONG x) { return palette[p[x]]; });
        break;
      }
      [[fallthrough]];
    default:
      run(0, [&c, planes](LONG x) { return c.ReadPixel(planes, x); });
      break;
  }
}

}  // namespace

void _TPixelConverter::ConvertRow(BYTE* const* planes, LONG width, BYTE* out) const {
  switch (bOutput) {
    case _TDriverRasterFormat::k24BppRGB:
      ConvertRowTo<_TDriverRasterFormat::k24BppRGB>(*this, planes, width, out);
      break;
    case _TDriverRasterFormat::k24Bpp:
      ConvertRowTo<_TDriverRasterFormat::k24Bpp>(*this, planes, width, out);
      break;
    case _TDriverRasterFormat::k32Bpp:
      ConvertRowTo<_TDriverRasterFormat::k32Bpp>(*this, planes, width, out);
      break;
    case _TDriverRasterFormat::k8BppGray:
      ConvertRowTo<_TDriverRasterFormat::k8BppGray>(*this, planes, width, out);
      break;
    default:
      break;
  }
}
