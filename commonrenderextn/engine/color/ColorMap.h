// The shared colour-map and dither structures of the colour matchers.
#pragma once

#include <windows.h>

#include "engine/color/ToneCurves.h"

// A colour map: tone curves, optionally a three-dimensional lookup grid with its cache and a
// neutral table. Shared between matchers by reference count.
struct _TColorMap {
  struct _TCacheEntry {
    DWORD dwKey;
    DWORD dwValue;
  };
  static constexpr DWORD kCacheEntries = 4096;
  static constexpr DWORD kMaxTables = 4;
  static constexpr DWORD kNeutralEntries = 256;

  WORD wRefCount = 0;
  DWORD* pStride1 = nullptr;  // first-axis offsets
  DWORD* pStride2 = nullptr;  // second-axis offsets
  BYTE* apTables[kMaxTables] = {};
  BYTE* pNeutral = nullptr;
  WORD wGridShift = 0;   // 4 with a lookup grid, 0 with tone curves only
  WORD wTableCount = 3;  // 3 (RGB output) or 4 (CMYK output)
  BYTE abCurves[tonecurves::kCurveCount][tonecurves::kEntries] = {};
  _TCacheEntry* pCache = nullptr;  // only with a lookup grid

  bool HasLookup() const { return wGridShift != 0 && pCache != nullptr; }
  // Empties the cache: no colour matches an all-0xFF slot.
  void ResetCache();
  // Frees the structure and everything it owns.
  static void Destroy(_TColorMap* map);
};

// A dither: one threshold matrix, shared between matchers by reference count.
struct _TDitherInfo {
  DWORD dwRefCount = 0;
  DWORD dwSize = 0;
  const BYTE* pMatrix = nullptr;  // static table
  BYTE* pWork = nullptr;          // owned row buffer
  DWORD dwNumber = 0;
};
