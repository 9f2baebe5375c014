#include "commonrenderextn/objdevice/CObjVirtualDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/fontcache/CFontCache.h"
#include "commonrenderextn/language/ILanguageJob.h"
#include "commonrenderextn/objdevice/CJobSettingsObjDeviceJob.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "engine/color/CColorMatcher.h"

namespace {

constexpr LONG kLargestCursorStep = 4192000;
constexpr DWORD kPageTransparentColor = 0x040305;
constexpr LONG kLargestCopies = 32767;
constexpr LONG kDefaultMiterLimit = 5000;
constexpr LONG kDefaultLineAttribute = 1;
constexpr ULONG kBezierPointsPerCommand = 60;

bool SamePoint(const POINTL& a, const POINTL& b) { return a.x == b.x && a.y == b.y; }

// A stroke wider than a pixel is the band of its pen along the path, joined at its corners.
bool IsWide(const _TStrokeDescription& stroke) { return stroke.lWidth > 1; }

// The cubic curve from FROM through the three CONTROL points (28.4 fixed point) as the points of a
// line, appended to LINE: short enough sides that the line leaves the curve by a quarter of a pixel
// at most, the curve's end the last point.
void FlattenCurve(const POINTL& from, const POINTL* control, std::vector<POINTL>& line) {
  constexpr double kFix = 16;
  constexpr double kLargestDeparture = kFix / 4;
  constexpr int kMostSides = 64;
  const double x[4] = {double(from.x), double(control[0].x), double(control[1].x), double(control[2].x)};
  const double y[4] = {double(from.y), double(control[0].y), double(control[1].y), double(control[2].y)};
  // A curve split into n sides leaves them by 3/4 of its largest second difference over n squared.
  const double bend = std::max(std::hypot(x[0] - 2 * x[1] + x[2], y[0] - 2 * y[1] + y[2]),
                               std::hypot(x[1] - 2 * x[2] + x[3], y[1] - 2 * y[2] + y[3]));
  const int sides = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * bend / kLargestDeparture))), 1, kMostSides);
  for (int step = 1; step < sides; ++step) {
    const double t = static_cast<double>(step) / sides, u = 1 - t;
    const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    const auto at = [&w](const double(&c)[4]) {
      return static_cast<LONG>(std::lround(w[0] * c[0] + w[1] * c[1] + w[2] * c[2] + w[3] * c[3]));
    };
    line.push_back(POINTL{at(x), at(y)});
  }
  line.push_back(control[2]);
}

// A ROP3 that, for some pattern and source, gives the inverse of the destination: one of its
// four 2-bit groups is 01.
bool InvertsDestination(BYTE rop3) {
  for (int shift = 0; shift < 8; shift += 2) {
    if (((rop3 >> shift) & 3) == 1) return true;
  }
  return false;
}

}  // namespace

CObjVirtualDevice::CObjVirtualDevice(CJobSettings* jobSettings)
    : CObjVirtualDevice(jobSettings ? std::make_unique<CJobSettingsObjDeviceJob>(*jobSettings) : nullptr) {
  m_pJobSettings = jobSettings;
}

CObjVirtualDevice::CObjVirtualDevice(std::unique_ptr<IObjDeviceJob> job) : m_pJob(std::move(job)) {
  m_language.SetCurrentContext(CMetaLang::kContextUndetermined);
  m_dwCaps = kCaps;
}

CObjVirtualDevice::~CObjVirtualDevice() { FreeFontCache(); }

void CObjVirtualDevice::FreeFontCache() { m_pFontCache.reset(); }

void CObjVirtualDevice::SetDataDump(CDataDump* dump) {
  CVirtualDevice::SetDataDump(dump);
  m_language.SetDataDump(dump);
}

void CObjVirtualDevice::SetBandRect(const RECTL& rect) {
  CVirtualDevice::SetBandRect(rect);
  const POINTL& offset = m_language.Origin();
  const auto sum = [](LONG a, LONG b) {
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
  };
  const POINTL origin{sum(rect.left, offset.x), sum(rect.top, offset.y)};
  m_language.CRTLContext::SetPageOffset(origin);
  m_language.CQXGL2Context::SetOrigin(origin);
  m_language.ForgetInputWindow();
  m_language.ForgetPatternReferencePoint();
}

