// The interface through which the compression pipeline drives a filter over its ring of rows.
#pragma once

#include <windows.h>

#include "engine/raster/PixelLayout.h"

class IRasterFilter {
 public:
  // Parameters of Init, built on the caller's stack for the call only.
  struct _IFilterData {
    virtual ~_IFilterData() = default;
    DWORD dwThreshold = 0;  // used as an unsigned value
    DWORD dwVariant = 0;    // 1 for method 10, 2 for method 12
  };

  virtual ~IRasterFilter() = default;

  // Rows the filter needs in the ring.
  virtual DWORD GetRowCount() = 0;
  [[nodiscard]] virtual DWORD Init(const _TPixelLayout& layout, DWORD width, DWORD** ring,
                                   const _IFilterData& data) = 0;
  // Called after each row has entered the ring: rows released to the encoder (0 or the group).
  [[nodiscard]] virtual DWORD FilterRows() = 0;
  // The pipeline took the oldest row out; the argument is its new head index.
  virtual void AdvanceRow(DWORD newHead) = 0;
  virtual DWORD Release() = 0;
};
