/*
 * Turns the mask's runs of set bits into device rectangles, reading the mask anew for each
 * rectangle of the base clipping. StartEnum maps a base rectangle into mask space, groups equal
 * neighbouring rows, and takes each group through FindRuns and FlushGroup to Append, which fills
 * m_chunks; EnumRects then hands the chunks out and removes them. Init must come first: it fills
 * the run table and keeps plain pointers to base, mask and mapping, which have to outlive the
 * enumeration.
 */
#include "commonrenderextn/bitmap/CDrvMaskClipping.h"

#include <algorithm>
#include <cstring>

#include "commonrenderextn/bitmap/CDrvBitmap.h"
#include "commonrenderextn/bitmap/CRectMapping.h"
#include "commonrenderextn/device/DrawingDescriptions.h"
#include "commonrenderextn/device/IntersectRectl.h"

CDrvMaskClipping::CDrvMaskClipping() = default;

CDrvMaskClipping::~CDrvMaskClipping() = default;

void CDrvMaskClipping::Init(CDrvClipping* base, CDrvBitmap* mask, const _TRasterDescription* raster,
                            const CRectMapping* mapping, const POINTL* offset) {
  m_pBase = base;
  m_pMask = mask;
  m_pMapping = mapping;
  m_bOffset = offset != nullptr;
  m_offset = offset ? *offset : POINTL{};
  if (base) SetClipping(&base->GetBounds(), nullptr);
  if (mask) {
    _TRasterParameters parameters{raster ? raster->dwMirrorX : 0, raster ? raster->dwMirrorY : 0, 0, nullptr};
    mask->SetRasterParameters(&parameters);
  }
  BuildRunTable();
}

BOOL CDrvMaskClipping::HasClipObject() const { return m_pMask != nullptr; }

BOOL CDrvMaskClipping::IntersectClipObject(_CLIPOBJ*) { return FALSE; }

// Example: 0xC3 gives first 0, end 2 and remaining 0x03; looked up in turn, 0x03 gives first 6,
// end 8 and remaining 0. A byte thus takes one lookup per run.
void CDrvMaskClipping::BuildRunTable() {
  for (int v = 0; v < 256; ++v) {
    RunTableEntry& e = m_runTable[v];
    int first = 0;
    while (first < 8 && !(v & (0x80 >> first))) ++first;
    int end = first;
    while (end < 8 && (v & (0x80 >> end))) ++end;
    const int remaining = end >= 8 ? 0 : v & (0xFF >> end);
    e.first = static_cast<BYTE>(first);
    e.end = static_cast<BYTE>(end);
    e.remaining = static_cast<BYTE>(remaining == 0xFF ? 0 : remaining);
  }
}

// Runs of set bits, joined across byte boundaries.
void CDrvMaskClipping::FindRuns(const std::vector<BYTE>& row) {
  m_runs.clear();
  for (size_t i = 0; i < row.size(); ++i) {
    BYTE value = row[i];
    while (value) {
      const RunTableEntry& e = m_runTable[value];
      const LONG x0 = static_cast<LONG>(i * 8) + e.first;
      const LONG x1 = static_cast<LONG>(i * 8) + e.end;
      // Bytes 0x01, 0xC0 give the runs 7 to 8 and 8 to 10; they touch, so the first is extended to
      // 7 to 10.
      if (!m_runs.empty() && m_runs.back().x1 == x0) {
        m_runs.back().x1 = x1;
      } else {
        m_runs.push_back({x0, x1});
      }
      value = e.remaining;
    }
  }
}

void CDrvMaskClipping::Append(const RECTL& r) {
  if (m_chunks.empty() || m_chunks.back().c == kBatchSize) m_chunks.push_back(_TClipRects{});
  _TClipRects& chunk = m_chunks.back();
  chunk.arcl[chunk.c++] = r;
}

// Runs count from the left edge of m, so they are placed and clipped in mask space before the
// offset and the mapping are applied. An empty row span adds nothing, as when the very first row
// already holds a run.
void CDrvMaskClipping::FlushGroup(const RECTL& m, LONG y0, LONG y1) {
  if (y1 <= y0) return;
  for (const Run& run : m_runs) {
    RECTL r{m.left + run.x0, m.top + y0, m.left + run.x1, m.top + y1};
    if (!IntersectRectl(&r, &m)) continue;
    if (m_bOffset) r = RECTL{r.left + m_offset.x, r.top + m_offset.y, r.right + m_offset.x, r.bottom + m_offset.y};
    if (m_pMapping) m_pMapping->SourceToDestination(&r);
    if (!IsRectlEmpty(r)) Append(r);
  }
}

ULONG CDrvMaskClipping::StartEnum() {
  m_chunks.clear();
  if (m_pBase && m_pMask) {
    m_pBase->BeginEnum();
    while (const _TClipRects* batch = m_pBase->NextBatch()) {
      const std::vector<RECTL> rects(batch->arcl, batch->arcl + batch->c);  // the mask reading reuses nothing of it
      for (RECTL r : rects) {
        if (m_pMapping) m_pMapping->DestinationToSource(&r);
        if (!m_pMask->SetSourceRect(&r)) continue;
        const RECTL m = m_pMask->GetSourceRect();
        const LONG width = m_pMask->OutputWidth();
        const size_t rowBytes = static_cast<size_t>(width + 7) / 8;
        const BYTE invert = m_bValue ? 0x00 : 0xFF;
        // Width 10 shifts by 6 and gives 0xC0, keeping 2 bits of the last byte; width 16 shifts by
        // 0 and keeps all 8. Without this, padding bits set by the inversion would become runs.
        const BYTE lastMask = static_cast<BYTE>(0xFF << ((8 - width % 8) % 8));
        // All zeros match the emptied m_runs, so leading blank rows count as no change and add no
        // rectangle.
        m_previous.assign(rowBytes, 0);
        m_current.resize(rowBytes);
        m_runs.clear();
        LONG y = 0, groupStart = 0;
        while (_TRasterRows* band = m_pMask->GetNextRow()) {
          for (LONG k = 0; k < band->lCount; ++k, ++y) {
            const BYTE* row = band->apbPlanes[0] + static_cast<ptrdiff_t>(k) * band->lStride;
            for (size_t i = 0; i < rowBytes; ++i) m_current[i] = row[i] ^ invert;
            m_current[rowBytes - 1] &= lastMask;
            if (m_current == m_previous) continue;
            FlushGroup(m, groupStart, y);
            FindRuns(m_current);
            groupStart = y;
            m_previous.swap(m_current);
          }
        }
        FlushGroup(m, groupStart, y);
      }
    }
  }
  if (m_chunks.empty()) m_chunks.push_back(_TClipRects{});
  ULONG count = 0;
  for (const _TClipRects& chunk : m_chunks) count += chunk.c;
  return count;
}

// FALSE comes together with the last chunk, not after it, so m_enum still has to be read then.
BOOL CDrvMaskClipping::EnumRects() {
  if (m_chunks.empty()) {
    m_enum.c = 0;
    return FALSE;
  }
  m_enum = m_chunks.front();
  m_chunks.pop_front();
  return !m_chunks.empty();
}
