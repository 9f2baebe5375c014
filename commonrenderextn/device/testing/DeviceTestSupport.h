// Test support, included only by test programs: a virtual device that writes every call it
// receives as one readable line, so that drawing tests compare tables of expected calls, and that
// answers the Start, End and raster-source operations as the test sets it up.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commonrenderextn/device/CVirtualDevice.h"

namespace devicetest {

// "(l,t,r,b)".
std::string Text(const RECTL& r);
// "(x,y)".
std::string Text(const POINTL& p);
// "0x%X".
std::string Hex(DWORD value);
// "pass=1 colour=0x.. brush=none|#n origin=(x,y) rop4=0x.. mode=1".
std::string Text(const _TFillDescription& fill);

// A complex region given as a list of rectangles (top to bottom, then left to right, as the
// engine enumerates them), handed out in batches of up to 32.
class CRectListClipping : public CDrvClipping {
 public:
  CRectListClipping(const RECTL& bounds, std::vector<RECTL> rects) : CDrvClipping(bounds), m_rects(std::move(rects)) {}
  BOOL HasClipObject() const override { return TRUE; }
  ULONG StartEnum() override {
    m_next = 0;
    return static_cast<ULONG>(m_rects.size());
  }
  BOOL EnumRects() override {
    m_enum.c = 0;
    while (m_next < m_rects.size() && m_enum.c < kBatchSize) m_enum.arcl[m_enum.c++] = m_rects[m_next++];
    return m_next < m_rects.size();
  }
  // The column list as last built.
  const std::vector<RECTL>& Columns() const { return m_columns; }

 private:
  std::vector<RECTL> m_rects;
  size_t m_next = 0;
};

class CRecordingVirtualDevice : public CVirtualDevice {
 public:
  explicit CRecordingVirtualDevice(DWORD caps = 0) { m_dwCaps = caps; }

  // The calls so far, one line each; TakeCalls empties the list.
  std::vector<std::string> calls;
  std::vector<std::string> TakeCalls();

  // Answers. The End operations take their answers from the front of the queue (0 when empty).
  LONG startFillRects = VD_TAKEN;
  LONG startPath = VD_TAKEN;
  std::deque<LONG> endAnswers;
  std::deque<LONG> setRasterSourceAnswers;  // front first; RASTER_SOURCE_ROWS when empty
  BYTE queryRasterFormat = 0;
  DWORD queryTextMethod = TEXTOUTPUTMETHOD_RASTER;
  // Run on StartRaster after it is recorded (a device adjusting the description).
  std::function<void(_TRasterDescription*)> onStartRaster;
  // Run on every SendRasterRect and DrawGlyphBitmap; its text is appended to the recorded line.
  std::function<std::string(_TRasterPart*)> describePart;

  void SetDataDump(CDataDump* dump) override;
  void SetBandRect(const RECTL& rect) override;
  void QueryRasterFormat(_TRasterFormatQuery* query) override;
  LONG StartFillRects(_TFillDescription* fill, ULONG count, const RECTL* rects) override;
  void FillRects(ULONG count, const RECTL* rects) override;
  LONG EndFillRects() override;
  LONG StartStrokePath(_TStrokeDescription* stroke, const RECTL* clipBounds, ULONG count,
                       const POINTL* points) override;
  LONG EndStrokePath() override;
  void MoveTo(const POINTL& point) override;
  void CloseFigure() override;
  void PolyLineTo(ULONG count, const POINTL* points) override;
  void PolyBezierTo(ULONG count, const POINTL* points) override;
  LONG StartFillPath(_TFillDescription* fill, const RECTL* clipBounds, ULONG count, const POINTL* points) override;
  LONG EndFillPath() override;
  LONG StartStrokeAndFillPath(_TStrokeDescription* stroke, _TFillDescription* fill, const RECTL* clipBounds,
                              ULONG count, const POINTL* points) override;
  LONG EndStrokeAndFillPath() override;
  LONG StartRaster(_TRasterDescription* raster) override;
  LONG SetRasterSource(_TBitmapObjects* source, _TBitmapObjects* mask, _TRasterDescription* raster) override;
  LONG EndRaster() override;
  void SendRasterRect(_TRasterPart* part) override;
  void QueryTextMethod(_TTextQuery* query) override;
  void StartText(_TTextDescription* text, _TTextFont* font, const RECTL* clip) override;
  LONG DrawDownloadedChar(DWORD code, const POINTL& position) override;
  void DownloadCharBitmap(_TGlyphRecord* glyph) override;
  void DrawGlyphBitmap(_TRasterPart* glyph) override;
  LONG Reserved(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c) override;

 private:
  LONG End(const char* name);
  LONG StartPath(const std::string& head, const RECTL* clipBounds, ULONG count, const POINTL* points);
  void RecordPart(const char* name, _TRasterPart* part);
};

}  // namespace devicetest
