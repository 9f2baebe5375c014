// The plug-in object's glue between the snapshot and a devmode: the snapshot written into a
// devmode's public fields (after a ticket conversion, or on Apply in CTarnuUnidrvPluginSheets.cpp)
// through the devmode-model bridge, and a devmode's public choices brought into the snapshot.
#include <cstring>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/identity/CTarnuAppFlags.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/devmode/PublicDevmodeFields.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr LONG kUserPaperSize = 256;
constexpr LONG kPaperLockFlag = 0x2;

}  // namespace

bool CTarnuUnidrvPlugin::WriteDefaultsThroughModel(POEMDMPARAM parameters) {
  auto* block = static_cast<_TPrivateDm*>(parameters->pOEMDMOut);
  // A model of its own: the object's may be showing the sheets of other settings.
  DevmodeModelBridge bridge;
  if (!bridge.Build(parameters->hPrinter, CZoruConfigController::ModeConversions)) return false;
  // The block's defaults are the region's; one the model cannot read is left as it is.
  if (parameters->pPublicDMIn != nullptr && !bridge.Load(parameters->pPublicDMIn, block, 0)) return false;
  return bridge.StoreBlock(block);
}

HRESULT CTarnuUnidrvPlugin::MergeApplicationChoices(POEMDMPARAM parameters) {
  // Without both public devmodes there are no application's fields to merge.
  if (parameters->pPublicDMIn == nullptr || parameters->pPublicDMOut == nullptr) return S_OK;
  CTarnuUIEvents events;
  if (events.MergeApplicationDevmode(parameters->hPrinter, *parameters->pPublicDMIn, parameters->pPublicDMOut)) {
    return S_OK;
  }
  ZLogMessage(LogLevel::Error, u"CTarnuUnidrvPlugin::MergeApplicationChoices", __LINE__,
              u"The application's devmode could not be merged into the settings");
  return E_FAIL;
}

bool CTarnuUnidrvPlugin::HasGlueObjects(LPCWSTR method, LPCWSTR noSnapshot) {
  LPCWSTR missing = nullptr;
  if (m_pZoruConfigController == nullptr) {
    missing = u"m_pZoruConfigController is invalid";
  } else if (m_poZoruDevmode == nullptr) {
    missing = u"m_poZoruDevmode is invalid";
  } else if (noSnapshot != nullptr && m_pZoruConfigController->GetSnapShot() == nullptr) {
    missing = noSnapshot;
  }
  if (missing != nullptr) Refuse(method, __LINE__, ERROR_INVALID_DATA, missing);
  return missing == nullptr;
}

DevmodeModelBridge CTarnuUnidrvPlugin::Bridge() {
  return DevmodeModelBridge(
      m_pZoruConfigController.get(), m_pSettingsManager.get(), m_poZoruDevmode.get(),
      [this](const DEVMODEW* devmode, DWORD featureId, LPCSTR featureKeyword, LPCSTR optionKeyword) {
        SetPublicDevmodeOptionInOptItem(devmode, featureId, featureKeyword, optionKeyword);
      });
}

DWORD CTarnuUnidrvPlugin::UpdateSnapshotToDevMode(DEVMODEW* publicDevmode) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::UpdateSnapshotToDevMode";
  if (publicDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pPublicDM is invalid");
    return ZORU_FAILURE;
  }
  if (!HasGlueObjects(kMethod, u"pSnapShot is invalid")) return ZORU_FAILURE;
  _TPrivateDm* block = nullptr;
  if (!FindPrivateDevmode(publicDevmode, &block)) return ZORU_SUCCESS;
  Bridge().WritePublicFields(publicDevmode, block, DevmodeModelBridge::Road::Ticket);
  return ZORU_SUCCESS;
}

DWORD CTarnuUnidrvPlugin::UpdateSnapshotFromDevMode(DEVMODEW* publicDevmode, _TPrivateDm* privateDevmode) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::UpdateSnapshotFromDevMode";
  if (publicDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pPublicDM is invalid");
    return ZORU_FAILURE;
  }
  if (!HasGlueObjects(kMethod, nullptr)) return ZORU_FAILURE;
  CZoruConfigController& controller = *m_pZoruConfigController;
  _TPrivateDm* block = privateDevmode;
  if (block == nullptr && FindPrivateDevmode(publicDevmode, &block)) {
    // The block's settings come first; the public fields then win where they differ (and are all
    // there is when the block cannot be read).
    if (!Bridge().Load(publicDevmode, block, 0)) {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The devmode's block is not in the snapshot");
    }
  }
  if (block == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"ptZoruOemDevmode is invalid");
    return ZORU_FAILURE;
  }
  IZoruSnapShot* snapshot = controller.GetSnapShot();
  if (snapshot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pSnapShot is invalid");
    return ZORU_FAILURE;
  }
  CTarnuAppFlags appFlags;
  const LONG flags = appFlags.Init() ? appFlags.GetAppFlags() : 0;
  bool paperLocked = false;
  if (m_pSettingsManager != nullptr && (flags & kPaperLockFlag) != 0) {
    // Unread, the paper counts as not locked, as in settings without the mark.
    static_cast<void>(m_pSettingsManager->GetBool(kPaperLockedKey, &paperLocked));
  }
  controller.OnDevmodeImported();

  // The one rule of the document events: a public field whose dmFields bit is set and that differs
  // from the block's mirror is the application's choice; any other leaves the block's setting.
  for (const PublicDevmodeFields::ApplicationField& field : PublicDevmodeFields::ApplicationFields) {
    LONG value = 0;
    if (!PublicDevmodeFields::ApplicationChoice(*publicDevmode, *block, field, &value)) continue;
    // A paper the application names by size only, or while the paper is locked, is no choice here.
    if (field.featureId == TARNU_FEATURE_PAPERSIZE && (paperLocked || value == kUserPaperSize)) continue;
    DWORD optionId = 0;
    if (controller.GetOptionIdFromReportedIndex(field.featureId, value, &optionId) != ZORU_SUCCESS) continue;
    // A feature exempt from conflicts takes no check point and answers failure; the choice goes on.
    static_cast<void>(controller.SetCheckPoint(field.featureId, 1));
    Bridge().Choose(field.featureId, optionId);
  }
  for (DWORD featureId : {4236u, 4278u}) {
    if (!snapshot->IsFeaturePresent(featureId)) continue;
    DWORD classId = 0;
    IZoruFeature* owner = nullptr;
    if (controller.GetClassID(featureId, &classId) == ZORU_SUCCESS &&
        controller.GetFeatureClass(classId, &owner) == ZORU_SUCCESS && owner != nullptr) {
      // A notification: the object acts on it and logs its own failure.
      static_cast<void>(owner->OnSnapshotUpdateFromDevmode(&featureId));
    }
  }
  return ZORU_SUCCESS;
}
