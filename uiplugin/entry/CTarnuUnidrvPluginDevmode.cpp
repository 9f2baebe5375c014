// The plug-in object's glue between the snapshot and a devmode: the eleven features mirrored into
// the public devmode, the snapshot written into a devmode (after a ticket conversion, or on Apply
// in CTarnuUnidrvPluginSheets.cpp), and a devmode's public choices brought into the snapshot.
#include <cstring>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/CTarnuAppFlags.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/devmode/PublicDevmodeFields.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr DWORD kMirroredFeatures[] = {4226, 4118, 4123, 4117, 4116, 4139, 4141, 4114, 4343, 4236, 4235};
constexpr DWORD kImportedFeatures[] = {4118, 4116, 4117, 4114, 4139, 4141, 4236, 4235};
constexpr DWORD kShownAndEnabled = 3;
constexpr SHORT kLetterPaper = 1;
constexpr SHORT kUserPaperSize = 256;
constexpr LONG kLongPaperFlag = 0x10;
constexpr LONG kPaperLockFlag = 0x2;
constexpr DWORD kPaperLockedKey = 31;
constexpr DWORD kStoredPaperSizeKey = 11;
constexpr LONG kMaxPaperSide = 32767;
constexpr SHORT kBpeLongPaperSide = 635;

}  // namespace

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

void CTarnuUnidrvPlugin::SetPublicPaperDimensions(DEVMODEW* devmode, DWORD optionId, int productType, bool applying) {
  IZoruSnapShot* snapshot = m_pZoruConfigController->GetSnapShot();
  void* data = nullptr;
  if (snapshot->GetDataFromOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &data) == ZORU_SUCCESS && data != nullptr) {
    DWORD size[2] = {};  // width and length, tenths of a millimetre
    std::memcpy(size, data, sizeof(size));
    if (!applying && IsBPEReportedFromApplication()) {
      if (size[1] > static_cast<DWORD>(kMaxPaperSide)) size[0] = size[1] = kBpeLongPaperSide;
    } else if (productType == 7) {
      for (DWORD& side : size) side = std::min<DWORD>(side, kMaxPaperSide);
    }
    devmode->dmPaperWidth = static_cast<SHORT>(size[0]);
    devmode->dmPaperLength = static_cast<SHORT>(size[1]);
    if (!applying || productType == 7 || productType == 3) devmode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  }
  snapshot->FreeData(TARNU_FEATURE_PAPERSIZE, &data);
}

void CTarnuUnidrvPlugin::WritePublicDevmodeFeatures(DEVMODEW* devmode, _TPrivateDm* block, int productType,
                                                    bool applying) {
  IZoruSnapShot* snapshot = m_pZoruConfigController->GetSnapShot();
  for (DWORD featureId : kMirroredFeatures) {
    // Apply writes only what the user could see and change.
    if (applying && snapshot->GetAssociatedCurrentControlState(featureId) != kShownAndEnabled) continue;
    DWORD optionId = 0;
    DWORD userValue = 0;
    LONG index = 0;
    if (snapshot->GetCurrentSelectedOption(featureId, &optionId, &userValue) != ZORU_SUCCESS ||
        snapshot->GetReportedIndexFromOptionId(featureId, optionId, &index) != ZORU_SUCCESS) {
      continue;
    }
    switch (featureId) {
      case 4226:
        SetPublicDevmodeOptionInOptItem(devmode, featureId, "%PageOrder", nullptr);
        break;
      case 4118:
        if ((block->dwFlags & PRIVATEDM_FLAG_ORIENTATION_KEPT_OUT) != 0) break;
        PublicDevmodeFields::SetFromReportedIndex(*devmode, featureId, index);
        SetPublicDevmodeOptionInOptItem(devmode, featureId, productType == 7 ? "PageOrientation" : "Orientation",
                                        nullptr);
        break;
      case 4123: {
        CZoruDevmode::updateResolutionToSnapshotForPreviewPass(devmode, snapshot, block);
        char keyword[CZoruDevmode::KeywordBytes] = {};
        CZoruDevmode::updateResolutionFromSnapshotToDevmode(devmode, snapshot, block, keyword);
        if (CZoruDevmode::IsPrintPassResolution(snapshot, block)) {
          SetPublicDevmodeOptionInOptItem(devmode, featureId, "Resolution", keyword);
        }
        break;
      }
      case TARNU_FEATURE_PAPERSIZE:
        devmode->dmPaperSize = static_cast<SHORT>(index);
        devmode->dmFields |= DM_PAPERSIZE;
        SetPublicPaperDimensions(devmode, optionId, productType, applying);
        break;
      case 4343:
        if (productType == 3) PublicDevmodeFields::SetFromReportedIndex(*devmode, featureId, index);
        break;
      default:
        PublicDevmodeFields::SetFromReportedIndex(*devmode, featureId, index);
        break;
    }
  }
}

