// Maps the colours of a job before they reach the devices: a solid colour through MapColor,
// converted pixels through the same transforms. Holds a shared colour map and a shared dither.
#pragma once

#include <windows.h>

#include "engine/color/ColorMap.h"
#include "engine/color/ToneCurves.h"

// What a colour-map request names.
struct _TColorMapSettings {
  DWORD dwMapNumber = 0;            // 0 = tone curves only, 1..32 = block of the file
  WCHAR szFileName[MAX_PATH] = {};  // the colour-map file
  WORD wNeutralSelector = 0;        // 0 = no neutral table
  BOOL bGray = FALSE;
};

class CColorMatcher {
 public:
  // Modes set by the owner.
  enum : DWORD {
    kModeColorMap = 0,
    kModeBlackAndWhite = 1,
    kModeFourLevels = 2,
  };
  // Dither types of SetDither and the numbers sent to the printer.
  enum : DWORD {
    kDitherScatter128 = 0,
    kDitherPattern = 1,
    kDitherCluster = 2,
    kDitherScatter256 = 3,
  };
  static constexpr DWORD kScatterNumber = 13;
  static constexpr DWORD kPatternNumber = 11;
  static constexpr DWORD kClusterNumber = 7;

  CColorMatcher();
  ~CColorMatcher();
  CColorMatcher(const CColorMatcher&) = delete;
  CColorMatcher& operator=(const CColorMatcher&) = delete;

  // Maps colour (0x00BBGGRR; the fourth byte is cleared first) in place.
  void MapColor(DWORD* colour) const;
  [[nodiscard]] BOOL SetColorMap(const _TColorMapSettings& settings, LONG gamma, const _TCurveParameters& curves,
                                 BOOL mean);
  void AttachColorMap(_TColorMap* map, BOOL gray, BOOL mean);
  [[nodiscard]] BOOL SetDither(DWORD type);
  void AttachDither(_TDitherInfo* dither);
  void Reset();

  LONG GetId() const { return m_lId; }
  _TColorMap* GetColorMap() const { return m_pColorMap; }
  _TDitherInfo* GetDither() const { return m_pDither; }
  DWORD GetDitherNumber() const { return m_dwDitherNumber; }
  const BYTE* GetMatrix() const { return m_pMatrix; }
  DWORD GetMatrixSize() const { return m_dwMatrixSize; }
  DWORD GetMatrixMask() const { return m_dwMatrixMask; }
  DWORD GetMatrixShift() const { return m_dwMatrixShift; }
  [[nodiscard]] BOOL IsGray() const { return m_bGray; }
  [[nodiscard]] BOOL IsMean() const { return m_bMean; }
  DWORD GetMode() const { return m_dwMode; }
  void SetMode(DWORD mode) { m_dwMode = mode; }

 private:
  void UseMatrix(const BYTE* matrix, DWORD size, DWORD number);

  LONG m_lId;
  _TColorMap* m_pColorMap = nullptr;
  DWORD m_dwDitherNumber = kPatternNumber;
  _TDitherInfo* m_pDither = nullptr;
  const BYTE* m_pMatrix = nullptr;
  DWORD m_dwMatrixSize = 0;
  DWORD m_dwMatrixMask = 0;
  DWORD m_dwMatrixShift = 0;
  BOOL m_bGray = FALSE;
  DWORD m_dwMode = kModeColorMap;
  BOOL m_bMean = FALSE;
};