LONG CObjVirtualDevice::DeviceResolution() {
  const DWORD resolution = m_pJob ? m_pJob->LanguageJob()->GetDeviceResolution() : 0;
  return resolution == 0 || resolution > 0x7FFFFFFF ? kDefaultResolution : static_cast<LONG>(resolution);
}

POINTL CObjVirtualDevice::Converted(const POINTL& point) const {
  // A fill's outline is sent rounded up to whole pixels: filled on the grid's intersections, it then
  // covers the pixels the bands fill for the same outline (those whose whole coordinates lie inside
  // it), and a page is the same page in both modes. A path stroked and filled is filled alike: its
  // outline is drawn along the filled polygon's edge.
  if (m_pCurrentFill && (!m_pCurrentStroke || m_bPolygon)) {
    const auto up = [](LONG fix) { return static_cast<LONG>((int64_t{fix} + 15) >> 4); };
    return POINTL{up(point.x), up(point.y)};
  }
  // A wide stroke, on the grid's intersections, lies where the pixels' centres are half a pixel on:
  // its path goes out moved by half a pixel, to the nearest whole pixel.
  if (m_pCurrentStroke && IsWide(*m_pCurrentStroke)) {
    const auto moved = [](LONG fix) { return static_cast<LONG>((int64_t{fix} + 16) >> 4); };
    return POINTL{moved(point.x), moved(point.y)};
  }
  POINTL converted{point.x >> 4, point.y >> 4};
  if (m_dwPageRotation == 3 && m_pCurrentStroke && (m_pCurrentStroke->lWidth & 1) != 0) ++converted.x;
  return converted;
}

void CObjVirtualDevice::ApplyPassRop(const _TFillDescription& description) {
  if (description.pColorMatcher) {
    m_language.SetRenderAlgorithm(static_cast<LONG>(description.pColorMatcher->GetDitherNumber()));
  }
  // The pass's operation is sent as merge control, after the raster command above so that it goes
  // straight into the vector language the drawing goes on in.
  m_language.SetMergeControl(description.lPass <= 1 ? BackgroundRopOf(description) : ForegroundRopOf(description));
  m_language.SetRelativeCoordinates(FALSE);
}

void CObjVirtualDevice::SetLineAttributes(const _TStrokeDescription* stroke) {
  const LONG join = stroke ? stroke->lJoin : kDefaultLineAttribute;
  const LONG cap = stroke ? stroke->lEnd : kDefaultLineAttribute;
  if (join > 0) m_language.SetLineJoin(join);
  if (cap > 0) m_language.SetLineCap(cap);
  m_language.SetMiterLimit(stroke ? stroke->lMiterLimit : kDefaultMiterLimit);
  _TLineAttributes attributes{join, cap, 0, kDefaultMiterLimit, STROKE_STYLE_SOLID, 0, nullptr};
  if (stroke) {
    attributes.lWidth = std::max<LONG>(stroke->lWidth, 0);
    attributes.lMiterLimit = stroke->lMiterLimit;
    attributes.lKind = stroke->lStyleKind;
    attributes.plDashes = stroke->plStyle;
    attributes.lCount = stroke->plStyle ? std::clamp<LONG>(stroke->lStyleCount, 0, STROKE_MAX_STYLE) : 0;
    if (attributes.lCount != stroke->lStyleCount) {
      ZLogMessage(LogLevel::Warning, u"CObjVirtualDevice::SetLineAttributes", __LINE__,
                  u"Line style of %d entries cut to %d.", static_cast<int>(stroke->lStyleCount),
                  static_cast<int>(attributes.lCount));
    }
  }
  m_language.SetLineStyle(attributes);
}

void CObjVirtualDevice::SelectPixelPlacement(const _TFillDescription& description) {
  const bool inverts =
      InvertsDestination(BackgroundRopOf(description)) || InvertsDestination(ForegroundRopOf(description));
  m_language.SetPixelPlacement(inverts ? 1 : 0);
}

void CObjVirtualDevice::PlaceOnGridIntersections() {
  if (m_language.PixelPlacement() == 1) return;
  // The window goes out afterwards, once, for the placement it is read under.
  m_language.ForgetInputWindow();
  m_language.SetPixelPlacement(1);
}

void CObjVirtualDevice::ScreenedVectorsOff() { m_language.SetScreenedVectors(0, 0); }

void CObjVirtualDevice::SelectPen(DWORD color, LONG width) {
  m_language.Palette().SelectPen(static_cast<LONG>(color), std::max<LONG>(width, 0),
                                 CQXGL2Palette::kColor | CQXGL2Palette::kWidth);
}

