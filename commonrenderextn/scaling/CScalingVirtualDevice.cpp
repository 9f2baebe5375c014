/*
 * Stands in front of an inner device and enlarges what passes through: coordinates are multiplied
 * by a whole factor on the way in, and what the inner device reports back is divided again.
 * Callers' data is either copied into members and locals, or changed in place and put back after
 * the call. Some state links calls: a Start call for a path fixes the centring its later points
 * get, SetRasterSource leaves the description that SendRasterRect uses, and QueryTextMethod leaves
 * the smoothing for DrawGlyphBitmap. With no inner device, calls do nothing or return a fixed
 * value.
 */
#include "commonrenderextn/scaling/CScalingVirtualDevice.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/bitmap/CDrvTextScalingBitmap.h"
#include "commonrenderextn/device/RasterPart.h"
#include "commonrenderextn/job/CJobSettings.h"

namespace {

constexpr WORD kDefaultSurfaceResolution = 300;
// Glyphs at least this many points high (half their widest extent) are smoothed when enlarged.
constexpr LONG kSmoothingPoints = 12;

// Products are formed in 64 bits and cut to the LONG range here, so a huge coordinate stays at the
// edge instead of wrapping to the other sign: 1,000,000,000 x 4 gives 2,147,483,647.
LONG Saturated(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Inverted rectangles count as empty too, not just those of zero width or height.
bool IsEmpty(const RECTL& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Same(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Runs while the members are initialised. The lower bound of 1 matters most: Unscale divides by
// the factor, so a zero must not get through.
LONG CheckedFactor(LONG factor) {
  const LONG checked = std::clamp<LONG>(factor, 1, CScalingVirtualDevice::kLargestFactor);
  if (checked != factor) {
    ZLogMessage(LogLevel::Error, u"CScalingVirtualDevice::CScalingVirtualDevice", __LINE__,
                u"Scale factor %ld cut to %ld.", static_cast<long>(factor), static_cast<long>(checked));
  }
  return checked;
}

}  // namespace

// Without job settings the device is neutral: factor 1, 100 percent and the default resolution.
// The resolution is capped before it is narrowed to WORD, as 65536 would otherwise turn into 0.
CScalingVirtualDevice::CScalingVirtualDevice(CJobSettings* jobSettings)
    : CScalingVirtualDevice(jobSettings ? jobSettings->Resolution().lDivisor : 1,
                            jobSettings ? jobSettings->ResolutionRatio() : WORD{100},
                            jobSettings
                                ? static_cast<WORD>(std::min<ULONG>(jobSettings->GdiInfo().ulLogPixelsX, 0xFFFF))
                                : kDefaultSurfaceResolution) {}

// A zero resolution is replaced because QueryTextMethod divides by it.
CScalingVirtualDevice::CScalingVirtualDevice(LONG factor, WORD percentage, WORD surfaceResolution)
    : m_lScaleFactor(CheckedFactor(factor)),
      m_wScalePercentage(percentage),
      m_wSurfaceResolution(surfaceResolution ? surfaceResolution : kDefaultSurfaceResolution) {}

CScalingVirtualDevice::~CScalingVirtualDevice() = default;

LONG CScalingVirtualDevice::Scale(LONG v) const { return Saturated(int64_t{v} * m_lScaleFactor); }

RECTL CScalingVirtualDevice::Scale(const RECTL& r) const {
  return RECTL{Scale(r.left), Scale(r.top), Scale(r.right), Scale(r.bottom)};
}

// Division truncates toward zero, so edges off the factor's grid do not survive a round trip: at
// factor 4, 10 becomes 2 and -3 becomes 0. Callers that still hold the original rectangle use that
// instead.
RECTL CScalingVirtualDevice::Unscale(const RECTL& r) const {
  const LONG f = m_lScaleFactor;
  return RECTL{r.left / f, r.top / f, r.right / f, r.bottom / f};
}

// The result points into m_Points, which the next call overwrites, so it serves one forwarded call
// at a time. A null pointer or a zero count comes back as it was given. With centring at factor 4,
// a point at 16 (pixel 1 in 28.4) becomes 16 x 4 + 32 = 96, which is 6.0, the middle of the
// enlarged pixel's span from 4 to 8. At factor 1 the shift is 0.
const POINTL* CScalingVirtualDevice::ScalePoints(ULONG count, const POINTL* points) {
  if (!points || count == 0) return points;
  if (m_Points.size() < count) m_Points.resize(count);
  // Half an enlarged pixel in 28.4 fixed point puts strokes through the middle of the pixels.
  const int64_t centre = m_dwCentring ? int64_t{m_lScaleFactor / 2} * 16 : 0;
  for (ULONG i = 0; i < count; ++i) {
    m_Points[i].x = Saturated(int64_t{points[i].x} * m_lScaleFactor + centre);
    m_Points[i].y = Saturated(int64_t{points[i].y} * m_lScaleFactor + centre);
  }
  return m_Points.data();
}

// The cast assigns just the fill part of m_FillCopy, which also serves as the text description;
// StartText sets dwMethod itself.
void CScalingVirtualDevice::CopyFill(const _TFillDescription& fill) {
  static_cast<_TFillDescription&>(m_FillCopy) = fill;
  m_FillCopy.lBrushOriginX = Scale(fill.lBrushOriginX);
  m_FillCopy.lBrushOriginY = Scale(fill.lBrushOriginY);
}

// The width arrives already scaled, because the two stroke calls derive it differently.
void CScalingVirtualDevice::CopyStroke(const _TStrokeDescription& stroke, LONG width) {
  m_StrokeCopy = stroke;
  m_StrokeCopy.lWidth = width;
  m_StrokeCopy.lBrushOriginX = Scale(stroke.lBrushOriginX);
  m_StrokeCopy.lBrushOriginY = Scale(stroke.lBrushOriginY);
  // Dash and gap lengths are enlarged into m_alStyle, so the caller's array stays untouched; the
  // count is cut to what that array holds, and a negative one becomes 0. Other style kinds keep
  // the caller's plStyle pointer.
  if ((stroke.lStyleKind == STROKE_STYLE_DASH_FIRST || stroke.lStyleKind == STROKE_STYLE_GAP_FIRST) && stroke.plStyle) {
    const LONG count = std::clamp<LONG>(stroke.lStyleCount, 0, STROKE_MAX_STYLE);
    if (count != stroke.lStyleCount) {
      ZLogMessage(LogLevel::Error, u"CScalingVirtualDevice::CopyStroke", __LINE__,
                  u"Line style of %ld entries cut to %ld.", static_cast<long>(stroke.lStyleCount),
                  static_cast<long>(count));
    }
    for (LONG i = 0; i < count; ++i) m_alStyle[i] = Scale(stroke.plStyle[i]);
    m_StrokeCopy.lStyleCount = count;
    m_StrokeCopy.plStyle = m_alStyle;
  }
}

void CScalingVirtualDevice::SetBandRect(const RECTL& rect) {
  if (!m_pInnerDevice) return;
  // The inner device goes first because it may settle on a different band; the base class then
  // records that band, divided back to this device's pixels.
  m_pInnerDevice->SetBandRect(IsEmpty(rect) ? rect : Scale(rect));
  const RECTL& inner = m_pInnerDevice->GetBandRect();
  CVirtualDevice::SetBandRect(IsEmpty(inner) ? inner : Unscale(inner));
}

void CScalingVirtualDevice::QueryRasterFormat(_TRasterFormatQuery* query) {
  if (m_pInnerDevice) {
    m_pInnerDevice->QueryRasterFormat(query);
  } else if (query) {
    query->bFormat = 0;
  }
}

// Without an inner device the filling Start calls return 1, where the stroke and raster ones
// return 0.
LONG CScalingVirtualDevice::StartFillRects(_TFillDescription* fill, ULONG count, const RECTL* rects) {
  if (!m_pInnerDevice) return 1;
  if (fill) CopyFill(*fill);
  if (rects && count) {
    // The buffer grows and is never shrunk, so it may hold stale entries from a larger call; count
    // tells which belong to this one.
    if (m_Rects.size() < count) m_Rects.resize(count);
    for (ULONG i = 0; i < count; ++i) m_Rects[i] = Scale(rects[i]);
  }
  return m_pInnerDevice->StartFillRects(fill ? &m_FillCopy : nullptr, count, rects ? m_Rects.data() : nullptr);
}

void CScalingVirtualDevice::FillRects(ULONG count, const RECTL* rects) {
  if (!m_pInnerDevice) return;
  if (rects && count) {
    if (m_Rects.size() < count) m_Rects.resize(count);
    for (ULONG i = 0; i < count; ++i) m_Rects[i] = Scale(rects[i]);
  }
  m_pInnerDevice->FillRects(count, rects ? m_Rects.data() : nullptr);
}

LONG CScalingVirtualDevice::EndFillRects() { return m_pInnerDevice ? m_pInnerDevice->EndFillRects() : 0; }

LONG CScalingVirtualDevice::StartStrokePath(_TStrokeDescription* stroke, const RECTL* clipBounds, ULONG count,
                                            const POINTL* points) {
  if (!m_pInnerDevice) return 0;
  const RECTL clip = clipBounds ? Scale(*clipBounds) : RECTL{};
  // A plain stroke's width follows the percentage, not the factor: a width of 3 at 250 percent
  // gives 750 / 100 = 7.
  if (stroke) CopyStroke(*stroke, Saturated(int64_t{stroke->lWidth} * m_wScalePercentage / 100));
  // Must be set before ScalePoints runs below. It stays in force for the MoveTo, PolyLineTo and
  // PolyBezierTo calls that follow, until another path starts.
  m_dwCentring = 1;
  return m_pInnerDevice->StartStrokePath(stroke ? &m_StrokeCopy : nullptr, clipBounds ? &clip : nullptr, count,
                                         ScalePoints(count, points));
}

LONG CScalingVirtualDevice::EndStrokePath() { return m_pInnerDevice ? m_pInnerDevice->EndStrokePath() : 0; }

void CScalingVirtualDevice::MoveTo(const POINTL& point) {
  // The dereference relies on ScalePoints returning its buffer for a non-null pointer and a count
  // of 1.
  if (m_pInnerDevice) m_pInnerDevice->MoveTo(*ScalePoints(1, &point));
}

void CScalingVirtualDevice::CloseFigure() {
  if (m_pInnerDevice) m_pInnerDevice->CloseFigure();
}

void CScalingVirtualDevice::PolyLineTo(ULONG count, const POINTL* points) {
  if (m_pInnerDevice) m_pInnerDevice->PolyLineTo(count, ScalePoints(count, points));
}

void CScalingVirtualDevice::PolyBezierTo(ULONG count, const POINTL* points) {
  if (m_pInnerDevice) m_pInnerDevice->PolyBezierTo(count, ScalePoints(count, points));
}

LONG CScalingVirtualDevice::StartFillPath(_TFillDescription* fill, const RECTL* clipBounds, ULONG count,
                                          const POINTL* points) {
  if (!m_pInnerDevice) return 1;
  const RECTL clip = clipBounds ? Scale(*clipBounds) : RECTL{};
  if (fill) CopyFill(*fill);
  // Filled areas get no half-pixel shift, so their edges stay on the borders of the enlarged
  // pixels.
  m_dwCentring = 0;
  return m_pInnerDevice->StartFillPath(fill ? &m_FillCopy : nullptr, clipBounds ? &clip : nullptr, count,
                                       ScalePoints(count, points));
}

LONG CScalingVirtualDevice::EndFillPath() { return m_pInnerDevice ? m_pInnerDevice->EndFillPath() : 0; }

LONG CScalingVirtualDevice::StartStrokeAndFillPath(_TStrokeDescription* stroke, _TFillDescription* fill,
                                                   const RECTL* clipBounds, ULONG count, const POINTL* points) {
  if (!m_pInnerDevice) return 0;
  const RECTL clip = clipBounds ? Scale(*clipBounds) : RECTL{};
  // Unlike in StartStrokePath, the width is multiplied by the factor here.
  if (stroke) CopyStroke(*stroke, Scale(stroke->lWidth));
  if (fill) CopyFill(*fill);
  // One point list serves both outline and interior, so the fill takes the stroke's shift as well.
  m_dwCentring = 1;
  return m_pInnerDevice->StartStrokeAndFillPath(stroke ? &m_StrokeCopy : nullptr, fill ? &m_FillCopy : nullptr,
                                                clipBounds ? &clip : nullptr, count, ScalePoints(count, points));
}

LONG CScalingVirtualDevice::EndStrokeAndFillPath() {
  return m_pInnerDevice ? m_pInnerDevice->EndStrokeAndFillPath() : 0;
}

// Enlarges the caller's description in place for the length of one call, then restores it. The
// call must return a value, since its result is held across the restoring.
template <class Call>
auto CScalingVirtualDevice::WithScaledRaster(_TRasterDescription* raster, Call call) {
  if (!raster) return call();
  // The original is saved because dividing back cannot recover a saturated edge: 1,000,000,000 at
  // factor 4 would return as 536,870,911.
  const RECTL dest = raster->rclDest;
  const LONG originX = raster->lBrushOriginX, originY = raster->lBrushOriginY;
  const RECTL scaled = Scale(dest);
  raster->rclDest = scaled;
  raster->lBrushOriginX = Scale(originX);
  raster->lBrushOriginY = Scale(originY);
  auto result = call();
  // Back to this device's pixels; what the inner device changed is divided back.
  raster->rclDest = Same(raster->rclDest, scaled) ? dest : Unscale(raster->rclDest);
  // The origins are restored unconditionally, so changes the inner device makes to them are
  // dropped, unlike changes to rclDest.
  raster->lBrushOriginX = originX;
  raster->lBrushOriginY = originY;
  return result;
}

LONG CScalingVirtualDevice::StartRaster(_TRasterDescription* raster) {
  if (!m_pInnerDevice) return 0;
  if (!raster) return m_pInnerDevice->StartRaster(raster);
  const RECTL dest = raster->rclDest;
  const RECTL scaled = Scale(dest);
  // Only the destination is enlarged for this call; the brush origins go through as they are.
  raster->rclDest = scaled;
  const LONG result = m_pInnerDevice->StartRaster(raster);
  raster->rclDest = Same(raster->rclDest, scaled) ? dest : Unscale(raster->rclDest);
  return result;
}

LONG CScalingVirtualDevice::SetRasterSource(_TBitmapObjects* source, _TBitmapObjects* mask,
                                            _TRasterDescription* raster) {
  if (!m_pInnerDevice) return 0;
  // The pointer is kept, not a copy, so the caller's description must stay alive until the last
  // SendRasterRect.
  m_pRaster = raster;
  return WithScaledRaster(raster, [&] { return m_pInnerDevice->SetRasterSource(source, mask, raster); });
}

LONG CScalingVirtualDevice::EndRaster() { return m_pInnerDevice ? m_pInnerDevice->EndRaster() : 0; }

void CScalingVirtualDevice::SendRasterRect(_TRasterPart* part) {
  if (!m_pInnerDevice) return;
  if (!part) {
    m_pInnerDevice->SendRasterRect(part);
    return;
  }
  // The part is copied, so the caller's rectangles need no restoring; fields other than the two
  // rectangles pass unchanged.
  _TRasterPart scaled = *part;
  scaled.rclDest = Scale(part->rclDest);
  scaled.rclClip = Scale(part->rclClip);
  // SetRasterSource put the description back to this device's pixels, so it is enlarged again
  // around each part to agree with the part's rectangles. A null description is simply skipped.
  WithScaledRaster(m_pRaster, [&] {
    m_pInnerDevice->SendRasterRect(&scaled);
    // Gives WithScaledRaster a result to hold, as SendRasterRect has none.
    return 0;
  });
}

void CScalingVirtualDevice::QueryTextMethod(_TTextQuery* query) {
  if (!m_pInnerDevice) return;
  if (!query) {
    m_pInnerDevice->QueryTextMethod(query);
    return;
  }
  const LONG width = query->lMaxWidth, height = query->lMaxHeight;
  // The inner device chooses its method by the enlarged extents; the caller gets its own extents
  // back afterwards.
  query->lMaxWidth = Scale(width);
  query->lMaxHeight = Scale(height);
  m_pInnerDevice->QueryTextMethod(query);
  query->lMaxWidth = width;
  query->lMaxHeight = height;
  if (query->dwMethod == TEXTOUTPUTMETHOD_RASTER) {
    // Uses the extent before enlargement: at resolution 300, a width of 100 gives 50 x 72 / 300 =
    // 12 points and is smoothed at factors 2 to 4, while 98 gives 11 and is not.
    const int64_t points = int64_t{width / 2} * 72 / m_wSurfaceResolution;
    const bool smoothable = m_lScaleFactor >= 2 && m_lScaleFactor <= 4;
    query->dwSmoothing = points >= kSmoothingPoints && smoothable ? 1 : 0;
    // Remembered for DrawGlyphBitmap. An answer other than raster leaves the earlier value
    // standing.
    m_dwSmoothing = query->dwSmoothing;
  }
}

void CScalingVirtualDevice::StartText(_TTextDescription* text, _TTextFont* font, const RECTL* clip) {
  if (!m_pInnerDevice) return;
  if (text) {
    CopyFill(*text);
    // CopyFill leaves this field alone, so it is carried over by hand; any further text field the
    // inner device needs would have to be too.
    m_FillCopy.dwMethod = text->dwMethod;
  }
  const RECTL scaledClip = clip ? Scale(*clip) : RECTL{};
  LONG extentX = 0, extentY = 0;
  if (font) {
    // The font is changed in place, not copied, so the inner device works on the caller's own
    // object; its extents are put back after the call.
    extentX = font->lExtentX;
    extentY = font->lExtentY;
    font->lExtentX = Scale(extentX);
    font->lExtentY = Scale(extentY);
  }
  m_pInnerDevice->StartText(text ? &m_FillCopy : nullptr, font, clip ? &scaledClip : nullptr);
  if (font) {
    font->lExtentX = extentX;
    font->lExtentY = extentY;
  }
}

LONG CScalingVirtualDevice::DrawDownloadedChar(DWORD code, const POINTL& position) {
  if (!m_pInnerDevice) return 0;
  // Positions are multiplied without the half-pixel shift, whatever m_dwCentring holds.
  return m_pInnerDevice->DrawDownloadedChar(code, POINTL{Scale(position.x), Scale(position.y)});
}

void CScalingVirtualDevice::DownloadCharBitmap(_TGlyphRecord* glyph) {
  if (!m_pInnerDevice) return;
  if (!glyph) {
    m_pInnerDevice->DownloadCharBitmap(glyph);
    return;
  }
  // The copy and the enlarging bitmap it points to end with this method, so the inner device must
  // be done with them when it returns. Smoothing comes from the glyph's dwMode here, not from
  // m_dwSmoothing.
  _TGlyphRecord scaled = *glyph;
  scaled.lOffsetX = Scale(glyph->lOffsetX);
  scaled.lOffsetY = Scale(glyph->lOffsetY);
  std::unique_ptr<CDrvTextScalingBitmap> bitmap(
      glyph->pBitmap ? new (std::nothrow) CDrvTextScalingBitmap(glyph->pBitmap, m_lScaleFactor, glyph->dwMode)
                     : nullptr);
  if (glyph->pBitmap && !bitmap) {
    ZLogMessage(LogLevel::Error, u"CScalingVirtualDevice::DownloadCharBitmap", __LINE__,
                u"The glyph's scaling bitmap cannot be allocated.");
    // The glyph is dropped rather than sent at its original size.
    return;
  }
  scaled.pBitmap = bitmap.get();
  m_pInnerDevice->DownloadCharBitmap(&scaled);
}

void CScalingVirtualDevice::DrawGlyphBitmap(_TRasterPart* glyph) {
  if (!m_pInnerDevice) return;
  if (!glyph) {
    m_pInnerDevice->DrawGlyphBitmap(glyph);
    return;
  }
  // Smoothing follows the last raster answer of QueryTextMethod, so that query has to come before
  // the glyphs. A glyph without rows gets no wrapper and is still forwarded.
  std::unique_ptr<CDrvTextScalingBitmap> bitmap(
      glyph->pRows ? new (std::nothrow) CDrvTextScalingBitmap(glyph->pRows, m_lScaleFactor, m_dwSmoothing) : nullptr);
  if (glyph->pRows && !bitmap) {
    ZLogMessage(LogLevel::Error, u"CScalingVirtualDevice::DrawGlyphBitmap", __LINE__,
                u"The glyph's scaling bitmap cannot be allocated.");
    return;
  }
  // The enlarged glyph is positioned on its whole extent before the inner device reads it.
  if (bitmap && !bitmap->SetSourceRect(nullptr)) {
    ZLogMessage(LogLevel::Error, u"CScalingVirtualDevice::DrawGlyphBitmap", __LINE__, u"The glyph cannot be enlarged.");
    return;
  }
  // The source size is enlarged along with the rectangles, because the rows now come from the
  // enlarging bitmap.
  _TRasterPart scaled = *glyph;
  scaled.lSourceWidth = Scale(glyph->lSourceWidth);
  scaled.lSourceHeight = Scale(glyph->lSourceHeight);
  scaled.rclDest = Scale(glyph->rclDest);
  scaled.rclClip = Scale(glyph->rclClip);
  scaled.pRows = bitmap.get();
  m_pInnerDevice->DrawGlyphBitmap(&scaled);
}

// The meaning of the three values is unknown here, so they go on unscaled.
LONG CScalingVirtualDevice::Reserved(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c) {
  return m_pInnerDevice ? m_pInnerDevice->Reserved(a, b, c) : 0;
}
