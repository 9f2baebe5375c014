// The engine's clip objects.
#include "ClipRegion.h"
#include "standin/GdiEngine.h"
#include "winbase.h"
#include "winerror.h"

extern "C" {

CLIPOBJ* APIENTRY EngCreateClip() { return ClipRegion::Create(); }

void APIENTRY EngDeleteClip(CLIPOBJ* pco) { ClipRegion::Delete(pco); }

// Only rectangle enumeration is supported. Any other iType, or an object that is not an engine
// clip, gives the all-ones count with the last error set.
ULONG APIENTRY CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL, ULONG iType, ULONG iDirection, ULONG cLimit) {
  ClipRegion* region = ClipRegion::FromObject(pco);
  if (region == nullptr || iType != CT_RECTANGLES) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0xFFFFFFFFu;
  }
  // A caller can write rclBounds and iDComplexity straight into the object, so a simple clip whose
  // region does not hold exactly one rectangle is rebuilt from those fields before it is
  // enumerated.
  if (pco->iDComplexity != DC_COMPLEX && region->Rectangles().size() != 1) {
    region->SetBoundsOnly(pco->rclBounds, pco->iDComplexity);
  }
  return region->StartEnumeration(iDirection, cLimit);
}

BOOL APIENTRY CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul) {
  ClipRegion* region = ClipRegion::FromObject(pco);
  if (region == nullptr || pul == nullptr || cj < sizeof(ULONG)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* batch = reinterpret_cast<ENUMRECTS*>(pul);
  // The size check above keeps this subtraction from wrapping below zero. With 16-byte rectangles
  // after a 4-byte count, a 36-byte buffer has room for (36 - 4) / 16 = 2.
  const ULONG room = static_cast<ULONG>((cj - offsetof(ENUMRECTS, arcl)) / sizeof(RECTL));
  return region->NextBatch(room, &batch->c, batch->arcl) ? TRUE : FALSE;
}

PATHOBJ* APIENTRY CLIPOBJ_ppoGetPath(CLIPOBJ*) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return nullptr;
}

}  // extern "C"

namespace standin {

BOOL SetClipRegion(CLIPOBJ* pco, const RECTL* prcl, ULONG c) {
  ClipRegion* region = ClipRegion::FromObject(pco);
  // A null array is accepted with a count of 0, so an empty vector's data() can be passed.
  if (region == nullptr || (prcl == nullptr && c != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  region->SetRectangles(prcl, c);
  return TRUE;
}

void SetClipRect(CLIPOBJ* pco, const RECTL& rcl) {
  ClipRegion* region = ClipRegion::FromObject(pco);
  if (region != nullptr) region->SetBoundsOnly(rcl, DC_RECT);
}

void SetClipTrivial(CLIPOBJ* pco, const RECTL& rclBounds) {
  ClipRegion* region = ClipRegion::FromObject(pco);
  if (region != nullptr) region->SetBoundsOnly(rclBounds, DC_TRIVIAL);
}

}  // namespace standin
