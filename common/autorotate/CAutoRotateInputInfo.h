// Everything the auto-rotate engine decides from, in one record: the rendering plug-in fills it
// from the job's settings and the printer's media and hands it over in one call.
#pragma once

#include <windows.h>

class CAutoRotateInputInfo {
 public:
  static constexpr size_t RollWidthCapacity = 260;
  static constexpr size_t PaperSourceChars = 260;

  CAutoRotateInputInfo() = default;
  virtual ~CAutoRotateInputInfo() = default;

  WORD m_wOrientation = 1;                        // 1 portrait, 2 landscape
  LONG m_lRollWidthForAutoRotate = 0;             // micrometres; 0 none, negative keeps the engine's
  WCHAR m_wszPaperSource[PaperSourceChars] = {};  // category text of the selected input's medium
  LONG m_lInputSourceOptionId = 0;
  LONG m_lSourceNumber = 0;  // media type; 0 stands for the default, negative keeps
  LONG m_lPaperWidth = 0;    // micrometres
  LONG m_lPaperHeight = 0;
  LONG m_lMediaHeight = 0;  // the paper printed on when resized
  LONG m_lMediaWidth = 0;
  LONG m_lScaling = 0;  // percent, 100 unscaled
  LONG m_lRotationOption = 0;
  LONG m_lMaxWidth = 0;                           // micrometres
  DWORD m_dwMediaUpdated = 0;                     // the media list came from the printer
  LONG m_lWidthTolerance = 0;                     // micrometres
  LONG m_lWidthOffset = 0;                        // micrometres
  DWORD m_dwAutoRotate = 0;                       // 0: no decision
  DWORD m_dwMediaCount = 0;                       // media records handed to the engine
  LONG m_lDefaultSourceNumber = 0;                // the media type that takes any unprotected roll
  LONG m_lAutoSelectInputOption = 0;              // the input option that means any loaded roll
  DWORD m_adwRollWidths[RollWidthCapacity] = {};  // micrometres
  DWORD m_dwRollWidthCount = 0;
};