DWORD CTarnuUnidrvPlugin::UpdateSnapshotToDevMode(DEVMODEW* publicDevmode) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::UpdateSnapshotToDevMode";
  if (publicDevmode == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pPublicDM is invalid");
    return ZORU_FAILURE;
  }
  if (!HasGlueObjects(kMethod, u"pSnapShot is invalid")) return ZORU_FAILURE;
  int productType = 0;
  GetProductTypeFromProductData(&productType);
  _TPrivateDm* block = nullptr;
  if (!FindPrivateDevmode(publicDevmode, &block)) return ZORU_SUCCESS;
  WritePublicDevmodeFeatures(publicDevmode, block, productType, false);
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
    // The block's settings come first; the public fields then win where they differ.
    m_poZoruDevmode->SetSettingsManager(m_pSettingsManager.get());
    m_poZoruDevmode->SetCurrentDevmode(publicDevmode, block, &controller, 0);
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
    m_pSettingsManager->GetBool(kPaperLockedKey, &paperLocked);
  }
  controller.OnDevmodeImported();

  const LONG values[] = {publicDevmode->dmOrientation,
                         PublicDevmodeFields::SignExtend(publicDevmode->dmMediaType),
                         publicDevmode->dmDefaultSource,
                         publicDevmode->dmPaperSize,
                         PublicDevmodeFields::SignExtend(publicDevmode->dmICMIntent),
                         PublicDevmodeFields::SignExtend(publicDevmode->dmICMMethod),
                         publicDevmode->dmCollate,
                         publicDevmode->dmCopies};
  for (size_t position = 0; position < std::size(kImportedFeatures); ++position) {
    DWORD featureId = kImportedFeatures[position];
    DWORD optionId = 0;
    if (featureId == TARNU_FEATURE_PAPERSIZE) {
      const bool userSize = publicDevmode->dmPaperSize == 0 || publicDevmode->dmPaperSize == kUserPaperSize;
      if (publicDevmode->dmPaperSize == kLetterPaper ||
          ((flags & kLongPaperFlag) != 0 && userSize && (publicDevmode->dmFields & DM_PAPERSIZE) == 0)) {
        publicDevmode->dmPaperSize = static_cast<SHORT>(block->lPublicPaperSize);
        publicDevmode->dmFields |= DM_PAPERSIZE;
      }
      if (paperLocked || publicDevmode->dmPaperSize == 0 || publicDevmode->dmPaperSize == kUserPaperSize) continue;
      if (controller.GetOptionIdFromReportedIndex(featureId, block->lPublicPaperSize, &optionId) != ZORU_SUCCESS &&
          (m_pSettingsManager == nullptr || !m_pSettingsManager->GetDword(kStoredPaperSizeKey, &optionId))) {
        continue;
      }
    } else if (featureId == 4236) {
      if (controller.GetOptionIdFromReportedIndex(featureId, values[position] != 0 ? 2 : 1, &optionId) !=
          ZORU_SUCCESS) {
        continue;
      }
    } else if (controller.GetOptionIdFromReportedIndex(featureId, values[position], &optionId) != ZORU_SUCCESS &&
               snapshot->GetDefaultOption(featureId, &optionId) != ZORU_SUCCESS) {
      continue;
    }
    controller.SetCheckPoint(featureId, 1);
    snapshot->SetUserSelectedOption(&featureId, &optionId);
    controller.OnNotify(featureId, 1);
    DWORD refresh = 0;
    controller.OnNotifyPost(featureId, &refresh, 1, 1);
  }
  for (DWORD featureId : {4236u, 4278u}) {
    if (!snapshot->IsFeaturePresent(featureId)) continue;
    DWORD classId = 0;
    IZoruFeature* owner = nullptr;
    if (controller.GetClassID(featureId, &classId) == ZORU_SUCCESS &&
        controller.GetFeatureClass(classId, &owner) == ZORU_SUCCESS && owner != nullptr) {
      owner->OnSnapshotUpdateFromDevmode(&featureId);
    }
  }
  return ZORU_SUCCESS;
}
