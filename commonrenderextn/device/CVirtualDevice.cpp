/*
 * Implements the device that refuses drawing calls: the primitives it is offered are declined, and
 * their follow-up calls do nothing. It also holds the state that derived devices share, namely the
 * band rectangle, the output sink, the clipping, the point buffer and the raster cache pointer. A
 * derived device overrides the calls it can draw, and the others fall through to the answers here.
 * Output goes through WriteBytes into the sink given to SetDataDump, so a sink has to be set
 * before bytes can get out.
 */
#include "commonrenderextn/device/CVirtualDevice.h"

#include "commonrenderextn/output/CDataDump.h"

// The empty parentheses after new zero the points. The array holds 31 points, one more than the
// capacity of 30 that the device reports.
CVirtualDevice::CVirtualDevice()
    : m_rclBand{},
      m_pDataDump(nullptr),
      m_pPoints(new POINTL[kPointBufferCapacity + 1]()),
      m_pRasterCache(nullptr),
      m_dwCaps(0),
      m_lPointCapacity(kPointBufferCapacity) {}

CVirtualDevice::~CVirtualDevice() = default;

// The device keeps the bare pointer and does not delete it, so the sink must outlive its use here;
// null detaches it.
void CVirtualDevice::SetDataDump(CDataDump* dump) { m_pDataDump = dump; }

void CVirtualDevice::SetBandRect(const RECTL& rect) { m_rclBand = rect; }

DWORD CVirtualDevice::WriteBytes(const void* bytes, DWORD count) {
  if (!m_pDataDump || !bytes || count == 0) return 0;
  return m_pDataDump->Write(bytes, count);
}

// The refusals of a device that does not handle a drawing call.
namespace {
// Not the same as VD_TAKEN, which is 2: a caller has to compare with VD_TAKEN, because a test for
// nonzero would read this refusal as acceptance.
constexpr LONG kNotTaken = 1;
constexpr LONG kNoReplay = 0;
constexpr LONG kRefused = 0;
constexpr LONG kDownloadFirst = 1;
}  // namespace

void CVirtualDevice::QueryRasterFormat(_TRasterFormatQuery* query) {
  if (query) query->bFormat = 0;
}
LONG CVirtualDevice::StartFillRects(_TFillDescription*, ULONG, const RECTL*) { return kNotTaken; }
void CVirtualDevice::FillRects(ULONG, const RECTL*) {}
LONG CVirtualDevice::EndFillRects() { return kNoReplay; }
LONG CVirtualDevice::StartStrokePath(_TStrokeDescription*, const RECTL*, ULONG, const POINTL*) { return kRefused; }
LONG CVirtualDevice::EndStrokePath() { return kNoReplay; }
void CVirtualDevice::MoveTo(const POINTL&) {}
void CVirtualDevice::CloseFigure() {}
void CVirtualDevice::PolyLineTo(ULONG, const POINTL*) {}
void CVirtualDevice::PolyBezierTo(ULONG, const POINTL*) {}
LONG CVirtualDevice::StartFillPath(_TFillDescription*, const RECTL*, ULONG, const POINTL*) { return kNotTaken; }
LONG CVirtualDevice::EndFillPath() { return kNoReplay; }
LONG CVirtualDevice::StartStrokeAndFillPath(_TStrokeDescription*, _TFillDescription*, const RECTL*, ULONG,
                                            const POINTL*) {
  return kRefused;
}
LONG CVirtualDevice::EndStrokeAndFillPath() { return kNoReplay; }
LONG CVirtualDevice::StartRaster(_TRasterDescription*) { return kRefused; }
LONG CVirtualDevice::SetRasterSource(_TBitmapObjects*, _TBitmapObjects*, _TRasterDescription*) { return kRefused; }
LONG CVirtualDevice::EndRaster() { return kNoReplay; }
void CVirtualDevice::SendRasterRect(_TRasterPart*) {}
// Leaves the query as it came, so a default-built one keeps TEXTOUTPUTMETHOD_RASTER.
void CVirtualDevice::QueryTextMethod(_TTextQuery*) {}
void CVirtualDevice::StartText(_TTextDescription*, _TTextFont*, const RECTL*) {}
LONG CVirtualDevice::DrawDownloadedChar(DWORD, const POINTL&) { return kDownloadFirst; }
void CVirtualDevice::DownloadCharBitmap(_TGlyphRecord*) {}
void CVirtualDevice::DrawGlyphBitmap(_TRasterPart*) {}
LONG CVirtualDevice::Reserved(ULONG_PTR, ULONG_PTR, ULONG_PTR) { return kRefused; }
