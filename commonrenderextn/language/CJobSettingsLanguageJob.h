// The job settings as the language writers read them: device pixels are pixels of the input
// resolution, the scale factor is the output divisor and the page offset is the page geometry's.
#pragma once

#include "commonrenderextn/language/ILanguageJob.h"

class CJobSettings;

class CJobSettingsLanguageJob : public ILanguageJob {
 public:
  // The job settings are borrowed and must outlive this view.
  explicit CJobSettingsLanguageJob(CJobSettings& settings) : m_settings(settings) {}

  void GetPageExtent(LONG* width, LONG* height) override;
  void GetPrintableExtent(LONG* width, LONG* height) override;
  void GetMarginsInDeviceUnits(LONG* left, LONG* right, LONG* top, LONG* bottom) override;
  DWORD GetPageRotation() override;
  LONG GetResolution() override;
  LONG GetScaleFactor() override;
  bool GetPageOffset(POINTL* offset) override;
  bool isNotFirstPageWithRMBPEnabled() override;
  bool isLastPageInCopiesWithRMBPEnabled() override;
  bool isRAWModeSpoolingEnabled() override;
  _TOemPdev* OemPdev() override;

 private:
  CJobSettings& m_settings;
};
