/*
 * Answers questions about the current job from its settings. Page measures and spooling states are
 * passed straight on to m_settings, while most single values go through Read, which fetches one
 * field of the record behind OemPdev(). That record can be absent, and each access to it here
 * allows for that. SetFirstPagePending writes to the record.
 */
#include "commonrenderextn/language/CJobSettingsLanguageJob.h"

#include <algorithm>

#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/settings/PdevCodes.h"

void CJobSettingsLanguageJob::GetPageExtent(LONG* width, LONG* height) { m_settings.GetPageExtent(width, height); }

void CJobSettingsLanguageJob::GetPrintableExtent(LONG* width, LONG* height) {
  m_settings.GetPrintableExtent(width, height);
}

void CJobSettingsLanguageJob::GetMarginsInDeviceUnits(LONG* left, LONG* right, LONG* top, LONG* bottom) {
  m_settings.GetMarginsInDeviceUnits(left, right, top, bottom);
}

DWORD CJobSettingsLanguageJob::GetPageRotation() { return m_settings.GetPageRotation(); }

LONG CJobSettingsLanguageJob::GetResolution() { return m_settings.Resolution().lInputResolution; }

// A divisor of 0 or less is raised to 1, so a caller can divide by the result.
LONG CJobSettingsLanguageJob::GetScaleFactor() { return std::max(m_settings.Resolution().lDivisor, LONG{1}); }

bool CJobSettingsLanguageJob::GetPageOffset(POINTL* offset) {
  const _TPageGeometry* geometry = m_settings.PageGeometry();
  // On false the offset is left as it was, so the caller must check the answer before using it.
  if (!geometry || !offset) return false;
  *offset = {geometry->lHorizontalOffset, geometry->lVerticalOffset};
  return true;
}

bool CJobSettingsLanguageJob::isNotFirstPageWithRMBPEnabled() { return m_settings.isNotFirstPageWithRMBPEnabled(); }

bool CJobSettingsLanguageJob::isLastPageInCopiesWithRMBPEnabled() {
  return m_settings.isLastPageInCopiesWithRMBPEnabled();
}

bool CJobSettingsLanguageJob::isRAWModeSpoolingEnabled() { return m_settings.isRAWModeSpoolingEnabled(); }

template <typename Field>
Field CJobSettingsLanguageJob::Read(Field _TOemPdev::*field) const {
  const _TOemPdev* record = m_settings.OemPdev();
  return record ? record->*field : Field{};
}

// Callers must test for null, which means that there is no record.
const JobMode* CJobSettingsLanguageJob::Mode() { return m_settings.OemPdev() ? &m_settings.Mode() : nullptr; }

DWORD CJobSettingsLanguageJob::GetFilterQuality() { return Read(&_TOemPdev::m_dwFilterQuality); }

DWORD CJobSettingsLanguageJob::GetRasterCompression() { return Read(&_TOemPdev::m_eRasterCompression); }

DWORD CJobSettingsLanguageJob::GetPageCount() { return Read(&_TOemPdev::m_dwPageCount); }

DWORD CJobSettingsLanguageJob::GetPageBandCount() { return Read(&_TOemPdev::m_dwPageBandCount); }

DWORD CJobSettingsLanguageJob::GetDeviceResolution() { return Read(&_TOemPdev::m_dwDeviceResolution); }

bool CJobSettingsLanguageJob::IsRemoveMarginMode() { return Read(&_TOemPdev::m_bRemoveMarginBWPages) != 0; }

bool CJobSettingsLanguageJob::HasInputSourceMargins() { return Read(&_TOemPdev::m_bInputSourceMargins) != 0; }

// Only the value 1 counts as a cutter, whereas IsMirrored takes any nonzero value.
bool CJobSettingsLanguageJob::HasCutter() { return Read(&_TOemPdev::m_bCutterOption) == 1; }

bool CJobSettingsLanguageJob::IsMirrored() { return Read(&_TOemPdev::m_bMirror) != 0; }

bool CJobSettingsLanguageJob::CopiesByPageLanguage() {
  return Read(&_TOemPdev::m_eCopiesMode) == kCopiesByPageLanguage;
}

bool CJobSettingsLanguageJob::IsCollated() { return Read(&_TOemPdev::m_bCollate) != 0; }

void CJobSettingsLanguageJob::SetFirstPagePending() {
  // Without a record nothing is marked, and the caller is not told.
  if (_TOemPdev* record = m_settings.OemPdev()) record->m_dwFirstPageFlag = kFirstPagePending;
}