void CObjVirtualDevice::FillPolygon(const _TFillDescription& fill) {
  m_language.SetFillType(1, 0);
  SelectPen(fill.dwColor, 0);
  if (CLanguagePattern* pattern = LoadBrushPattern(fill)) m_language.SelectFillPattern(*pattern);
  m_language.SetTransparencyMode(RopsDifferOf(fill) ? 1 : 0);
  m_language.SetPixelPlacement(1);
  m_language.EndPolyline();
  m_language.Vector("FP%d", fill.dwFillMode == FILLMODE_ALTERNATE ? 0 : 1);
}

LONG CObjVirtualDevice::NeedsSecondPass() const {
  if ((m_pCurrentFill && m_pCurrentFill->lPass >= 2) || (m_pCurrentStroke && m_pCurrentStroke->lPass >= 2)) return 0;
  const _TFillDescription* description = m_pCurrentFill ? m_pCurrentFill : m_pCurrentStroke;
  return description && RopsDifferOf(*description) ? VD_REPLAY : 0;
}

void CObjVirtualDevice::SelectStrokePen(const _TStrokeDescription& stroke) {
  ScreenedVectorsOff();
  SelectPen(stroke.dwColor, stroke.lWidth);
  if (CLanguagePattern* pattern = LoadBrushPattern(stroke)) m_language.SelectStrokePattern(*pattern);
  m_language.SetTransparencyMode(RopsDifferOf(stroke) ? 1 : 0);
}

RECTL CObjVirtualDevice::WholeBand() const {
  return RECTL{0, 0, m_rclBand.right - m_rclBand.left, m_rclBand.bottom - m_rclBand.top};
}

void CObjVirtualDevice::OpenPath(ULONG count, const POINTL* points, bool polygon) {
  if (count == 0 || !points) {
    if (polygon) m_language.SetPolygonMode(0);
    return;
  }
  MoveTo(points[0]);
  if (polygon) m_language.SetPolygonMode(0);
  PolyLineTo(count - 1, points + 1);
}

// Rectangles.

LONG CObjVirtualDevice::StartFillRects(_TFillDescription* fill, ULONG count, const RECTL* rects) {
  if (!fill) {
    ZLogMessage(LogLevel::Error, u"CObjVirtualDevice::StartFillRects", __LINE__, u"No fill description.");
    return 0;
  }
  m_pCurrentFill = fill;
  ApplyPassRop(*fill);
  m_language.SetInputWindow(WholeBand());
  SelectPixelPlacement(*fill);
  ScreenedVectorsOff();
  SelectPen(fill->dwColor, 0);
  m_language.SetFillType(1, 0);
  SelectPen(fill->dwColor, 0);
  if (CLanguagePattern* pattern = LoadBrushPattern(*fill)) {
    m_language.SelectStrokePattern(*pattern);
    m_language.SelectFillPattern(*pattern);
  }
  m_language.SetTransparencyMode(RopsDifferOf(*fill) ? 1 : 0);
  SetLineAttributes(nullptr);
  FillRects(count, rects);
  return VD_TAKEN;
}

void CObjVirtualDevice::FillRects(ULONG count, const RECTL* rects) {
  if (!rects || count == 0) return;
  // The language takes a signed count; a larger batch goes in pieces.
  constexpr ULONG kLargestBatch = 0x7FFFFFFF;
  while (count > 0) {
    const ULONG batch = std::min(count, kLargestBatch);
    m_language.FillRects(rects, static_cast<LONG>(batch));
    rects += batch;
    count -= batch;
  }
  m_language.SetRelativeCoordinates(TRUE);
}

LONG CObjVirtualDevice::EndFillRects() {
  const LONG answer = NeedsSecondPass();
  m_pCurrentFill = nullptr;
  return answer;
}

// Paths.

bool CObjVirtualDevice::RefusesStroke(const _TStrokeDescription& stroke) const {
  return stroke.dwBezier && stroke.lWidth > 1 && stroke.lStyleKind != STROKE_STYLE_SOLID;
}

