#include "uiplugin/controller/CZoruLocalizedNames.h"

#include <algorithm>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/CStringLocalize.h"

bool CZoruLocalizedNames::LocalizedText(DWORD stringId, LPWSTR buffer, LPCWSTR failureFormat) {
  std::fill(buffer, buffer + MAX_PATH, u'\0');
  if (stringId != 0 && CStringLocalize::LoadLocalizedString(&stringId, buffer) == ZORU_SUCCESS) return true;
  std::fill(buffer, buffer + MAX_PATH, u'\0');
  ZLogMessage(LogLevel::Error, u"CZoruConfigController::ReadString", __LINE__, failureFormat, stringId);
  return false;
}

bool CZoruLocalizedNames::FeatureName(DWORD featureId, LPWSTR buffer) {
  DWORD stringId = 0;
  // Unread, the string id stays 0, which names no text.
  if (m_snapshot != nullptr) static_cast<void>(m_snapshot->GetFeatureStringID(featureId, &stringId));
  return LocalizedText(stringId, buffer, u"LocalizeString() failed for Feature StringID %d");
}

void CZoruLocalizedNames::OptionName(DWORD featureId, DWORD optionId, LPWSTR buffer) {
  DWORD stringId = 0;
  // Unread, the string id stays 0, which names no text.
  if (m_snapshot != nullptr) static_cast<void>(m_snapshot->GetStringIDFromOptionID(featureId, optionId, &stringId));
  if (!LocalizedText(stringId, buffer, u"LocalizeString() failed for Option StringID %d") && m_snapshot != nullptr) {
    // A name that cannot be read leaves the buffer as it was.
    static_cast<void>(m_snapshot->GetOptionNameFromOptionID(featureId, optionId, buffer));
  }
}
