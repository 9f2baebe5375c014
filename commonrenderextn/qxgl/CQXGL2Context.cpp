/*
 * Turns page geometry, pen and line settings, points and rectangles into command text, which
 * leaves through the subclass's WriteCommand. Init takes size, rotation and resolution from the
 * job and resets the remembered printer state, so it has to run before the page set-up and drawing
 * methods. Setters with a remembered value compare it first, close an open polyline, write the
 * command and then store the new value. MoveTo, PolyLineTo and FillRects instead keep one "PE"
 * open across calls and update the subclass's current position, from which relative coordinates
 * are computed.
 */
#include "commonrenderextn/qxgl/CQXGL2Context.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/language/CommandLanguage.h"
#include "commonrenderextn/language/ILanguageJob.h"
#include "commonrenderextn/language/PageCoordinates.h"
#include "commonrenderextn/qxgl/QXGL2Numbers.h"
#include "commonrenderextn/settings/JobMode.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

// Widths from 0 to 45 index the tables directly; SetPenWidth computes larger ones, so this count
// and the three tables must change together.
constexpr LONG kPenWidthEntries = 46;

// Pen widths 0..45 device pixels in hundredths of a millimetre.
constexpr WORD kPenWidths300[kPenWidthEntries] = {
    13,  13,  21,  30,  38,  47,  55,  64,  72,  80,  89,  97,  106, 114, 123, 131, 140, 148, 157, 165, 174, 182, 191,
    199, 207, 216, 224, 233, 241, 250, 258, 267, 275, 284, 292, 301, 309, 318, 326, 334, 343, 351, 360, 368, 377, 385};
constexpr WORD kPenWidths600[kPenWidthEntries] = {
    8,   8,   13,  17,  21,  25,  30,  34,  38,  42,  47,  51,  55,  59,  64,  68,  72,  76,  80,  85,  89,  93,  97,
    102, 106, 110, 114, 119, 123, 127, 131, 135, 140, 144, 148, 152, 157, 161, 165, 169, 174, 178, 182, 186, 191, 195};
constexpr WORD kPenWidths1200[kPenWidthEntries] = {6,  6,  8,  11, 13, 15, 17, 19, 21, 23, 25, 28, 30, 32, 34, 36,
                                                   38, 40, 42, 44, 47, 49, 51, 53, 55, 57, 59, 61, 64, 66, 68, 70,
                                                   72, 74, 76, 78, 80, 83, 85, 87, 89, 91, 93, 95, 97, 100};

// Marks "no window sent yet". Init stores it so that the first real window differs and is written;
// it must stay a value that no caller passes as a window.
constexpr RECTL kNoWindow{-1001, -1001, -1000, -1000};
constexpr POINTL kNoPoint{-1000, -1000};
constexpr RECTL kNoScale{-1000, -1000, -1000, -1000};
constexpr LONG kLargestPenNumber = 999;

