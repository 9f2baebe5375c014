/*
 * Answers resolution queries for the quality level, reacts to a newly chosen level and reads from
 * the private devmode block who manages the resolution. A query goes through
 * isResolutionManagedByApplication first, and its result decides between an answer made here and
 * the base class's. That check loads the one key it needs into a settings manager made for the
 * call, so it depends on the printer and block passed in and on no member. OnNotify works through
 * the config worker instead.
 */
#include "uiplugin/quality/CPrintQualityLevelFeature.h"

#include <wingdi.h>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/worker/CZoruConfigWorker.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

CPrintQualityLevelFeature::~CPrintQualityLevelFeature() = default;

DWORD CPrintQualityLevelFeature::OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability,
                                                      void* output, DEVMODEW* publicDevmode, void* oemDevmode,
                                                      DWORD oldValue, DWORD* result, int* handled) {
  if (capability != DC_ENUMRESOLUTIONS) return static_cast<DWORD>(E_NOTIMPL);
  if (!isResolutionManagedByApplication(hPrinter, static_cast<const _TPrivateDm*>(oemDevmode))) {
    return CResolutionFeature::OnDeviceCapabilities(hPrinter, deviceName, capability, output, publicDevmode, oemDevmode,
                                                    oldValue, result, handled);
  }
  // A count query answers that there are none; a filled buffer is left as the core driver made it.
  if (output == nullptr && handled != nullptr && result != nullptr) {
    *handled = 1;
    *result = 0;
  }
  // The status is the same for a count query and a filled buffer, so a caller tells them apart by
  // handled: 1 with a result of 0 for the count, both untouched when a buffer was passed.
  return static_cast<DWORD>(E_NOTIMPL);
}

DWORD CPrintQualityLevelFeature::OnNotify(DWORD featureId) {
  // Another feature's notice, or an object without a worker, counts as success and selects
  // nothing.
  if (featureId != QualityIndex || m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  DWORD level = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(QualityIndex, &level, nullptr) != ZORU_SUCCESS) return ZORU_FAILURE;
  SelectFor(QualityLevel, level);
  VGetResolutionInfoFromDatabase();
  return ZORU_SUCCESS;
}

bool CPrintQualityLevelFeature::isResolutionManagedByApplication(HANDLE hPrinter, const _TPrivateDm* privateDevmode) {
  constexpr WCHAR kMethod[] = u"CPrintQualityLevelFeature::isResolutionManagedByApplication";
  if (hPrinter == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"hPrinter is invalid");
    return false;
  }
  if (privateDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pOEMDM is invalid");
    return false;
  }
  CZoruSettingsManager settings;
  // Unread, the key would answer its default rather than the block's.
  if (!settings.Init(hPrinter) || !settings.ImportDwordKeyFromDevmode(privateDevmode, ResolutionManagerKey))
    return false;
  DWORD manager = 0;
  // An unreadable key counts as not managed, and so does a value other than 2: a block holding 1
  // gives false.
  return settings.GetDword(ResolutionManagerKey, &manager) && manager == ManagedByApplication;
}
