// Answers the core driver's PDEV adjustment queries (graphics resolution, imageable area, physical
// paper size) from the private devmode block and the settings: the scaling between the document's
// paper (source) and the media printed on (target), and sizes, printable areas and margins of both.
// A short-lived object: Init, then one or two getters.
#pragma once

#include <printoem.h>
#include <windows.h>

class CCrZoruSettingsManager;

class CPaperHandler {
 public:
  // Units of the conversions from micrometres.
  static constexpr int UnitTenthMillimetres = 1;
  static constexpr int UnitDevicePixels = 2;
  static constexpr int UnitPoints720 = 3;
  static constexpr LONG Unscaled = 1000;  // per mille

  CPaperHandler();

  [[nodiscard]] HRESULT Init(PDEVOBJ pdevobj);
  [[nodiscard]] DWORD CalculateScalingFactor(CCrZoruSettingsManager* pCRZoruSettingsManager);
  bool IsQXGL2ObjetMode(CCrZoruSettingsManager* pCRZoruSettingsManager);
  [[nodiscard]] HRESULT RetrieveRollLimit(CCrZoruSettingsManager* pCRZoruSettingsManager);
  // The resolution of the settings (Dword 332); a manager is made on the PDEV when none is given.
  [[nodiscard]] HRESULT RetrieveResolution(SIZEL* resolution, PDEVOBJ pdevobj,
                                           CCrZoruSettingsManager* pCRZoruSettingsManager);

  // Sizes are (width, height), margins (left, top, right, bottom); device pixels unless a unit is given.
  [[nodiscard]] HRESULT GetSrcPaperPhysicalSize(SIZEL* size);
  [[nodiscard]] HRESULT GetTargetPaperPhysicalSize(int unit, SIZEL* size);
  [[nodiscard]] HRESULT GetSrcPaperPrintableArea(SIZEL* size);
  [[nodiscard]] HRESULT GetTargetPaperPrintableArea(SIZEL* size);
  [[nodiscard]] HRESULT GetSrcPaperMargins(RECTL* margins);
  [[nodiscard]] HRESULT GetTargetPaperMargins(RECTL* margins);
  DWORD ConvertToUnits(int unit, SIZEL* size);
  DWORD ConvertToUnits(RECTL* margins);

  LONG ScaleFactor() const { return m_lScaleFactor; }
  LONG HorizontalScaleFactor() const { return m_lHorzScaleFactor; }
  LONG VerticalScaleFactor() const { return m_lVertScaleFactor; }
  LONG MinimumWidth() const { return m_lMinWidth; }
  LONG MinimumLength() const { return m_lMinLength; }
  LONG RollLengthLimit() const { return m_lRollLengthLimit; }
  LONG SecondRollLengthLimit() const { return m_lRollLengthLimit2; }

 private:
  void GetMarginsAtSourceScale(RECTL* margins) const;
  void GetScaledPrintableArea(SIZEL* size) const;
  void GetPrintableAreaFromMargins(const RECTL& margins, SIZEL* size) const;
  void GetTargetSize(SIZEL* size) const;
  void SetFactors(LONG overall, LONG horizontal, LONG vertical);

  LONG m_lScaleFactor;
  LONG m_lPageWidth;
  LONG m_lPageHeight;
  LONG m_lPrintableWidth;
  LONG m_lPrintableHeight;
  LONG m_lLeftMargin;
  LONG m_lTopMargin;
  LONG m_lRightMargin;
  LONG m_lBottomMargin;
  LONG m_lKeepTarget;
  LONG m_lHorzResolution;
  LONG m_lVertResolution;
  LONG m_lHorzScaleFactor;
  LONG m_lVertScaleFactor;
  LONG m_lTargetWidth;
  LONG m_lTargetHeight;
  LONG m_lRollLengthLimit;
  LONG m_lRollLengthLimit2;
  LONG m_lMinWidth;
  LONG m_lMinLength;
};