// Callers do the arithmetic in 64 bits and narrow here, so that a coordinate at the edge of the
// 32-bit range saturates instead of wrapping.
LONG Clamped(int64_t value) { return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// value x numerator / denominator, rounded half away from zero, clamped to 32 bits.
LONG MulDivClamped(int64_t value, int64_t numerator, int64_t denominator) {
  // A zero divisor gives -1 instead of a trap, as the Windows MulDiv function does.
  if (denominator == 0) return -1;
  // The product of two 64-bit values needs up to 127 bits, so it is formed in 128 bits and clamped
  // only after rounding.
  const __int128 product = static_cast<__int128>(value) * numerator;
  __int128 quotient = product / denominator;
  const __int128 remainder = product % denominator;
  const __int128 absRemainder = remainder < 0 ? -remainder : remainder;
  const __int128 absDenominator = denominator < 0 ? -denominator : denominator;
  // Division truncates towards zero, so a remainder of at least half the divisor moves the
  // quotient one step away from zero: 5/2 gives 2 and then 3, -5/2 gives -2 and then -3.
  if (absRemainder * 2 >= absDenominator) quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
  if (quotient > INT32_MAX) return INT32_MAX;
  if (quotient < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(quotient);
}

bool SameRect(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SamePoint(const POINTL& a, const POINTL& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// The palette receives a reference to a context that is still being constructed. Its constructor
// must not call back into it, because WriteCommand has no implementation at that point.
CQXGL2Context::CQXGL2Context() : m_Palette(*this) {}

CQXGL2Context::~CQXGL2Context() {
  ZLogMessage(LogLevel::Verbose, u"CQXGL2Palette::~CQXGL2Palette", __LINE__, u"Entering");
}

// Sets the geometry and then the remembered state. Values such as fill type 1 and transparency 1
// stand for what the printer has after a reset, so setting them again writes nothing; -1 and the
// "none" markers make the first real value go out.
BOOL CQXGL2Context::Init(ILanguageJob* job) {
  if (job) {
    LONG width = 0, height = 0;
    job->GetPrintableExtent(&width, &height);
    m_lPrintableWidth = width;
    m_dwRotation = job->GetPageRotation();
    m_lResolution = job->GetResolution() > 0 ? job->GetResolution() : kDefaultResolution;
    // Uses m_dwRotation and m_lResolution, so both must be assigned first.
    DeviceToPlotterSize(SIZEL{width, height}, &m_szPlotter, &m_sPlotRotation);
  } else {
    m_ptOrigin = {0, 0};
    // Without a job the page is letter size in plotter units: 8.5 x 1016 = 8636 and 11 x 1016 =
    // 11176.
    m_szPlotter = {8636, 11176};
    m_lPrintableWidth = 0;
    m_dwRotation = 0;
    m_lResolution = kDefaultResolution;
    m_sPlotRotation = 90;
  }
  // Resolutions other than 300 and 1200 fall back to the 600 dpi table.
  m_pwPenWidths = m_lResolution == 300 ? kPenWidths300 : m_lResolution == 1200 ? kPenWidths1200 : kPenWidths600;
  m_Palette.Init();
  m_lPixelPlacement = 0;
  m_lCurrentPen = -1;
  m_bRelative = FALSE;
  m_lLineType = 0;
  m_lPolygonMode = 2;
  m_bEndPointAdjustment = TRUE;
  // An id of -1 marks a slot as empty, which keeps SameLineType from matching it.
  for (UserLineType& slot : m_aLineTypes) slot = UserLineType{-1, 0, 0, 0, 0, {}};
  m_lLineJoin = -1;
  m_lLineCap = -1;
  m_lMiterLimit = 5000;
  m_rcLastWindow = kNoWindow;
  m_ptLastP1 = m_ptLastP2 = kNoPoint;
  m_rcLastScale = kNoScale;
  m_bPolylineOpen = FALSE;
  m_bRectangleRun = FALSE;
  m_lFillType = 1;
  m_lFillOption = 0;
  m_lScreenType = 0;
  m_lScreenOption = 0;
  m_szFrame = {0, 0};
  m_bFrameSizeSet = FALSE;
  m_lTransparency = 1;
  return TRUE;
}

// Swaps the sides for a rotated page, adds one pixel to both and scales to plotter units. At 300
// dpi an unrotated 2550 x 3300 gives 2551 x 1016 / 300 = 8639 and 3301 x 1016 / 300 = 11179. A
// page wider than it is high gets rotation 180, otherwise 90.
void CQXGL2Context::DeviceToPlotterSize(const SIZEL& size, SIZEL* plotterSize, SHORT* rotation) {
  const LONG w = Rotated() ? size.cy : size.cx;
  const LONG h = Rotated() ? size.cx : size.cy;
  plotterSize->cx = MulDivClamped(int64_t{w} + 1, kPlotterUnitsPerInch, m_lResolution);
  plotterSize->cy = MulDivClamped(int64_t{h} + 1, kPlotterUnitsPerInch, m_lResolution);
  *rotation = plotterSize->cy < plotterSize->cx ? 180 : 90;
}

// Replaces the plotter size found by Init, so it belongs after Init, which also clears the frame
// flag. The full frame is kept for ToPlotterUnits.
void CQXGL2Context::RecordFrameSize(const SIZEL& frameSize) {
  m_szFrame = frameSize;
  m_bFrameSizeSet = TRUE;
  // Takes off the pixel that DeviceToPlotterSize adds, on the side that becomes the plotter
  // height. At 300 dpi an unrotated height of 3300 thus gives exactly 11176, while the width still
  // gains its extra pixel.
  const SIZEL size = Rotated() ? SIZEL{Clamped(int64_t{frameSize.cx} - 1), frameSize.cy}
                               : SIZEL{frameSize.cx, Clamped(int64_t{frameSize.cy} - 1)};
  DeviceToPlotterSize(size, &m_szPlotter, &m_sPlotRotation);
}

void CQXGL2Context::Vector(const char* format, ...) {
  char text[128];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  // vsnprintf returns the length the full text would have had, so the count is capped at the 127
  // characters the buffer really holds. An error or an empty text writes nothing.
  if (length > 0)
    WriteCommand(text, static_cast<DWORD>(std::min<int>(length, sizeof(text) - 1)), command_language::kVector);
}

// Inside "PE" the printer reads characters as encoded numbers, so a plain command must be preceded
// by this terminator. The rectangle run ends too, because its "9" belongs to the polyline being
// closed.
void CQXGL2Context::ClosePolyline() {
  if (m_bPolylineOpen) WriteCommand(";", 1, command_language::kVector);
  m_bPolylineOpen = FALSE;
  m_bRectangleRun = FALSE;
}

// Does nothing when a polyline is already open, which lets consecutive moves, lines and rectangles
// share one "PE".
void CQXGL2Context::OpenPolyline() {
  if (!m_bPolylineOpen) WriteCommand("PE", 2, command_language::kVector);
  m_bPolylineOpen = TRUE;
}

void CQXGL2Context::EndPolyline() { ClosePolyline(); }

void CQXGL2Context::WriteEncodedPoint(const char* prefix, const POINTL& plotterPoint) {
  // Leaves 8 bytes for the prefix and room for two encoded numbers; a longer prefix would overrun
  // the array.
  BYTE bytes[8 + 2 * qxgl2::kMaxEncodedNumber];
  DWORD length = 0;
  for (const char* p = prefix; *p; ++p) bytes[length++] = static_cast<BYTE>(*p);
  length += qxgl2::EncodePENumber(plotterPoint.x, bytes + length);
  length += qxgl2::EncodePENumber(plotterPoint.y, bytes + length);
  WriteCommand(bytes, length, command_language::kVector);
}

// "IN" resets the printer, but the remembered values are not touched here. They must already
// describe a reset printer, as they do after Init.
void CQXGL2Context::BeginPlot() {
  Vector("BP5,1");
  Vector("INWU0");
  SetNumberOfPens(m_Palette.GetNumberOfPens());
}

// "PS" takes the length first, hence cy before cx. The scaling points span one inch with y
// pointing down, "IR" then moves the first point to the top of the page with the second following
// it, and "SC" divides that inch into m_lResolution units.
void CQXGL2Context::SetPageSize() {
  Vector("PS%ld,%ld", static_cast<long>(m_szPlotter.cy), static_cast<long>(m_szPlotter.cx));
  SetRotation(m_sPlotRotation);
  SetScalingPoints(POINTL{0, 0}, POINTL{kPlotterUnitsPerInch, -kPlotterUnitsPerInch});
  SetRelativeScalingPoints(0, 100);
  SetScale(m_lResolution, m_lResolution);
}

// Starts a further frame without a reset or a new page size: "FR" advances by the plotter height.
// Scaling points and scale are written again only if they changed, whereas "IR" is not remembered
// and goes out on each call.
void CQXGL2Context::ContinuePlot() {
  Vector("WU0");
  SetNumberOfPens(CQXGL2Palette::kPens);
  Vector("FR%ld", static_cast<long>(m_szPlotter.cy));
  SetRotation(m_sPlotRotation);
  SetScalingPoints(POINTL{0, 0}, POINTL{kPlotterUnitsPerInch, -kPlotterUnitsPerInch});
  SetRelativeScalingPoints(0, 100);
  SetScale(m_lResolution, m_lResolution);
}

void CQXGL2Context::SetNumberOfPens(LONG count) { Vector("NP%d", static_cast<int>(count)); }

// Angles other than these three, 0 included, write nothing.
void CQXGL2Context::SetRotation(LONG angle) {
  if (angle == 90 || angle == 180 || angle == 270) Vector("RO%d", static_cast<int>(angle));
}

void CQXGL2Context::SetScalingPoints(const POINTL& p1, const POINTL& p2) {
  if (SamePoint(p1, m_ptLastP1) && SamePoint(p2, m_ptLastP2)) return;
  ClosePolyline();
  // Turns user scaling off before moving the points. The coordinates are split over two writes
  // that form one command, so nothing may be written between them.
  Vector("SC;IP%ld", static_cast<long>(p1.x));
  Vector(",%ld,%ld,%ld", static_cast<long>(p1.y), static_cast<long>(p2.x), static_cast<long>(p2.y));
  m_ptLastP1 = p1;
  m_ptLastP2 = p2;
}

void CQXGL2Context::SetRelativeScalingPoints(LONG x, LONG y) {
  ClosePolyline();
  Vector("IR%ld,%ld", static_cast<long>(x), static_cast<long>(y));
}

void CQXGL2Context::SetScale(LONG xmax, LONG ymax) {
  const RECTL scale{0, 0, xmax, ymax};
  if (SameRect(scale, m_rcLastScale)) return;
  // A zero extent cannot define a scale, so "SC" is sent without parameters, which switches
  // scaling off.
  if (xmax == 0 || ymax == 0) {
    ClosePolyline();
    Vector("SC");
  } else if (xmax > 0 && ymax > 0) {
    ClosePolyline();
    Vector("SC%ld,%ld", 0L, static_cast<long>(xmax));
    Vector(",%ld,%ld", 0L, static_cast<long>(ymax));
  }
  m_rcLastScale = scale;
}

// With placement 0 the rectangle's exclusive edges become the last pixels covered; with placement
// 1 it is returned unchanged. {10, 20, 110, 70} becomes {10, 20, 109, 69}, or {11, 20, 110, 69} on
// a rotated page, where the left edge gives way instead of the right.
RECTL CQXGL2Context::AdjustedCorners(const RECTL& rect) const {
  RECTL adjusted = rect;
  if (m_lPixelPlacement == 0) {
    adjusted.bottom = Clamped(int64_t{rect.bottom} - 1);
    if (Rotated()) {
      adjusted.left = Clamped(int64_t{rect.left} + 1);
    } else {
      adjusted.right = Clamped(int64_t{rect.right} - 1);
    }
  }
  return adjusted;
}

// Remembers the window as passed, not the adjusted corners, so that SetPixelPlacement can derive
// the corners again for the new mode. The corners are absolute even while drawing is relative.
void CQXGL2Context::SetInputWindow(const RECTL& window) {
  if (SameRect(window, m_rcLastWindow)) return;
  const RECTL adjusted = AdjustedCorners(window);
  const POINTL topLeft = ToPlotterUnits(POINTL{adjusted.left, adjusted.top}, FALSE);
  const POINTL bottomRight = ToPlotterUnits(POINTL{adjusted.right, adjusted.bottom}, FALSE);
  ClosePolyline();
  Vector("IW%ld,%ld", static_cast<long>(topLeft.x), static_cast<long>(topLeft.y));
  Vector(",%ld,%ld", static_cast<long>(bottomRight.x), static_cast<long>(bottomRight.y));
  m_rcLastWindow = window;
}

// Makes the next SetInputWindow write its command even if the window has not changed.
void CQXGL2Context::ForgetInputWindow() { m_rcLastWindow = kNoWindow; }

void CQXGL2Context::SetAnchorCorner(const POINTL& point) {
  const POINTL plotter = ToPlotterUnits(point, FALSE);
  ClosePolyline();
  Vector("AC%ld,%ld", static_cast<long>(plotter.x), static_cast<long>(plotter.y));
}

void CQXGL2Context::SetScreenedVectors(LONG type, LONG option) {
  if (type == m_lScreenType && option == m_lScreenOption) return;
  ClosePolyline();
  if (type == 0) {
    Vector("SV");
  } else {
    Vector("SV%d,%d;", static_cast<int>(type), static_cast<int>(option));
  }
  m_lScreenType = type;
  m_lScreenOption = option;
}

void CQXGL2Context::SetFillType(LONG type, LONG option) {
  if (type == m_lFillType && option == m_lFillOption) return;
  ClosePolyline();
  if (type == 1) {
    Vector("FT");
  } else {
    Vector("FT%d,%d;", static_cast<int>(type), static_cast<int>(option));
  }
  m_lFillType = type;
  m_lFillOption = option;
}

// Mode 0 starts a polygon and mode 2 ends it. The position held at the start is restored at the
// end, so relative coordinates after the polygon are counted from where it began. The mode is
// written even when it repeats.
void CQXGL2Context::SetPolygonMode(LONG mode) {
  ClosePolyline();
  Vector("PM%d", static_cast<int>(mode));
  m_lPolygonMode = mode;
  if (mode == 0) {
    m_ptPolygon = *GetCurrentPosition();
  } else if (mode == 2) {
    SetCurrentPosition(m_ptPolygon);
  }
}

void CQXGL2Context::SetPixelPlacement(LONG mode) {
  if ((mode != 0 && mode != 1) || mode == m_lPixelPlacement) return;
  ClosePolyline();
  Vector(mode == 0 ? "PP0" : "PP1");
  m_lPixelPlacement = mode;
  // A copy is needed because ForgetInputWindow overwrites the field. The window is resent since
  // its corners depend on the placement mode; if none was sent yet, the copy equals the marker and
  // SetInputWindow returns at once.
  const RECTL window = m_rcLastWindow;
  ForgetInputWindow();
  SetInputWindow(window);
}

void CQXGL2Context::SetTransparency(LONG mode) {
  if (mode == m_lTransparency) return;
  ClosePolyline();
  Vector(mode == 1 ? "TR1" : "TR0");
  m_lTransparency = mode;
}

// "LA" takes the attribute kind first: 2 for joins here, 1 for caps and 3 for the miter limit
// below. Values outside 0 to 6 are ignored and leave the remembered join in place.
void CQXGL2Context::SetLineJoin(LONG join) {
  if (join < 0 || join >= 7 || join == m_lLineJoin) return;
  ClosePolyline();
  Vector("LA2,%d", static_cast<int>(join));
  m_lLineJoin = join;
}

void CQXGL2Context::SetLineCap(LONG cap) {
  if (cap < 0 || cap >= 5 || cap == m_lLineCap) return;
  ClosePolyline();
  Vector("LA1,%d", static_cast<int>(cap));
  m_lLineCap = cap;
}

void CQXGL2Context::SetMiterLimit(LONG thousandths) {
  if (thousandths < 0 || thousandths == m_lMiterLimit) return;
  char text[qxgl2::kMaxHundredthsText];
  qxgl2::FormatHundredths(thousandths, text);
  ClosePolyline();
  Vector("LA3,%s", text);
  m_lMiterLimit = thousandths;
}

// The count must already be validated as in SetLineStyle: a null dash pointer comes with a count
// of 0, which makes the compared range empty.
bool CQXGL2Context::SameLineType(const UserLineType& slot, const _TLineAttributes& attributes, LONG count) const {
  if (slot.lId < 0 || slot.lKind != attributes.lKind || slot.lCount != count || slot.lWidth != attributes.lWidth)
    return false;
  return std::equal(attributes.plDashes, attributes.plDashes + std::min(count, kUserLineTypeValues), slot.alValues);
}

// Kind 0 selects the solid line. For kinds 4 and 5 a matching slot is reused; otherwise "UL"
// defines the pattern in a slot and "LT" selects it with its total length. Other kinds leave the
// line type unchanged.
void CQXGL2Context::SetLineStyle(const _TLineAttributes& attributes) {
  if (attributes.lKind == 0) {
    if (m_lLineType == 0) return;
    ClosePolyline();
    Vector("LT");
    m_lLineType = 0;
    return;
  }
  if (attributes.lKind != 4 && attributes.lKind != 5) return;
  // A negative count or a missing array is logged below and then handled as a pattern without
  // dashes.
  const LONG count = attributes.plDashes ? std::max<LONG>(attributes.lCount, 0) : 0;
  if (attributes.lCount < 0 || (attributes.lCount > 0 && !attributes.plDashes)) {
    ZLogMessage(LogLevel::Warning, u"CQXGL2Context::SetLineStyle", __LINE__, u"Invalid dash count %d.",
                static_cast<int>(attributes.lCount));
  }

  UserLineType* slot = nullptr;
  for (UserLineType& candidate : m_aLineTypes) {
    if (SameLineType(candidate, attributes, count)) slot = &candidate;
  }
  if (!slot) {
    // Overwrites the slot that is not selected: id 6 while 5 is in use, otherwise id 5. The new id
    // therefore differs from m_lLineType, and the "LT" at the end is sent for it.
    const LONG index = m_lLineType == 5 ? 1 : 0;
    slot = &m_aLineTypes[index];
    const LONG id = index + 5;
    ClosePolyline();
    if (attributes.lKind == 4) {
      Vector("UL%d", static_cast<int>(id));
    } else {
      // A pattern starts with a dash for the printer, so one that starts with a gap gets a leading
      // dash of length zero.
      Vector("UL%d,0", static_cast<int>(id));
    }
    const LONG width = attributes.lWidth;
    const bool butt = attributes.lCap == 1;
    int64_t length = 0;
    for (LONG i = 0; i < count; ++i) {
      // Even entries are dashes for kind 4 and gaps for kind 5.
      const bool dash = (i % 2 == 0) == (attributes.lKind == 4);
      int64_t value = attributes.plDashes[i];
      if (!butt) {
        // Caps other than butt extend past both ends of a dash, so dashes shrink and gaps grow by
        // the pen width. With width 4, a dash of 10 is written as 6 and a gap of 6 as 6 + 4 + 1 =
        // 11.
        if (width > 1) value = dash ? std::max<int64_t>(value - width, 0) : value + width;
        if (!dash) value += 1;
      }
      const LONG written = Clamped(value);
      Vector(",%d", static_cast<int>(written));
      // A dash shortened below the pen width still marks the paper with its caps, so it counts as
      // one full width: at width 4 a dash of 3 is written as 0 but adds 4 to the length.
      length += (!butt && written < width) ? width : written;
    }
    slot->lId = id;
    slot->lLength = Clamped(length);
    slot->lKind = attributes.lKind;
    slot->lWidth = attributes.lWidth;
    slot->lCount = count;
    std::fill(std::begin(slot->alValues), std::end(slot->alValues), 0);
    std::copy(attributes.plDashes, attributes.plDashes + std::min(count, kUserLineTypeValues), slot->alValues);
  }
  if (slot->lId != m_lLineType) {
    m_lLineType = slot->lId;
    // Despite its name this holds hundredths of a millimetre. A length of 17 pixels at 300 dpi
    // gives 18 x 2540 / 300 = 152, and the next step passes 1520 thousandths to the formatter.
    const int64_t millimetres = (int64_t{slot->lLength} + 1) * 2540 / m_lResolution;
    char text[qxgl2::kMaxHundredthsText];
    qxgl2::FormatHundredths(MulDivClamped(millimetres * 1000, 1000, 100000), text);
    ClosePolyline();
    Vector("LT%d,%s,1", static_cast<int>(slot->lId), text);
  }
}

// Writes the id and size without a terminator, so pen numbers written next still belong to the
// same "RF". An id above 8 or a side above 128 is ignored.
void CQXGL2Context::DefineRasterFill(LONG id, LONG width, LONG height) {
  if (id < 0 || id > 8 || width < 0 || width > 128 || height < 0 || height > 128) return;
  ClosePolyline();
  Vector("RF%d,%ld,%ld", static_cast<int>(id), static_cast<long>(width), static_cast<long>(height));
  m_lRasterFillWidth = width;
}

// A relative result is measured from the current position, so callers must convert a point before
// they store it as the new position.
POINTL CQXGL2Context::ToPlotterUnits(const POINTL& point, BOOL relative) {
  const _TPageFrame frame{Rotated(), m_ptOrigin, m_bFrameSizeSet, m_szFrame.cx, m_lPrintableWidth};
  return ToPageCoordinates(point, relative, *GetCurrentPosition(), frame);
}

void CQXGL2Context::MoveTo(const POINTL& point) {
  const POINTL plotter = ToPlotterUnits(point, m_bRelative);
  OpenPolyline();
  // Leaves the polyline open, but the next rectangle must announce itself with "9" again.
  m_bRectangleRun = FALSE;
  // "<" lifts the pen for the next point and "=" makes that point absolute. Both apply to one
  // point only, so they are repeated as needed.
  WriteEncodedPoint(m_bRelative ? "<" : "<=", plotter);
  SetCurrentPosition(point);
}

// Draws to the point, stopping one pixel short when end-point adjustment is on and placement is 0,
// since the end of the line is exclusive.
void CQXGL2Context::PolyLineTo(const POINTL& point) {
  POINTL end = point;
  if (m_bEndPointAdjustment && m_lPixelPlacement == 0) {
    const POINTL current = *GetCurrentPosition();
    const int64_t dx = int64_t{point.x} - current.x;
    const int64_t dy = int64_t{point.y} - current.y;
    // An axis is shortened when its distance is more than half of the other's. From (0, 0), a line
    // to (100, 40) ends at (99, 40) and one to (100, 100) at (99, 99); a line of zero length is
    // unchanged.
    if (2 * std::llabs(dx) > std::llabs(dy)) end.x = Clamped(dx > 0 ? int64_t{point.x} - 1 : int64_t{point.x} + 1);
    if (2 * std::llabs(dy) > std::llabs(dx)) end.y = Clamped(dy > 0 ? int64_t{point.y} - 1 : int64_t{point.y} + 1);
  }
  const POINTL plotter = ToPlotterUnits(end, m_bRelative);
  if (!m_bPolylineOpen) {
    OpenPolyline();
  } else if (m_bRectangleRun) {
    // In a rectangle run the next numbers would be read as another rectangle, so the polyline is
    // closed and reopened before the line.
    WriteCommand(";PE", 3, command_language::kVector);
    m_bRectangleRun = FALSE;
  }
  WriteEncodedPoint(m_bRelative ? "" : "=", plotter);
  // Stores the shortened end, which is where the pen really is, so that the next relative point
  // starts from there.
  SetCurrentPosition(end);
}

// Writes the first rectangle in the caller's coordinate mode and the following ones relative to
// the one before, then restores the mode. The polyline stays open, so a later call can continue
// the same run without a new "9".
void CQXGL2Context::FillRects(const RECTL* rects, LONG count) {
  if (!rects || count <= 0) return;
  const BOOL savedRelative = m_bRelative;
  for (LONG i = 0; i < count; ++i) {
    const RECTL& rect = rects[i];
    // A rectangle one pixel high is drawn as a line along its top edge. On a rotated page with
    // placement 0 both ends shift by one pixel, matching the left edge that AdjustedCorners moves.
    if (int64_t{rect.bottom} - rect.top == 1) {
      const LONG shift = (Rotated() && m_lPixelPlacement == 0) ? 1 : 0;
      MoveTo(POINTL{Clamped(int64_t{rect.left} + shift), rect.top});
      PolyLineTo(POINTL{Clamped(int64_t{rect.right} + shift), rect.top});
    } else {
      if (!m_bRectangleRun) {
        OpenPolyline();
        WriteCommand("9", 1, command_language::kVector);
        m_bRectangleRun = TRUE;
      }
      const RECTL adjusted = AdjustedCorners(rect);
      const POINTL corner = ToPlotterUnits(POINTL{adjusted.left, adjusted.top}, m_bRelative);
      // A rectangle is four numbers: its corner and two signed extents. With placement 0, {10, 20,
      // 110, 70} has extents 99 and 49; on a rotated page the axes swap and they are 49 and -99.
      LONG numbers[4] = {corner.x, corner.y, 0, 0};
      if (Rotated()) {
        numbers[2] = Clamped(int64_t{adjusted.bottom} - adjusted.top);
        numbers[3] = Clamped(int64_t{adjusted.left} - adjusted.right);
      } else {
        numbers[2] = Clamped(int64_t{adjusted.right} - adjusted.left);
        numbers[3] = Clamped(int64_t{adjusted.bottom} - adjusted.top);
      }
      BYTE bytes[1 + 4 * qxgl2::kMaxEncodedNumber];
      DWORD length = 0;
      if (!m_bRelative) bytes[length++] = '=';
      for (LONG number : numbers) length += qxgl2::EncodePENumber(number, bytes + length);
      WriteCommand(bytes, length, command_language::kVector);
      // The corner, not the opposite end, becomes the position from which the next relative
      // rectangle is measured.
      SetCurrentPosition(POINTL{adjusted.left, adjusted.top});
    }
    m_bRelative = TRUE;
  }
  m_bRelative = savedRelative;
}

// Moves to the corner first because "RR" takes the opposite corner relative to the pen, and
// ToPlotterUnits measures it from the position MoveTo has just stored. The polyline must be closed
// before "RR" can be written.
void CQXGL2Context::FillRect(const RECTL& rect) {
  const RECTL adjusted = AdjustedCorners(rect);
  MoveTo(POINTL{adjusted.left, adjusted.top});
  ClosePolyline();
  const POINTL far = ToPlotterUnits(POINTL{adjusted.right, adjusted.bottom}, TRUE);
  Vector("RR%ld,%ld", static_cast<long>(far.x), static_cast<long>(far.y));
}

void CQXGL2Context::EnterLanguage() {
  // Sent with language 0 because this sequence is itself the switch; a vector write would ask for
  // the switch again.
  WriteCommand("\x1b%1B", 4, 0);
  SetTransparency(static_cast<LONG>(GetTransparencyMode()));
}

// Ends the page with the eject first and the copies last. Without a job only the eject is written,
// unless it is suppressed.
void CQXGL2Context::EndPage(LONG copies, BOOL fullEject, BOOL suppressEject, ILanguageJob* job) {
  ClosePolyline();
  if (!suppressEject) Vector(fullEject ? "PG1;" : "PG;");
  if (job && job->isLastPageInCopiesWithRMBPEnabled()) {
    Vector("PG;");
    job->SetFirstPagePending();
  }
  const JobMode* mode = job ? job->Mode() : nullptr;
  if (copies > 1 && mode && mode->IsObject() && job->CopiesByPageLanguage() &&
      (job->isRAWModeSpoolingEnabled() || !job->IsCollated())) {
    // "RP" counts the repeats after the first print, so three copies give "RP2".
    Vector("RP%d;", static_cast<int>(copies - 1));
  }
}

void CQXGL2Context::SetPenColor(LONG pen, DWORD color) {
  if (pen < 0 || pen > kLargestPenNumber) return;
  ClosePolyline();
  // The lowest byte of the colour is red, then green, then blue: 0x00332211 is written as
  // 17,34,51.
  Vector("PC%d,%ld", static_cast<int>(pen), static_cast<long>(color & 0xFF));
  Vector(",%ld,%ld", static_cast<long>((color >> 8) & 0xFF), static_cast<long>((color >> 16) & 0xFF));
}

void CQXGL2Context::SetPenWidth(LONG pen, LONG width) {
  if (width < 0 || pen < 0 || pen > kLargestPenNumber) return;
  const int64_t hundredths = width < kPenWidthEntries
                                 ? int64_t{m_pwPenWidths[width]}
                                 : (int64_t{m_lResolution} / 60 + 10 * int64_t{width} + 5) * 254 / m_lResolution;
  char text[qxgl2::kMaxHundredthsText];
  qxgl2::FormatHundredths(MulDivClamped(hundredths * 1000, 1000, 100000), text);
  ClosePolyline();
  Vector("PW%s,%d", text, static_cast<int>(pen));
}

// Changes the pen without ending the polyline. Like SelectPenCommand, it does not update
// m_lCurrentPen, which is left to SetCurrentPen.
void CQXGL2Context::SelectPenInPolyline(LONG pen) {
  OpenPolyline();
  BYTE bytes[1 + qxgl2::kMaxEncodedNumber] = {':'};
  const DWORD length = 1 + qxgl2::EncodePENumber(pen, bytes + 1);
  WriteCommand(bytes, length, command_language::kVector);
}

void CQXGL2Context::SelectPenCommand(LONG pen) {
  ClosePolyline();
  Vector("SP%d", static_cast<int>(pen));
}
