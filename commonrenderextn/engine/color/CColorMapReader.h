// Builds a colour map: tone curves, and from a colour-map file one block's lookup grid and
// neutral table. The file is checked before anything is taken from it.
#pragma once

#include <windows.h>

#include "engine/color/ColorMap.h"
#include "engine/color/ToneCurves.h"

class CDrvFile;

class CColorMapReader {
 public:
  // Result codes; any code but kOk frees the structure.
  enum : DWORD {
    kOk = 0,
    kNoMemoryForMap = 1,
    kNoMemoryForTables = 2,
    kCannotOpen = 3,
    kCorrupt = 4,
  };

  // File layout.
  static constexpr DWORD kIndexEntries = 64;
  static constexpr DWORD kIndexBytes = kIndexEntries * 4;
  static constexpr DWORD kMaxMaps = 32;
  static constexpr DWORD kHeaderBytes = 512;
  static constexpr DWORD kMagic = 0x43495320;  // "CIS "
  static constexpr DWORD kPackedKind = 2;      // first dimension packed 8 entries to a byte
  // The interpolation reads cell + 1 of a 16-cell grid on every axis.
  static constexpr DWORD kMinGridPoints = 17;
  static constexpr WORD kGridShift = 4;

  struct _TRequest {
    LONG lBlockIndex = -1;  // -1: tone curves only
    WORD wNeutralSelector = 0;
    BOOL bGray = FALSE;
    BOOL bMean = FALSE;
    LONG lGamma = 100;
    _TCurveParameters curves;
  };

  // Builds the map into *map (null on failure); file may be null for tone curves only.
  [[nodiscard]] static DWORD Load(CDrvFile* file, const _TRequest& request, _TColorMap** map);

 private:
  [[nodiscard]] static DWORD LoadBlock(CDrvFile& file, const BYTE* index, const _TRequest& request, _TColorMap& map);
  [[nodiscard]] static DWORD LoadNeutral(CDrvFile& file, const BYTE* index, const _TRequest& request, _TColorMap& map);
};
