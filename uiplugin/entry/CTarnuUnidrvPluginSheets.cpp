// The plug-in object's part in the property sheets: Apply hands the snapshot to it for the devmode
// of the sheet's parameters.
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"

DWORD CTarnuUnidrvPlugin::UpdateSnapshotToDevMode(POEMUIPSPARAM parameters) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::UpdateSnapshotToDevMode";
  if (parameters == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"lParam is invalid");
    return ZORU_FAILURE;
  }
  if (m_pZoruConfigController == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pZoruConfigController is invalid");
    return ZORU_FAILURE;
  }
  if (m_poZoruDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_poZoruDevmode is invalid");
    return ZORU_FAILURE;
  }
  if (m_pZoruConfigController->GetSnapShot() == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"snapShot is invalid");
    return ZORU_FAILURE;
  }
  if (parameters->pPublicDM == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"uiParam->pPublicDM is invalid");
    return ZORU_FAILURE;
  }
  // The snapshot reaches the devmode through the devmode object's settings export, which this
  // plug-in does not carry yet: the devmode stays as it is and the caller learns it.
  ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The snapshot cannot be written into the devmode");
  return ZORU_FAILURE;
}
