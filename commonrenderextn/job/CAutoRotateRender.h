// The rendering plug-in's side of auto-rotate: fills the engine once per PDEV set-up from the
// private PDEV record and from the rolls the printer reports, runs the decision and tells the job
// settings whether the page is turned.
#pragma once

#include <windows.h>

#include "common/autorotate/CAutoRotate.h"
#include "common/autorotate/CAutoRotateInputInfo.h"
#include "commonrenderextn/settings/TOemPdev.h"

class CAutoRotateRender {
 public:
  // The widest paper is given in inches up to this value, in micrometres above it.
  static constexpr DWORD MaxPaperWidthInchesLimit = 1000;

  CAutoRotateRender();
  virtual ~CAutoRotateRender();
  CAutoRotateRender(const CAutoRotateRender&) = delete;
  CAutoRotateRender& operator=(const CAutoRotateRender&) = delete;

  // 0 or ZORU_FAILURE; writes the chosen roll width into the record. Settings without roll widths
  // leave auto-rotate out (0, no turn).
  [[nodiscard]] DWORD Init(_TOemPdev* pOemPdev, HANDLE hPrinter, DWORD languageType);
  // 0 when the decision is complete, 3 when an input is missing; turn 1 when the page is turned.
  [[nodiscard]] DWORD GetRotateDecision(DWORD* turn) const;

  const CAutoRotate& Engine() const { return m_autoRotateObj; }
  WORD OrientationCode() const { return m_wOrientation; }
  [[nodiscard]] BOOL IsRotationForced() const { return m_bForcedRotation; }
  // Rolls handed to the engine at the last Init.
  DWORD MediaCount() const { return m_dwMediaCount; }

  // The record's inputs, before the printer's media are added.
  static void FillInputFromRecord(const _TOemPdev& record, DWORD languageType, CAutoRotateInputInfo* input);
  // The widest paper in micrometres from the settings' value.
  static LONG MaxWidthMicrons(DWORD maxPaperWidth);

 private:
  // Hands the printer's loaded rolls to the engine; notes the selected input's medium.
  void TakeRollsFromPrinter(HANDLE hPrinter, CAutoRotateInputInfo* input);

  CAutoRotate m_autoRotateObj;
  WORD m_wOrientation;
  BOOL m_bForcedRotation;
  BOOL m_bApplied;  // the settings carried roll widths at the last Init
  DWORD m_dwMediaCount;
};
