// Pixel-replication filter: in each group of four ring rows it merges blocks of close colours
// into their average, so noisy areas become runs the seed-row compressors send cheaply.
#pragma once

#include "engine/raster/IRasterFilter.h"

class CErnieFilter : public IRasterFilter {
 public:
  struct _TErnieFilterData : _IFilterData {};

  static constexpr DWORD kGroupRows = 4;
  static constexpr DWORD kOffsetCount = 8;

  // Start flags of the flag rows (the replication step acts on these).
  enum : DWORD {
    kVerticalPair = 0x4,  // 2 x 1, filled from the upper row
    kBlock4x1 = 0x8,      // 4 x 1, filled from row 0
    kUpperPair = 0x20,    // 1 x 2 in the upper row
    kLowerPair = 0x80,    // 1 x 2 in the lower row
    kBlock2x2 = 0x200,
    kBlock4x2 = 0x800,
    kUpperRun4 = 0x8000,   // 1 x 4 in the upper row
    kLowerRun4 = 0x20000,  // 1 x 4 in the lower row
    kBlock2x4 = 0x80000,
    kBlock4x4 = 0x200000,
    kBlock4x8 = 0x2000000,
  };

  // One working layout's kernels.
  struct _TOperations {
    const _TPixelLayout* pLayout;
    void (*pfnErniePairKernel)(DWORD* upper, DWORD* lower, DWORD count, DWORD* flags, DWORD threshold, DWORD variant);
    void (*pfnErnieBlockKernel)(DWORD* const rows[4], DWORD* flags1, DWORD* flags2, DWORD width, DWORD threshold,
                                DWORD variant);
  };

  // The kernels of a working layout (searched in table order), or null.
  static const _TOperations* FindOperations(const _TPixelLayout& layout);

  CErnieFilter() = default;
  ~CErnieFilter() override;
  CErnieFilter(const CErnieFilter&) = delete;
  CErnieFilter& operator=(const CErnieFilter&) = delete;

  DWORD GetRowCount() override { return kGroupRows; }
  [[nodiscard]] DWORD Init(const _TPixelLayout& layout, DWORD width, DWORD** ring, const _IFilterData& data) override;
  [[nodiscard]] DWORD FilterRows() override;
  void AdvanceRow(DWORD newHead) override;
  DWORD Release() override;

  // Fills every block the kernels marked from its start pixel.
  static void ErnieReplicate(DWORD* const rows[4], const DWORD* flags1, const DWORD* flags2, DWORD width);

 private:
  DWORD* Row(DWORD k) const { return m_ppRing[(m_dwRingIndex + k) % kGroupRows]; }

  const _TOperations* m_pOperations = nullptr;
  DWORD m_dwWidth = 0;
  DWORD** m_ppRing = nullptr;
  DWORD m_dwThreshold = 0;
  DWORD m_dwRingIndex = 0;
  DWORD m_dwRowCount = 0;
  DWORD m_adwOffsets[kOffsetCount] = {};
  DWORD m_dwOffsetIndex = 0;
  DWORD* m_pFlags1 = nullptr;  // rows 0 and 1 of the group
  DWORD* m_pFlags2 = nullptr;  // rows 2 and 3 of the group
  DWORD m_dwVariant = 0;
};
