// Turns a 1-bit mask into clip rectangles, handed out through the enumeration of CDrvClipping, so
// that a raster is clipped by its mask exactly as by a clip region: rows of the mask that repeat
// the previous row extend its rectangles downwards, so uniform masks give few rectangles.
#pragma once

#include <windows.h>

#include <deque>
#include <vector>

#include "commonrenderextn/device/CDrvClipping.h"

class CDrvBitmap;
class CRectMapping;
struct _TRasterDescription;

class CDrvMaskClipping : public CDrvClipping {
 public:
  CDrvMaskClipping();
  ~CDrvMaskClipping() override;

  // The blit's clipping (whose bounds are taken), the mask, the description (its mirror and
  // flip), the mapping between mask and device space (null: the same) and an offset (null: none).
  void Init(CDrvClipping* base, CDrvBitmap* mask, const _TRasterDescription* raster, const CRectMapping* mapping,
            const POINTL* offset);
  // Which mask value the rectangles cover: 1 (where the mask is set) or 0.
  void SetMaskValue(BYTE value) { m_bValue = value ? 1 : 0; }

  [[nodiscard]] BOOL HasClipObject() const override;
  // Builds the whole rectangle list.
  ULONG StartEnum() override;
  [[nodiscard]] BOOL IntersectClipObject(_CLIPOBJ* pco) override;
  // The next chunk of up to 32 rectangles; TRUE while more chunks follow.
  [[nodiscard]] BOOL EnumRects() override;

 private:
  struct Run {
    LONG x0;
    LONG x1;
  };
  struct RunTableEntry {
    BYTE first;      // first set bit, counted from the most significant (8 for none)
    BYTE end;        // end of the run of set bits that starts there
    BYTE remaining;  // the byte with that run and all before it cleared; 0 ends the scan
  };

  void BuildRunTable();
  void FindRuns(const std::vector<BYTE>& row);
  void FlushGroup(const RECTL& m, LONG y0, LONG y1);
  void Append(const RECTL& r);

  CDrvClipping* m_pBase = nullptr;
  CDrvBitmap* m_pMask = nullptr;
  const CRectMapping* m_pMapping = nullptr;
  POINTL m_offset = {};
  BOOL m_bOffset = FALSE;
  BYTE m_bValue = 1;
  std::deque<_TClipRects> m_chunks;
  std::vector<Run> m_runs;
  std::vector<BYTE> m_previous;
  std::vector<BYTE> m_current;
  RunTableEntry m_runTable[256] = {};
};
