// The auto-rotate decision as the previews draw it: whether the page is turned, and the roll or
// sheet it is printed on.
#pragma once

#include <windows.h>

#include "common/autorotate/CAutoRotate.h"

class CAutoRotateOutputInfo {
 public:
  // The input kind of a roll; a sheet's is its media record's (1 or 2).
  static constexpr DWORD InputKindRoll = 3;
  // Width and length of a sheet input whose medium the printer does not measure.
  static constexpr LONG UnknownLength = -1;

  CAutoRotateOutputInfo() = default;
  virtual ~CAutoRotateOutputInfo() = default;

  WCHAR m_wszSourceName[CAutoRotate::PaperSourceChars] = {};
  int m_nRotate = 0;  // 1: shown turned by 90 degrees
  int m_nRotationApplies = 0;
  LONG m_lWidth = 0;   // micrometres: the roll width laid out for, or the sheet's width
  LONG m_lLength = 0;  // micrometres: 0 for a roll, the sheet's length
  DWORD m_dwInputKind = 0;
};
