// The plug-in object's part in the property sheets: Apply hands the snapshot to it for the devmode
// of the sheet's parameters.
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/entry/GuardedCall.h"

DWORD CTarnuUnidrvPlugin::UpdateSnapshotToDevMode(POEMUIPSPARAM parameters) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::UpdateSnapshotToDevMode";
  if (parameters == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"lParam is invalid");
    return ZORU_FAILURE;
  }
  if (!HasGlueObjects(kMethod, u"snapShot is invalid")) return ZORU_FAILURE;
  // The core driver's own features first, so that its part of the devmode agrees with the sheet;
  // a failure there (an allocation) still lets the plug-in's own part be written.
  static_cast<void>(GuardedCall(kMethod, __LINE__, E_FAIL, [this] {
    CheckForPSSettings();
    SetOptionForPSSettings();
    return S_OK;
  }));
  if (parameters->pPublicDM == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"uiParam->pPublicDM is invalid");
    return ZORU_FAILURE;
  }
  DEVMODEW* publicDevmode = parameters->pPublicDM;
  _TPrivateDm* block = nullptr;
  if (!FindPrivateDevmode(publicDevmode, &block)) return ZORU_SUCCESS;
  // Snapshot into the settings, the settings into the block, then the public fields and their
  // mirror; a failure leaves the devmode as it was, and the sheet is told.
  if (!Bridge().StoreChosen(publicDevmode, block, DevmodeModelBridge::Road::Apply)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The settings could not be stored in the devmode");
    return ZORU_FAILURE;
  }
  return ZORU_SUCCESS;
}
