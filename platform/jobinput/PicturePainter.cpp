#include "PicturePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "standin/GdiEngine.h"

namespace {

// Pixels of one strip: bounds the memory of a picture's band at any resolution.
constexpr LONG kStripPixels = 1 << 20;
constexpr double kFarthestCorner = 1 << 30;

struct SurfaceDeleter {
  void operator()(SURFOBJ* pso) const {
    const HSURF handle = pso->hsurf;
    EngUnlockSurface(pso);
    EngDeleteSurface(handle);
  }
};
using OwnedSurface = std::unique_ptr<SURFOBJ, SurfaceDeleter>;

// The strips are not cleared when made: every row of them is written whole before it is drawn.
OwnedSurface CreateBitmap(LONG width, LONG height, ULONG format) {
  HBITMAP bitmap = EngCreateBitmap(SIZEL{width, height}, 0, format, BMF_TOPDOWN | BMF_NOZEROINIT, nullptr);
  if (bitmap == nullptr) return nullptr;
  SURFOBJ* pso = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
  if (pso == nullptr) EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
  return OwnedSurface(pso);
}

constexpr int32_t kOutside = -1;

// A sample of a partly transparent pixel over white paper.
BYTE OverWhite(BYTE sample, BYTE alpha) {
  return static_cast<BYTE>((sample * alpha + 255 * (255 - alpha) + 127) / 255);
}

// The picture's pixel of a row and column into the strip (B, G, R) and its mask bit set where it
// shows; outside the picture (kOutside) the pixel is 0. A pixel the picture's alpha hides wholly
// keeps what is under it; a partly transparent one shows blended with the white paper. A hidden
// pixel marks the strip as masked.
void PlacePixel(const standin::PageImage& image, int32_t row, int32_t col, BYTE* pixel, BYTE* bits, LONG x,
                bool hasAlpha, bool& masked) {
  bool shown = row != kOutside && col != kOutside;
  if (shown) {
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(image.width) + static_cast<size_t>(col);
    pixel[0] = image.rgb[at * 3 + 2];
    pixel[1] = image.rgb[at * 3 + 1];
    pixel[2] = image.rgb[at * 3];
    const BYTE alpha = hasAlpha ? image.alpha[at] : BYTE{255};
    if (alpha != 255) {
      for (int sample = 0; sample < 3; ++sample) pixel[sample] = OverWhite(pixel[sample], alpha);
    }
    shown = alpha != 0;
  } else {
    pixel[0] = pixel[1] = pixel[2] = 0;
  }
  if (shown) {
    bits[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
  } else {
    masked = true;
  }
}

}  // namespace

PicturePainter::PicturePainter(SURFOBJ* surface, XLATEOBJ* pxlo, const DeviceMapping& mapping)
    : m_surface(surface), m_xlate(pxlo), m_mapping(mapping) {}

BOOL PicturePainter::Paint(const standin::ImageRecord& record, const RECTL& visible, CLIPOBJ* pco) const {
  const standin::PageImage* image = record.image.get();
  if (image == nullptr || image->width <= 0 || image->height <= 0) return TRUE;
  const standin::PageMatrix& m = record.placement;
  // Corners of the unit square on the device.
  const DevicePoint origin = m_mapping.Map({m.e, m.f});
  const DevicePoint across = m_mapping.MapVector(m.a, m.b), down = m_mapping.MapVector(m.c, m.d);
  const double a = across.x, b = across.y;
  const double c = down.x, d = down.y;
  const double det = a * d - b * c;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return TRUE;
  // Corners far off the page are kept in a range that whole pixels can hold.
  auto near = [](double v) { return std::clamp(v, -kFarthestCorner, kFarthestCorner); };
  const double xs[4] = {near(origin.x), near(origin.x + a), near(origin.x + c), near(origin.x + a + c)};
  const double ys[4] = {near(origin.y), near(origin.y + b), near(origin.y + d), near(origin.y + b + d)};
  RECTL area{std::max<LONG>(visible.left, static_cast<LONG>(std::floor(*std::min_element(xs, xs + 4)))),
             std::max<LONG>(visible.top, static_cast<LONG>(std::floor(*std::min_element(ys, ys + 4)))),
             std::min<LONG>(visible.right, static_cast<LONG>(std::ceil(*std::max_element(xs, xs + 4)))),
             std::min<LONG>(visible.bottom, static_cast<LONG>(std::ceil(*std::max_element(ys, ys + 4))))};
  if (area.left >= area.right || area.top >= area.bottom) return TRUE;
  // Inverse of [a c; b d]: picture unit coordinates of a device point.
  const double i11 = d / det, i12 = -b / det, i21 = -c / det, i22 = a / det;
  LONG width = area.right - area.left;
  const bool hasAlpha = !image->alpha.empty();
  // An upright picture (no turn, no shear) reads its column from x alone and its row from y alone,
  // a picture turned by a quarter its row from x alone and its column from y alone (the other
  // terms are zero): what each x reads is found once, and a row that reads the same picture line
  // as the one above is a copy of it.
  const bool upright = b == 0 && c == 0;
  const bool turned = a == 0 && d == 0;
  // The picture's column (upright) or row (turned) at a fraction t of its width or height.
  const auto line = [](double t, int32_t count) {
    return t >= 0 && t < 1 ? std::min<int32_t>(static_cast<int32_t>(t * count), count - 1) : kOutside;
  };
  const int32_t acrossCount = upright ? image->width : image->height;
  const int32_t downCount = upright ? image->height : image->width;
  std::vector<int32_t> lines;
  if (upright || turned) {
    lines.resize(static_cast<size_t>(width));
    for (LONG x = 0; x < width; ++x) {
      lines[static_cast<size_t>(x)] = line((upright ? i11 : i12) * (area.left + x + 0.5 - origin.x), acrossCount);
    }
    // The area's edge pixels whose centres fall outside the picture are left out rather than
    // masked: a blit through a mask is far slower than a copy.
    const auto inside = [](int32_t at) { return at != kOutside; };
    const auto first = std::find_if(lines.begin(), lines.end(), inside);
    if (first == lines.end()) return TRUE;
    const auto last = std::find_if(lines.rbegin(), lines.rend(), inside).base();
    const auto begin = first - lines.begin(), end = last - lines.begin();
    lines.erase(lines.begin() + end, lines.end());
    lines.erase(lines.begin(), lines.begin() + begin);
    area.left += static_cast<LONG>(begin);
    area.right = area.left + static_cast<LONG>(lines.size());
    width = area.right - area.left;
    const auto outsideRow = [&](LONG y) {
      return line((upright ? i22 : i21) * (y + 0.5 - origin.y), downCount) == kOutside;
    };
    while (area.top < area.bottom && outsideRow(area.top)) ++area.top;
    while (area.top < area.bottom && outsideRow(area.bottom - 1)) --area.bottom;
    if (area.top >= area.bottom) return TRUE;
  }
  const LONG stripRows = std::max<LONG>(1, kStripPixels / width);
  constexpr int32_t kNone = -2;
  BOOL ok = TRUE;
  // The strips of a height are made once and each row is written whole (what the picture hides
  // is 0, as in a new bitmap), so the next strip reuses them.
  OwnedSurface strip, mask;
  for (LONG top = area.top; top < area.bottom; top += stripRows) {
    const LONG rows = std::min(stripRows, area.bottom - top);
    if (!strip || strip->sizlBitmap.cy != rows) {
      strip = CreateBitmap(width, rows, BMF_24BPP);
      mask = CreateBitmap(width, rows, BMF_1BPP);
    }
    if (!strip || !mask) return FALSE;
    bool masked = false;
    int32_t lineAbove = kNone;
    for (LONG y = 0; y < rows; ++y) {
      auto* pixel = static_cast<BYTE*>(strip->pvScan0) + static_cast<ptrdiff_t>(y) * strip->lDelta;
      auto* bits = static_cast<BYTE*>(mask->pvScan0) + static_cast<ptrdiff_t>(y) * mask->lDelta;
      std::memset(bits, 0, static_cast<size_t>(mask->lDelta));
      const double py = top + y + 0.5 - origin.y;
      if (upright || turned) {
        const int32_t down = line((upright ? i22 : i21) * py, downCount);
        if (down == lineAbove) {
          std::memcpy(pixel, pixel - strip->lDelta, static_cast<size_t>(strip->lDelta));
          std::memcpy(bits, bits - mask->lDelta, static_cast<size_t>(mask->lDelta));
          continue;
        }
        lineAbove = down;
        for (LONG x = 0; x < width; ++x, pixel += 3) {
          const int32_t at = lines[static_cast<size_t>(x)];
          PlacePixel(*image, upright ? down : at, upright ? at : down, pixel, bits, x, hasAlpha, masked);
        }
        continue;
      }
      for (LONG x = 0; x < width; ++x, pixel += 3) {
        const double px = area.left + x + 0.5 - origin.x;
        const double u = i11 * px + i21 * py, v = i12 * px + i22 * py;
        const bool inside = u >= 0 && u < 1 && v >= 0 && v < 1;
        const int32_t col =
            inside ? std::min<int32_t>(static_cast<int32_t>(u * image->width), image->width - 1) : kOutside;
        const int32_t row =
            inside ? std::min<int32_t>(static_cast<int32_t>(v * image->height), image->height - 1) : kOutside;
        PlacePixel(*image, row, col, pixel, bits, x, hasAlpha, masked);
      }
    }
    RECTL target{area.left, top, area.right, top + rows};
    POINTL zero{0, 0};
    // Where the mask is 1 the picture's pixel, elsewhere the surface as it was.
    const ROP4 rop = masked ? 0xAACC : 0xCCCC;
    if (!standin::DispatchBitBlt(m_surface, strip.get(), masked ? mask.get() : nullptr, pco, m_xlate, &target, &zero,
                                 masked ? &zero : nullptr, nullptr, nullptr, rop)) {
      ok = FALSE;
    }
  }
  return ok;
}
