/*
 * Finds where a hooked call draws: the surface's PDEV leads to the job processor, and the
 * processor to its current virtual device. That device's clipping is then reset for the call, in
 * coordinates that start at the band's own corner.
 */
#include "commonrenderextn/hooks/DrawingTarget.h"

#include <printoem.h>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"

CPrintJobProcessor* CNTEngine::GetJobProcessor(SURFOBJ* pso) {
  if (!pso) return nullptr;
  if (!pso->dhpdev) {
    ZLogMessage(LogLevel::Error, u"CNTEngine::GetJobProcessor", __LINE__, u"The surface is NULL or invalid.");
    return nullptr;
  }
  const PDEVOBJ pdevobj = reinterpret_cast<PDEVOBJ>(pso->dhpdev);
  if (!pdevobj->pdevOEM) {
    // Unlike the missing PDEV above, this failure is not logged; only the last error tells the
    // caller.
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return static_cast<CPrintJobProcessor*>(pdevobj->pdevOEM);
}

BOOL CNTEngine::GetDrawingTarget(CPrintJobProcessor* processor, CLIPOBJ* pco, CVirtualDevice** device,
                                 CDrvClipping** clipping, POINTL* brushOrigin) {
  // On failure neither output pointer is written and the brush origin stays unmoved.
  CVirtualDevice* target = processor ? processor->GetDrawingTarget() : nullptr;
  if (!target || !device || !clipping) {
    ZLogMessage(LogLevel::Error, u"CNTEngine::GetDrawingTarget", __LINE__, u"Virtual device is undefined.");
    return FALSE;
  }
  const RECTL& band = target->GetBandRect();
  // Moved in place, so passing the same point twice shifts it twice: with band.top 300, y 310
  // becomes 10.
  if (brushOrigin) {
    brushOrigin->x -= band.left;
    brushOrigin->y -= band.top;
  }
  const RECTL extent{0, 0, band.right - band.left, band.bottom - band.top};
  target->GetClipping().SetClipping(&extent, pco);
  *device = target;
  *clipping = &target->GetClipping();
  return TRUE;
}
