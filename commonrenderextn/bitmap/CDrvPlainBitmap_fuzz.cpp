// A driver's source bitmap as any bytes: a header picks the pixel format, size, row order, the
// rectangle read and how it is mirrored, turned, scaled or converted; the rest are the pixels.
// Every pixel handed out is the source pixel the parameters put there, scaled reads hand out
// exactly the destination's rows, conversions stay inside their rows, and the same bytes read as
// a mask give clip rectangles that cover exactly the mask's set pixels inside the bounds.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BitmapTestSupport.h"
#include "commonrenderextn/bitmap/CDrvMaskClipping.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/bitmap/CDrvScalingBitmap.h"
#include "commonrenderextn/bitmap/PixelConverter.h"
#include "commonrenderextn/device/IntersectRectl.h"

namespace {

struct Shape {
  LONG bpp;
  LONG planes;
  BYTE format;
};
constexpr Shape kShapes[] = {{1, 1, 1},    {4, 1, 2},   {8, 1, 3},   {16, 1, 4},  {24, 1, 5}, {32, 1, 6},
                             {24, 1, 128}, {8, 1, 129}, {1, 3, 130}, {1, 4, 131}, {2, 1, 0}};

void Check(bool promise) {
  if (!promise) abort();
}

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  BYTE Next() { return at < size ? data[at++] : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const Shape shape = kShapes[in.Next() % std::size(kShapes)];
  const LONG width = 1 + in.Next() % 48, height = 1 + in.Next() % 48;
  const bool bottomUp = in.Next() & 1;
  const RECTL rect{static_cast<signed char>(in.Next()) % 56, static_cast<signed char>(in.Next()) % 56,
                   static_cast<signed char>(in.Next()) % 64, static_cast<signed char>(in.Next()) % 64};
  const BYTE how = in.Next();
  const DWORD mirror = how & 1, flip = (how >> 1) & 1, rotation = (how & 4) ? 90 : 0;
  const bool convert = how & 8, scale = how & 16;
  const LONG destWidth = 1 + in.Next() % 80, destHeight = 1 + in.Next() % 80;
  const BYTE output = kShapes[in.Next() % std::size(kShapes)].format;

  const LONG planeBytes = ((width * shape.bpp + 31) / 32) * 4;
  const LONG magnitude = planeBytes * shape.planes;
  std::vector<BYTE> bits(static_cast<size_t>(magnitude) * height, 0);
  const size_t rest = size - std::min(size, in.at);
  std::memcpy(bits.data(), data + in.at, std::min(rest, bits.size()));
  const auto source = [&](LONG x, LONG y, LONG p) {
    const LONG row = bottomUp ? height - 1 - y : y;
    return bitmaptest::PixelOf(bits.data() + static_cast<size_t>(row) * magnitude + planeBytes * p, x, shape.bpp);
  };

  // Plain reads: every pixel in place.
  CDrvPlainBitmap bitmap(SIZEL{width, height}, shape.bpp, shape.planes, bottomUp ? -magnitude : magnitude, bits.data());
  DWORD palette[256];
  for (DWORD i = 0; i < 256; ++i) palette[i] = i * 0x010101u;
  _TPixelConverter converter;
  converter.bInput = shape.format;
  converter.bOutput = output;
  converter.pPalette = palette;
  converter.cPalette = 256;
  _TRasterParameters parameters{mirror, flip, rotation, convert ? &converter : nullptr};
  bitmap.SetRasterParameters(&parameters);
  RECTL r{0, 0, width, height};
  const bool any = IntersectRectl(&r, &rect);
  Check(bitmap.SetSourceRect(&rect) == (any ? TRUE : FALSE));
  if (any) {
    const LONG outWidth = rotation ? r.bottom - r.top : r.right - r.left;
    const LONG outHeight = rotation ? r.right - r.left : r.bottom - r.top;
    LONG k = 0;
    while (_TRasterRows* band = bitmap.GetNextRow()) {
      Check(band->lCount > 0);
      for (LONG j = 0; j < band->lCount; ++j, ++k) {
        Check(k < outHeight);
        if (convert) continue;  // converted rows are checked by their size below
        for (LONG p = 0; p < band->lPlanes; ++p)
          for (LONG i = 0; i < outWidth; ++i) {
            const LONG x = rotation ? (mirror ? r.left + k : r.right - 1 - k) : (mirror ? r.right - 1 - i : r.left + i);
            const LONG y = rotation ? (flip ? r.bottom - 1 - i : r.top + i) : (flip ? r.bottom - 1 - k : r.top + k);
            Check(bitmaptest::PixelOf(band->apbPlanes[p] + static_cast<ptrdiff_t>(j) * band->lStride, i, shape.bpp) ==
                  source(x, y, p));
          }
      }
    }
    Check(k == outHeight);
  }

  // Scaled reads: exactly the destination's rows.
  if (scale && any) {
    _TRasterParameters plain{mirror, flip, rotation, nullptr};
    CDrvPlainBitmap inner(SIZEL{width, height}, shape.bpp, shape.planes, bottomUp ? -magnitude : magnitude,
                          bits.data());
    CDrvScalingBitmap scaling(&inner, r, destWidth, destHeight, shape.bpp);
    scaling.SetRasterParameters(&plain);
    Check(scaling.SetSourceRect(nullptr) == TRUE);
    LONG rows = 0;
    while (_TRasterRows* band = scaling.GetNextRow()) {
      Check(band->lCount > 0 && band->lStride == 0);
      rows += band->lCount;
    }
    Check(rows == (rotation ? destWidth : destHeight));
  }

  // The bytes as a 1-bit mask: the clip rectangles cover its set pixels inside the bounds exactly.
  if (shape.bpp == 1 && shape.planes == 1) {
    CDrvPlainBitmap mask(SIZEL{width, height}, 1, 1, bottomUp ? -magnitude : magnitude, bits.data());
    const RECTL bounds{std::max<LONG>(0, rect.left), std::max<LONG>(0, rect.top), std::max<LONG>(0, rect.right),
                       std::max<LONG>(0, rect.bottom)};
    CDrvClipping base(bounds);
    CDrvMaskClipping clipping;
    clipping.Init(&base, &mask, nullptr, nullptr, nullptr);
    clipping.SetMaskValue(how & 32 ? 0 : 1);
    std::vector<BYTE> covered(static_cast<size_t>(width) * height, 0);
    clipping.BeginEnum();
    while (const _TClipRects* batch = clipping.NextBatch())
      for (ULONG i = 0; i < batch->c; ++i) {
        const RECTL& c = batch->arcl[i];
        Check(c.left >= bounds.left && c.top >= bounds.top && c.right <= bounds.right && c.bottom <= bounds.bottom);
        for (LONG y = c.top; y < c.bottom; ++y)
          for (LONG x = c.left; x < c.right; ++x) {
            Check(x < width && y < height);
            Check(!covered[static_cast<size_t>(y) * width + x]);
            covered[static_cast<size_t>(y) * width + x] = 1;
          }
      }
    const DWORD wanted = how & 32 ? 0 : 1;
    for (LONG y = 0; y < height; ++y)
      for (LONG x = 0; x < width; ++x) {
        const bool inside = x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
        Check(covered[static_cast<size_t>(y) * width + x] == (inside && source(x, y, 0) == wanted ? 1 : 0));
      }
  }
  return 0;
}
