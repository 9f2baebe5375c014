/*
 * Implements a device for tests that writes the drawing calls it receives as lines of text into
 * one list, in the order they arrive. Its answers come from values or queues that the test fills
 * beforehand, so a test can play a device that takes, refuses or replays a primitive. The test
 * then fetches the list with TakeCalls and compares it with the expected lines. Those comparisons
 * are exact, so a change to the wording or spacing here changes what tests must expect.
 */
#include "DeviceTestSupport.h"

#include <cstdio>

#include "commonrenderextn/device/RasterPart.h"

namespace devicetest {

namespace {

// Puts a space between rectangles but none at the ends. A count of 0 gives an empty text and
// leaves the pointer unread.
std::string Rects(ULONG count, const RECTL* rects) {
  std::string text;
  for (ULONG i = 0; i < count; ++i) text += (i ? " " : "") + Text(rects[i]);
  return text;
}

// Prints path points in the units they arrive in, without converting them to pixels.
std::string Points(ULONG count, const POINTL* points) {
  std::string text;
  for (ULONG i = 0; i < count; ++i) text += (i ? " " : "") + Text(points[i]);
  return text;
}

// A null clip is a valid argument and is listed as "none".
std::string ClipText(const RECTL* clip) { return clip ? Text(*clip) : "none"; }

// Prints the inherited fill part first and then the stroke's own fields, so a stroke line begins
// just like a fill line.
std::string StrokeText(const _TStrokeDescription& s) {
  std::string text = Text(static_cast<const _TFillDescription&>(s)) + " join=" + std::to_string(s.lJoin) +
                     " end=" + std::to_string(s.lEnd) + " width=" + std::to_string(s.lWidth) +
                     " miter=" + std::to_string(s.lMiterLimit) + " style=" + std::to_string(s.lStyleKind);
  // The lengths are listed only when there is both a count and an array. Style kind 4 with the
  // lengths 30 and 10 reads "style=4[30,10]"; without lengths the brackets are left out.
  if (s.lStyleCount > 0 && s.plStyle) {
    text += "[";
    for (LONG i = 0; i < s.lStyleCount; ++i) text += (i ? "," : "") + std::to_string(s.plStyle[i]);
    text += "]";
  }
  return text + " bezier=" + std::to_string(s.dwBezier);
}

// The step, cache and colour matcher fields are not printed, so a test that depends on them has to
// inspect the description itself.
std::string RasterText(const _TRasterDescription& r) {
  return Text(static_cast<const _TFillDescription&>(r)) + " dest=" + Text(r.rclDest) +
         " source=" + std::to_string(r.lSourceWidth) + "x" + std::to_string(r.lSourceHeight) +
         " format=" + std::to_string(r.bFormat) + " mapping=" + std::to_string(r.dwMappingKind) +
         " mask=" + std::to_string(r.dwMask) + " rotation=" + std::to_string(r.dwRotation) +
         " mirror=" + std::to_string(r.dwMirrorX) + "," + std::to_string(r.dwMirrorY) +
         " transparent=" + Hex(r.dwTransparent);
}

}  // namespace

std::string Text(const RECTL& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

std::string Text(const POINTL& p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

std::string Hex(DWORD value) {
  // Large enough for the longest result: "0x", eight digits and the terminator take 11 characters.
  char text[16];
  std::snprintf(text, sizeof(text), "0x%X", value);
  return text;
}

// A brush is shown by its number rather than its address, so a test can build the expected text
// from the brush. The colour matcher is not printed.
std::string Text(const _TFillDescription& f) {
  return "pass=" + std::to_string(f.lPass) + " colour=" + Hex(f.dwColor) +
         " brush=" + (f.pBrush ? "#" + std::to_string(f.pBrush->dwNumber) : std::string("none")) + " origin=(" +
         std::to_string(f.lBrushOriginX) + "," + std::to_string(f.lBrushOriginY) + ") rop4=" + Hex(f.dwRop4) +
         " mode=" + std::to_string(f.dwFillMode);
}

std::vector<std::string> CRecordingVirtualDevice::TakeCalls() {
  std::vector<std::string> taken;
  // The swap leaves the recorder's list empty in the same step, so each call returns just the
  // lines added since the last one.
  taken.swap(calls);
  return taken;
}

// All End operations draw from one queue, whichever primitive they finish, so a test must queue
// the answers in the order the End calls will come. With {1, 0} queued, the first End asks for a
// replay and the second does not. An empty queue answers 0, which lets a replay loop come to an
// end.
LONG CRecordingVirtualDevice::End(const char* name) {
  LONG answer = 0;
  if (!endAnswers.empty()) {
    answer = endAnswers.front();
    endAnswers.pop_front();
  }
  calls.push_back(std::string(name) + " -> " + std::to_string(answer));
  return answer;
}

// Shared by raster parts and glyph bitmaps; the part must not be null. Rows and mask rows are
// noted only as present, since their content is left to the describePart hook.
void CRecordingVirtualDevice::RecordPart(const char* name, _TRasterPart* part) {
  std::string line = std::string(name) + " source=" + std::to_string(part->lSourceWidth) + "x" +
                     std::to_string(part->lSourceHeight) + " dest=" + Text(part->rclDest) +
                     " clip=" + Text(part->rclClip) + (part->pRows ? " rows" : "") + (part->pMaskRows ? " mask" : "");
  // The hook is optional. It runs during the call, while the part is still at hand, and its text
  // goes at the end of the line.
  if (describePart) line += " " + describePart(part);
  calls.push_back(line);
}

void CRecordingVirtualDevice::SetDataDump(CDataDump* dump) {
  // The base runs too, so the sink really is attached and WriteBytes works on a recording device.
  CVirtualDevice::SetDataDump(dump);
  calls.push_back(dump ? "SetDataDump" : "SetDataDump none");
}

void CRecordingVirtualDevice::SetBandRect(const RECTL& rect) {
  // Stores the band as well as listing it, so GetBandRect gives the rectangle set here.
  CVirtualDevice::SetBandRect(rect);
  calls.push_back("SetBandRect " + Text(rect));
}

// Answers with the format the test has preset and lists it with the pattern size. Unlike the base
// method, it needs a query that is not null.
void CRecordingVirtualDevice::QueryRasterFormat(_TRasterFormatQuery* query) {
  query->bFormat = queryRasterFormat;
  calls.push_back("QueryRasterFormat " + std::to_string(query->lWidth) + "x" + std::to_string(query->lHeight) + " -> " +
                  std::to_string(query->bFormat));
}

// The same preset answer is given on every call. A test that wants the rectangles refused sets it
// to something other than VD_TAKEN.
LONG CRecordingVirtualDevice::StartFillRects(_TFillDescription* fill, ULONG count, const RECTL* rects) {
  calls.push_back("StartFillRects " + Text(*fill) + " rects=" + Rects(count, rects) + " -> " +
                  std::to_string(startFillRects));
  return startFillRects;
}

void CRecordingVirtualDevice::FillRects(ULONG count, const RECTL* rects) {
  calls.push_back("FillRects " + Rects(count, rects));
}

LONG CRecordingVirtualDevice::EndFillRects() { return End("EndFillRects"); }

// The common end of the three path starts: each caller builds the text of its own description, and
// all of them give the one preset answer.
LONG CRecordingVirtualDevice::StartPath(const std::string& head, const RECTL* clipBounds, ULONG count,
                                        const POINTL* points) {
  calls.push_back(head + " clip=" + ClipText(clipBounds) + " points=" + Points(count, points) + " -> " +
                  std::to_string(startPath));
  return startPath;
}

LONG CRecordingVirtualDevice::StartStrokePath(_TStrokeDescription* stroke, const RECTL* clipBounds, ULONG count,
                                              const POINTL* points) {
  return StartPath("StartStrokePath " + StrokeText(*stroke), clipBounds, count, points);
}

LONG CRecordingVirtualDevice::EndStrokePath() { return End("EndStrokePath"); }

void CRecordingVirtualDevice::MoveTo(const POINTL& point) { calls.push_back("MoveTo " + Text(point)); }

void CRecordingVirtualDevice::CloseFigure() { calls.push_back("CloseFigure"); }

void CRecordingVirtualDevice::PolyLineTo(ULONG count, const POINTL* points) {
  calls.push_back("PolyLineTo " + Points(count, points));
}

void CRecordingVirtualDevice::PolyBezierTo(ULONG count, const POINTL* points) {
  calls.push_back("PolyBezierTo " + Points(count, points));
}

LONG CRecordingVirtualDevice::StartFillPath(_TFillDescription* fill, const RECTL* clipBounds, ULONG count,
                                            const POINTL* points) {
  return StartPath("StartFillPath " + Text(*fill), clipBounds, count, points);
}

LONG CRecordingVirtualDevice::EndFillPath() { return End("EndFillPath"); }

LONG CRecordingVirtualDevice::StartStrokeAndFillPath(_TStrokeDescription* stroke, _TFillDescription* fill,
                                                     const RECTL* clipBounds, ULONG count, const POINTL* points) {
  return StartPath("StartStrokeAndFillPath stroke: " + StrokeText(*stroke) + " fill: " + Text(*fill), clipBounds, count,
                   points);
}

LONG CRecordingVirtualDevice::EndStrokeAndFillPath() { return End("EndStrokeAndFillPath"); }

LONG CRecordingVirtualDevice::StartRaster(_TRasterDescription* raster) {
  // Listed before the hook runs, so the line shows the description as the caller passed it,
  // without the changes the hook makes.
  calls.push_back("StartRaster " + RasterText(*raster));
  // Lets a test settle the description the way a real device would, for instance by asking for
  // another format.
  if (onStartRaster) onStartRaster(raster);
  return 0;
}

// Takes its answers from a queue of its own, one per call. A queued 0 refuses the raster, and 6
// asks for both rows and mask rows (2 + 4).
LONG CRecordingVirtualDevice::SetRasterSource(_TBitmapObjects* source, _TBitmapObjects* mask,
                                              _TRasterDescription* raster) {
  // With the queue empty the device asks for the rows alone, even if a mask is passed in.
  LONG answer = RASTER_SOURCE_ROWS;
  if (!setRasterSourceAnswers.empty()) {
    answer = setRasterSourceAnswers.front();
    setRasterSourceAnswers.pop_front();
  }
  // The pass and the ROP are part of the line, so the passes of a replayed raster can be told
  // apart.
  calls.push_back(std::string("SetRasterSource ") + (source ? "source" : "none") + (mask ? " mask" : "") + " pass=" +
                  std::to_string(raster->lPass) + " rop4=" + Hex(raster->dwRop4) + " -> " + std::to_string(answer));
  return answer;
}

LONG CRecordingVirtualDevice::EndRaster() { return End("EndRaster"); }

void CRecordingVirtualDevice::SendRasterRect(_TRasterPart* part) { RecordPart("SendRasterRect", part); }

void CRecordingVirtualDevice::QueryTextMethod(_TTextQuery* query) {
  // Overwrites whatever method the query came with, so the test decides between glyph bitmaps and
  // outlines.
  query->dwMethod = queryTextMethod;
  calls.push_back("QueryTextMethod font=" + std::to_string(query->dwFontId) +
                  " widest=" + std::to_string(query->lMaxWidth) + " -> " + std::to_string(query->dwMethod));
}

void CRecordingVirtualDevice::StartText(_TTextDescription* text, _TTextFont* font, const RECTL* clip) {
  // The font may be null and is then listed as 0; the text description is read without a check and
  // must be present.
  calls.push_back("StartText " + Text(static_cast<const _TFillDescription&>(*text)) +
                  " method=" + std::to_string(text->dwMethod) + " font=" + std::to_string(font ? font->dwFontId : 0) +
                  " clip=" + ClipText(clip));
}

// Treats every glyph as not yet downloaded, so this device never reports a character as printed.
LONG CRecordingVirtualDevice::DrawDownloadedChar(DWORD code, const POINTL& position) {
  calls.push_back("DrawDownloadedChar " + std::to_string(code) + " at " + Text(position) + " -> 1");
  return 1;
}

// Lists the code and offset only; the bitmap, scale, mode and compression of the glyph do not show
// up in the line.
void CRecordingVirtualDevice::DownloadCharBitmap(_TGlyphRecord* glyph) {
  calls.push_back("DownloadCharBitmap " + std::to_string(glyph->dwCode) + " offset=(" +
                  std::to_string(glyph->lOffsetX) + "," + std::to_string(glyph->lOffsetY) + ")");
}

void CRecordingVirtualDevice::DrawGlyphBitmap(_TRasterPart* glyph) { RecordPart("DrawGlyphBitmap", glyph); }

LONG CRecordingVirtualDevice::Reserved(ULONG_PTR, ULONG_PTR, ULONG_PTR) {
  calls.push_back("Reserved -> 0");
  return 0;
}

}  // namespace devicetest
