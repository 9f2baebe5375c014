/*
 * Carries a hooked drawing call from its surface to the core drawing translation. The Reach steps
 * fill public fields in order: the processor first, then device, clipping and brush origin, then
 * settings and private record. The later helpers read those fields and mostly answer null, false
 * or a default while a pointer is missing. DrawBlit then works out the rectangles, narrows the
 * shared clipping to the destination, describes the raster with a colour matcher and hands
 * everything to CNTEngine.
 */
#include "commonrenderextn/hooks/CHookedDrawing.h"

#include <algorithm>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/device/IntersectRectl.h"
#include "commonrenderextn/translation/RasterDrawing.h"
#include "engine/color/CColorMatcher.h"
#include "commonrenderextn/hooks/DrawingTarget.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/preview/CProcessDDIEntry.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"

namespace {

constexpr DWORD kNoRopOverride = 0xFFFF0000;

}  // namespace

CHookedDrawing::CHookedDrawing(LPCWSTR hook) : m_hook(hook) { Log(u"Entering"); }

void CHookedDrawing::Log(LPCWSTR text, LONG level) const {
  ZLogMessage(level | LogCategory::UndrvEntry, m_hook, __LINE__, u"%s", text);
}

bool CHookedDrawing::ReachProcessor(SURFOBJ* pso) {
  processor = CNTEngine::GetJobProcessor(pso);
  if (processor) return true;
  Log(u"Exiting; JobProcessor = NULL", LogLevel::Error);
  return false;
}

bool CHookedDrawing::ReachTarget(CLIPOBJ* pco, const POINTL* origin, LPCWSTR failureText) {
  // Set before the lookup, which takes the origin by address and leaves it in band coordinates.
  brushOrigin = origin ? *origin : POINTL{0, 0};
  if (CNTEngine::GetDrawingTarget(processor, pco, &device, &clipping, &brushOrigin)) return true;
  Log(failureText, LogLevel::Error);
  return false;
}

bool CHookedDrawing::ReachSettings(LPCWSTR failureText) {
  settings = processor ? processor->GetJobConfig() : nullptr;
  record = settings ? settings->OemPdev() : nullptr;
  if (record) return true;
  Refuse(m_hook, __LINE__, ERROR_INVALID_DATA, u"%s", failureText);
  return false;
}

bool CHookedDrawing::Reach(SURFOBJ* pso, CLIPOBJ* pco, const POINTL* origin, LPCWSTR targetFailureText,
                           LPCWSTR settingsFailureText) {
  // The order matters: the target and the settings are both looked up through the processor, and
  // the first failure stops the chain with its own log line.
  return ReachProcessor(pso) && ReachTarget(pco, origin, targetFailureText) && ReachSettings(settingsFailureText);
}

// A record is only ever taken from non-null settings, so testing the record also covers the
// settings pointer.
bool CHookedDrawing::IsCapturePass() const { return record && settings->Mode().CapturesDrawing(); }

SURFOBJ* CHookedDrawing::CaptureSurface() const {
  SURFOBJ* page = record && record->m_pPreviewCapture ? record->m_pPreviewCapture->GetPageSurface() : nullptr;
  if (!page) Refuse(m_hook, __LINE__, ERROR_INVALID_DATA, u"Exiting; no capture surface");
  return page;
}

bool CHookedDrawing::DeviceHas(DWORD caps) const { return device && (device->GetCaps() & caps) != 0; }

CColorMatcher* CHookedDrawing::BlitMatcher(const SURFOBJ* psoSource) const {
  if (!psoSource || psoSource->iBitmapFormat == BMF_1BPP || psoSource->iBitmapFormat == BMF_4BPP)
    return GraphicsMatcher();
  return processor ? processor->GetPhotoMatcher() : nullptr;
}

CColorMatcher* CHookedDrawing::GraphicsMatcher() const { return processor ? processor->GetGraphicsMatcher() : nullptr; }

CColorMatcher* CHookedDrawing::TextMatcher() const { return processor ? processor->GetTextMatcher() : nullptr; }

DWORD CHookedDrawing::Rop4(DWORD callersRop4) const {
  const DWORD override = processor ? processor->GetRopOverride() : kNoRopOverride;
  // An override counts only with an empty high word: 0x0000CCCC replaces the caller's ROP, while
  // 0xFFFF0000 leaves it in force.
  return (override & 0xFFFF0000) == 0 ? override : callersRop4;
}

bool CHookedDrawing::NarrowTo(const RECTL& area) {
  // A mirrored blit may have its corners swapped: left 100 and right 20 become 20 to 100, which
  // the intersection can work with.
  const RECTL ordered{std::min(area.left, area.right), std::min(area.top, area.bottom), std::max(area.left, area.right),
                      std::max(area.top, area.bottom)};
  RECTL bounds = clipping->GetBounds();
  const bool left = IntersectRectl(&bounds, &ordered) != FALSE;
  // The bounds are stored even when nothing is left, and they stay narrowed for whatever draws
  // next with this clipping.
  clipping->SetClipping(&bounds, clipping->GetClipObject());
  return left;
}

void CHookedDrawing::FlushRasterCache() const { CNTEngine::FlushRasterCache(device); }

// FALSE sends the hook back to the engine, so an empty clipped destination answers TRUE: there is
// nothing left for the engine to draw either.
BOOL CHookedDrawing::DrawBlit(const _THookedBlit& blit) {
  if (!device || !clipping || !blit.psoSource) return FALSE;
  _TRasterDescription raster;
  RECTL sourceRect{};
  RECTL maskRect{};
  if (!CNTEngine::InitializeRasterRectangles(&raster, &sourceRect, &maskRect, blit.psoSource, blit.psoMask,
                                             blit.sourcePoint, blit.sourceRect, blit.destination, blit.maskPoint))
    return FALSE;
  // Nothing may be drawn outside the destination, whatever the source rows hold beyond it.
  if (!NarrowTo(raster.rclDest)) return TRUE;
  // One matcher serves both the raster and the transparent colour, so the two go through the same
  // colour mapping.
  CColorMatcher* matcher = BlitMatcher(blit.psoSource);
  if (!CNTEngine::InitializeRasterDescription(&raster, device, blit.pbo, &brushOrigin, blit.rop4, matcher, &sourceRect,
                                              blit.pxlo, static_cast<BYTE>(blit.psoSource->iBitmapFormat),
                                              blit.psoMask != nullptr))
    return FALSE;
  if (blit.transparent) {
    // The engine's colours have red in the low byte; the platform gives the pixel blue first.
    DWORD color = (blit.transparentColor & 0xFF00FF00) | ((blit.transparentColor & 0xFF) << 16) |
                  ((blit.transparentColor >> 16) & 0xFF);
    // Mapped only after the swap: a source value of 0x00112233 arrives here as 0x00332211.
    if (matcher) matcher->MapColor(&color);
    raster.dwTransparent = color;
  }
  return CNTEngine::DrawNTRasterObjects(device, blit.psoSource, blit.psoMask, clipping, blit.pxlo, &raster, &sourceRect,
                                        blit.psoMask ? &maskRect : nullptr);
}