LONG CObjVirtualDevice::StartStrokePath(_TStrokeDescription* stroke, const RECTL* clipBounds, ULONG count,
                                        const POINTL* points) {
  if (!stroke || RefusesStroke(*stroke)) return 0;
  m_pCurrentStroke = stroke;
  ApplyPassRop(*stroke);
  // A wide stroke's points are its corners, joined, and none is pulled in as a thin stroke's end
  // point is on a centred grid.
  if (IsWide(*stroke)) {
    PlaceOnGridIntersections();
  } else {
    SelectPixelPlacement(*stroke);
  }
  SelectStrokePen(*stroke);
  m_language.SetInputWindow(clipBounds ? *clipBounds : WholeBand());
  SetLineAttributes(stroke);
  OpenPath(count, points, false);
  return VD_TAKEN;
}

LONG CObjVirtualDevice::EndStrokePath() {
  SendHeldFigure(false);
  const LONG answer = NeedsSecondPass();
  m_pCurrentStroke = nullptr;
  return answer;
}

void CObjVirtualDevice::MoveTo(const POINTL& point) {
  SendHeldFigure(false);
  m_figure.start = m_figure.last = point;
  m_language.MoveTo(Converted(point));
}

bool CObjVirtualDevice::HoldsFigure() const { return !m_bPolygon && m_pCurrentStroke && IsWide(*m_pCurrentStroke); }

void CObjVirtualDevice::CloseFigure() {
  if (m_bPolygon) {
    m_language.SetPolygonMode(1);
    return;
  }
  SendHeldFigure(SamePoint(m_figure.last, m_figure.start));
}

void CObjVirtualDevice::SendHeldFigure(bool closed) {
  std::vector<POINTL> points = std::move(m_figure.held);
  m_figure.held.clear();
  // The printer joins the points of one line only, and ends a line with its caps even where it
  // comes back to its start: a closed wide figure is edged as a polygon, which has no ends, is
  // joined at every corner and runs its line type once around.
  if (closed && points.size() >= 2) {
    points.pop_back();
    m_language.SetPolygonMode(0);
    SendLine(static_cast<ULONG>(points.size()), points.data());
    m_language.SetPolygonMode(1);
    m_language.SetPolygonMode(2);
    m_language.EndPolyline();
    m_language.Vector("EP");
    return;
  }
  SendLine(static_cast<ULONG>(points.size()), points.data());
}

void CObjVirtualDevice::PolyLineTo(ULONG count, const POINTL* points) {
  if (!points || count == 0) return;
  m_figure.last = points[count - 1];
  if (HoldsFigure()) {
    m_figure.held.insert(m_figure.held.end(), points, points + count);
    return;
  }
  SendLine(count, points);
}

void CObjVirtualDevice::SendLine(ULONG count, const POINTL* points) {
  if (!points || count == 0) return;
  m_language.SetRelativeCoordinates(TRUE);
  for (ULONG i = 0; i < count; ++i) m_language.CQXGL2Context::PolyLineTo(Converted(points[i]));
  m_language.SetRelativeCoordinates(FALSE);
}

void CObjVirtualDevice::PolyBezierTo(ULONG count, const POINTL* points) {
  // A wide stroke's curves are points of its line, joined to the sides before and after them as the
  // line's corners are; a curve of its own would end the line there, unjoined.
  if (count > 0 && points && count % 3 == 0 && !m_bPolygon && m_pCurrentStroke && IsWide(*m_pCurrentStroke)) {
    std::vector<POINTL> flattened;
    POINTL from = m_figure.last;
    for (ULONG i = 0; i < count; i += 3) {
      FlattenCurve(from, points + i, flattened);
      from = points[i + 2];
    }
    PolyLineTo(static_cast<ULONG>(flattened.size()), flattened.data());
    return;
  }
  if (count > 0 && points) m_figure.last = points[count - 1];
  m_language.SetRelativeCoordinates(TRUE);
  if (count > 0 && points) {
    m_language.EndPolyline();
    m_language.Vector("PD");
    if (count % 3 == 0) {
      for (ULONG i = 0; i < count; ++i) {
        const POINTL point = Converted(points[i]);
        const POINTL plotter = m_language.ToPlotterUnits(point, TRUE);
        const bool first = i % kBezierPointsPerCommand == 0;
        if (first) m_language.Vector(m_language.CQXGL2Context::IsRelative() ? "BR" : "BZ");
        m_language.Vector(first ? "%ld,%ld" : ",%ld,%ld", static_cast<long>(plotter.x), static_cast<long>(plotter.y));
        if (i % 3 == 2) m_language.SetCurrentPosition(point);
      }
    }
  }
  m_language.SetRelativeCoordinates(FALSE);
}

