#include "commonrenderextn/source/CGraphEngine.h"

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/bitmap/CDrvMaskClipping.h"
#include "commonrenderextn/bitmap/CRectMapping.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/device/RasterPart.h"
#include "commonrenderextn/source/BitmapObjects.h"

namespace {

// The ROP3 that leaves the destination as it is.
constexpr DWORD kDestinationKept = 0xAA;

bool SameRect(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

BOOL CGraphEngine::FillClipObject(CVirtualDevice* device, CDrvClipping* clipping, _TFillDescription* fill) {
  if (!device || !clipping || !fill) return FALSE;
  fill->lPass = 0;
  for (;;) {
    clipping->BeginEnum();
    const _TClipRects* batch = clipping->NextBatch();
    if (!batch) return TRUE;
    ++fill->lPass;
    if (device->StartFillRects(fill, batch->c, batch->arcl) != VD_TAKEN) {
      ZLogMessage(LogLevel::Error, u"CGraphEngine::FillClipObject", __LINE__, u"Can't handle rectangles. Exiting.");
      return FALSE;
    }
    while ((batch = clipping->NextBatch())) device->FillRects(batch->c, batch->arcl);
    if (device->EndFillRects() == 0) return TRUE;
  }
}

BOOL CGraphEngine::DrawRaster(CVirtualDevice* device, CDrvClipping* clipping, _TRasterDescription* raster,
                              _TBitmapObjects* source, _TBitmapObjects* mask, const CRectMapping* sourceMapping,
                              const CRectMapping* maskMapping) {
  if (!device || !clipping || !raster || !source || !source->pBitmap || !sourceMapping) return FALSE;
  if (raster->dwMask && (!mask || !mask->pBitmap || !maskMapping)) return FALSE;
  const RECTL& band = device->GetBandRect();
  const RECTL wholeBand{0, 0, band.right - band.left, band.bottom - band.top};
  raster->lPass = 1;
  LONG answer = device->SetRasterSource(source, mask, raster);
  if (answer == 0) return FALSE;
  for (;;) {
    ZLogMessage(LogLevel::General, u"CGraphEngine::DrawRaster", __LINE__, u"Rectangles in secuence %d", raster->lPass);
    clipping->BeginEnum();
    while (const _TClipRects* batch = clipping->NextBatch()) {
      for (ULONG i = 0; i < batch->c; ++i) {
        const RECTL& clip = batch->arcl[i];
        _TRasterPart part;
        part.rclClip = clip;
        RECTL sourceRect = clip;
        sourceMapping->DestinationToSource(&sourceRect);
        part.lSourceWidth = sourceRect.right - sourceRect.left;
        part.lSourceHeight = sourceRect.bottom - sourceRect.top;
        if (answer & RASTER_SOURCE_ROWS) {
          // A part outside the source, or whose rows cannot be read, has nothing to send.
          if (!source->pBitmap->SetSourceRect(&sourceRect)) continue;
          part.pRows = source->pBitmap.get();
        }
        if ((answer & RASTER_SOURCE_MASK_ROWS) && raster->dwMask) {
          RECTL maskRect = clip;
          maskMapping->DestinationToSource(&maskRect);
          if (!mask->pBitmap->SetSourceRect(&maskRect)) continue;
          part.pMaskRows = mask->pBitmap.get();
        }
        part.rclDest = sourceRect;
        sourceMapping->SourceToDestination(&part.rclDest);
        if (SameRect(part.rclDest, clip)) part.rclClip = wholeBand;
        device->SendRasterRect(&part);
      }
    }
    if (device->EndRaster() == 0) break;
    ++raster->lPass;
    answer = device->SetRasterSource(source, mask, raster);
    if (answer == 0) break;
  }
  return TRUE;
}

BOOL CGraphEngine::DrawRasterObjects(CVirtualDevice* device, _TBitmapObjects* source, _TBitmapObjects* mask,
                                     CDrvClipping* clipping, _TRasterDescription* raster) {
  if (!device || !source || !clipping || !raster) return FALSE;
  if (raster->dwMask && !mask) return TRUE;  // the device wants mask rows that are not there
  const SIZEL extent{raster->lSourceWidth, raster->lSourceHeight};
  if (!source->PrepareScaling(extent, raster->lStepX)) return FALSE;
  _TRasterParameters parameters{raster->dwMirrorX, raster->dwMirrorY, raster->dwRotation, source->pConverter.get()};
  source->pBitmap->SetRasterParameters(&parameters);
  const CRectMapping sourceMapping(source->rclSource, raster->rclDest);
  const BOOL columns = raster->dwRotation == 90;
  if (!mask) {
    clipping->SetColumnOrder(columns);
    return DrawRaster(device, clipping, raster, source, nullptr, &sourceMapping, nullptr);
  }
  if (!mask->PrepareScaling(extent, 1)) return FALSE;
  _TRasterParameters maskParameters{raster->dwMirrorX, raster->dwMirrorY, raster->dwRotation, nullptr};
  mask->pBitmap->SetRasterParameters(&maskParameters);
  const CRectMapping maskMapping(mask->rclSource, raster->rclDest);
  if (raster->dwMask) {
    clipping->SetColumnOrder(columns);
    return DrawRaster(device, clipping, raster, source, mask, &sourceMapping, &maskMapping);
  }
  // The mask becomes clipping: its 0-areas take the background ROP alone, its 1-areas the blit.
  CDrvMaskClipping maskClipping;
  const POINTL noOffset{0, 0};
  maskClipping.Init(clipping, mask->pBitmap.get(), raster, &maskMapping, &noOffset);
  _TRasterDescription background = *raster;
  background.dwRop4 = (raster->dwRop4 >> 8) & 0xFF;
  // A background that keeps the destination (0xAA, as every picture with transparency has) draws
  // nothing: its areas are not sent.
  BOOL backgroundTaken = FALSE;
  if (background.dwRop4 != kDestinationKept) {
    maskClipping.SetMaskValue(0);
    maskClipping.SetColumnOrder(columns);
    backgroundTaken = DrawRaster(device, &maskClipping, &background, source, nullptr, &sourceMapping, nullptr);
  }
  // The mask's 1-areas take the foreground ROP alone: with the background byte kept, a device would
  // read a background that keeps the destination as a picture whose white is transparent, and the
  // picture's opaque white would not cover what lies under it.
  _TRasterDescription foreground = *raster;
  foreground.dwRop4 = raster->dwRop4 & 0xFF;
  maskClipping.SetMaskValue(1);
  maskClipping.SetColumnOrder(columns);
  const BOOL foregroundTaken = DrawRaster(device, &maskClipping, &foreground, source, nullptr, &sourceMapping, nullptr);
  return backgroundTaken || foregroundTaken;
}
