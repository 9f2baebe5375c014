#include "commonrenderextn/language/CJobSettingsLanguageJob.h"

#include <algorithm>

#include "commonrenderextn/job/CJobSettings.h"

void CJobSettingsLanguageJob::GetPageExtent(LONG* width, LONG* height) { m_settings.GetPageExtent(width, height); }

void CJobSettingsLanguageJob::GetPrintableExtent(LONG* width, LONG* height) {
  m_settings.GetPrintableExtent(width, height);
}

void CJobSettingsLanguageJob::GetMarginsInDeviceUnits(LONG* left, LONG* right, LONG* top, LONG* bottom) {
  m_settings.GetMarginsInDeviceUnits(left, right, top, bottom);
}

DWORD CJobSettingsLanguageJob::GetPageRotation() { return m_settings.GetPageRotation(); }

LONG CJobSettingsLanguageJob::GetResolution() { return m_settings.Resolution().lInputResolution; }

LONG CJobSettingsLanguageJob::GetScaleFactor() { return std::max(m_settings.Resolution().lDivisor, LONG{1}); }

bool CJobSettingsLanguageJob::GetPageOffset(POINTL* offset) {
  const _TPageGeometry* geometry = m_settings.PageGeometry();
  if (!geometry || !offset) return false;
  *offset = {geometry->lHorizontalOffset, geometry->lVerticalOffset};
  return true;
}

bool CJobSettingsLanguageJob::isNotFirstPageWithRMBPEnabled() { return m_settings.isNotFirstPageWithRMBPEnabled(); }

bool CJobSettingsLanguageJob::isLastPageInCopiesWithRMBPEnabled() {
  return m_settings.isLastPageInCopiesWithRMBPEnabled();
}

bool CJobSettingsLanguageJob::isRAWModeSpoolingEnabled() { return m_settings.isRAWModeSpoolingEnabled(); }

_TOemPdev* CJobSettingsLanguageJob::OemPdev() { return m_settings.OemPdev(); }