LONG CObjVirtualDevice::StartFillPath(_TFillDescription* fill, const RECTL* clipBounds, ULONG count,
                                      const POINTL* points) {
  if (!fill) {
    ZLogMessage(LogLevel::Error, u"CObjVirtualDevice::StartFillPath", __LINE__, u"No fill description.");
    return 0;
  }
  return StartPolygon(fill, nullptr, clipBounds, count, points);
}

LONG CObjVirtualDevice::StartPolygon(_TFillDescription* fill, _TStrokeDescription* stroke, const RECTL* clipBounds,
                                     ULONG count, const POINTL* points) {
  m_pCurrentFill = fill;
  m_pCurrentStroke = stroke;
  m_bPolygon = TRUE;
  ApplyPassRop(stroke ? *stroke : *fill);
  // The polygon is sent under the placement it is filled under: its vertices are its outline, and
  // under placement 0 each would be pulled a pixel back towards the one before it, as a stroke's
  // end point is.
  PlaceOnGridIntersections();
  m_language.SetInputWindow(clipBounds ? *clipBounds : WholeBand());
  m_language.SetTransparencyMode(0);
  SetLineAttributes(stroke);
  OpenPath(count, points, true);
  return VD_TAKEN;
}

LONG CObjVirtualDevice::EndFillPath() {
  m_language.SetPolygonMode(2);
  if (m_pCurrentFill) FillPolygon(*m_pCurrentFill);
  m_bPolygon = FALSE;
  const LONG answer = NeedsSecondPass();
  m_pCurrentFill = nullptr;
  return answer;
}

LONG CObjVirtualDevice::StartStrokeAndFillPath(_TStrokeDescription* stroke, _TFillDescription* fill,
                                               const RECTL* clipBounds, ULONG count, const POINTL* points) {
  if (!stroke || !fill || RefusesStroke(*stroke)) return 0;
  return StartPolygon(fill, stroke, clipBounds, count, points);
}

LONG CObjVirtualDevice::EndStrokeAndFillPath() {
  m_language.SetPolygonMode(2);
  if (m_pCurrentFill) FillPolygon(*m_pCurrentFill);
  if (m_pCurrentStroke) {
    SelectStrokePen(*m_pCurrentStroke);
    SelectPixelPlacement(*m_pCurrentStroke);
  }
  m_language.EndPolyline();
  m_language.Vector("EP");
  m_bPolygon = FALSE;
  const LONG answer = NeedsSecondPass();
  m_pCurrentFill = nullptr;
  m_pCurrentStroke = nullptr;
  return answer;
}

// Pages.

void CObjVirtualDevice::SendNullData2Device() { m_language.SendNullData2Device(); }

void CObjVirtualDevice::ReleaseDataDump() { m_language.SetDataDump(nullptr); }

BOOL CObjVirtualDevice::StartPage(DWORD pageNumber) {
  if (!m_pJob) {
    ZLogMessage(LogLevel::Error, u"CObjVirtualDevice::StartPage", __LINE__, u"No job settings for page %lu.",
                static_cast<unsigned long>(pageNumber));
    return FALSE;
  }
  FreeFontCache();
  ILanguageJob* job = m_pJob->LanguageJob();
  m_dwPageRotation = job->GetPageRotation();
  if (!m_language.InitPage(job)) {
    ZLogMessage(LogLevel::Error, u"CObjVirtualDevice::StartPage", __LINE__, u"The page's languages refused the job.");
    return FALSE;
  }
  m_bPageStarted = TRUE;
  m_language.SetLargestStep(kLargestCursorStep);
  m_language.StartPage(job);
  m_language.SetTransparentColor(kPageTransparentColor);
  m_bSourceTransparent = FALSE;
  return TRUE;
}

BOOL CObjVirtualDevice::EndPage(DWORD copies, BOOL removeMarginBetweenPages, BOOL printArea) {
  FreeFontCache();
  // Counts beyond what the command carries stay out of range rather than wrap.
  const LONG count = static_cast<LONG>(std::min<DWORD>(copies, kLargestCopies + 1));
  if (count >= 1 && count <= kLargestCopies) m_language.EndPolyline();
  m_language.EndPage(count, printArea, removeMarginBetweenPages, m_pJob ? m_pJob->LanguageJob() : nullptr);
  return TRUE;
}
