// The job settings as the language writers read them: device pixels are pixels of the input
// resolution, the scale factor is the output divisor and the page offset is the page geometry's;
// the mode and the settings are the job settings' own.
#pragma once

#include "commonrenderextn/language/ILanguageJob.h"

class CJobSettings;
struct _TOemPdev;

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
  const JobMode* Mode() override;
  DWORD GetFilterQuality() override;
  DWORD GetRasterCompression() override;
  DWORD GetPageCount() override;
  DWORD GetPageBandCount() override;
  DWORD GetDeviceResolution() override;
  bool IsRemoveMarginMode() override;
  bool HasInputSourceMargins() override;
  bool HasCutter() override;
  bool IsMirrored() override;
  bool CopiesByPageLanguage() override;
  bool IsCollated() override;
  void SetFirstPagePending() override;

 private:
  // The record's field, or the field type's zero when there is no record.
  template <typename Field>
  Field Read(Field _TOemPdev::*field) const;

  CJobSettings& m_settings;
};
