/*
 * Takes fills, strokes and rasters without producing output, and adds up what passes through.
 * Start operations count one primitive and add their rectangles or points; follow-up calls add
 * only the latter. Raster parts are read row by row through a scratch buffer, which feeds the byte
 * count and the checksum.
 */
#include "CDiscardingVirtualDevice.h"

#include <cstring>

#include "commonrenderextn/bitmap/CDrvBitmap.h"
#include "commonrenderextn/device/RasterPart.h"

CDiscardingVirtualDevice::CDiscardingVirtualDevice(DWORD caps, const RECTL& band) {
  m_dwCaps = caps;
  SetBandRect(band);
}

void CDiscardingVirtualDevice::QueryRasterFormat(_TRasterFormatQuery* query) { query->bFormat = 5; }

LONG CDiscardingVirtualDevice::StartFillRects(_TFillDescription*, ULONG count, const RECTL*) {
  ++primitives;
  rectangles += count;
  return VD_TAKEN;
}

void CDiscardingVirtualDevice::FillRects(ULONG count, const RECTL*) { rectangles += count; }

LONG CDiscardingVirtualDevice::StartStrokePath(_TStrokeDescription*, const RECTL*, ULONG count, const POINTL*) {
  ++primitives;
  points += count;
  return VD_TAKEN;
}

LONG CDiscardingVirtualDevice::StartFillPath(_TFillDescription*, const RECTL*, ULONG count, const POINTL*) {
  ++primitives;
  points += count;
  return VD_TAKEN;
}

LONG CDiscardingVirtualDevice::StartStrokeAndFillPath(_TStrokeDescription*, _TFillDescription*, const RECTL*,
                                                      ULONG count, const POINTL*) {
  ++primitives;
  points += count;
  return VD_TAKEN;
}

LONG CDiscardingVirtualDevice::StartRaster(_TRasterDescription* raster) {
  // Caching is offered only while allowCache is set, and never for format 1 or for a raster
  // mirrored in either direction.
  raster->dwCache = allowCache && raster->bFormat != 1 && !raster->dwMirrorX && !raster->dwMirrorY ? 1 : 0;
  return 0;
}

void CDiscardingVirtualDevice::SendRasterRect(_TRasterPart* part) {
  ++primitives;
  // A part without rows has already been counted as a primitive but adds no bytes.
  if (!part->pRows) return;
  _TRowReader reader;
  StartRowReader(&reader, part->pRows);
  const LONG rowBytes = part->pRows->RowBytes(nullptr);
  if (rowBytes <= 0) return;
  // The buffer only grows, so parts with narrower rows reuse it without allocating.
  if (m_scratch.size() < static_cast<size_t>(rowBytes)) m_scratch.resize(static_cast<size_t>(rowBytes));
  // Every row is copied out, as an output device copies it into its output.
  while (const _TRasterRows* row = reader.NextRow()) {
    std::memcpy(m_scratch.data(), row->apbPlanes[0], static_cast<size_t>(rowBytes));
    // The check above guarantees at least one byte, so both the first and the last index are
    // valid; for a one-byte row they are the same byte.
    checksum += m_scratch[0] + m_scratch[static_cast<size_t>(rowBytes) - 1];
    rasterBytes += static_cast<ULONGLONG>(rowBytes);
  }
}
