#include "uiplugin/bridge/DevmodeModelBridge.h"

#include <algorithm>
#include <cstring>

#include "common/data/Database.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/CZoruDevmode.h"
#include "uiplugin/devmode/PublicDevmodeFields.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace {

// The features mirrored into the public devmode, in the order they are written.
constexpr DWORD kPublicFeatures[] = {kFeaturePageOrder,
                                     kFeatureOrientation,
                                     kFeatureResolution,
                                     kFeaturePaperSource,
                                     kFeatureMediaType,
                                     kFeatureColorMatchingIntent,
                                     kFeatureColorMatchingMethod,
                                     TARNU_FEATURE_PAPERSIZE,
                                     kFeatureTrueTypeFont,
                                     kFeatureCollate,
                                     kFeatureCopies,
                                     kFeatureColor};
constexpr DWORD kShownAndEnabled = 3;
constexpr SHORT kUserPaperSize = 256;
constexpr DWORD kMaxPaperSide = 32767;
constexpr DWORD kBpeLongPaperSide = 635;

}  // namespace

DevmodeModelBridge::DevmodeModelBridge(CZoruConfigController* controller, CZoruSettingsManager* settings,
                                       CZoruDevmode* devmodeObject)
    : m_controller(controller), m_settings(settings), m_devmodeObject(devmodeObject) {}

DevmodeModelBridge::DevmodeModelBridge()
    : m_ownController(std::make_unique<CZoruConfigController>()),
      m_ownSettings(std::make_unique<CZoruSettingsManager>()),
      m_ownDevmodeObject(std::make_unique<CZoruDevmode>()),
      m_controller(m_ownController.get()),
      m_settings(m_ownSettings.get()),
      m_devmodeObject(m_ownDevmodeObject.get()) {}

DevmodeModelBridge::~DevmodeModelBridge() {
  if (m_ownDevmodeObject != nullptr) m_ownDevmodeObject->ClearPointers();
}

IZoruSnapShot* DevmodeModelBridge::Snapshot() const {
  return m_controller != nullptr ? m_controller->GetSnapShot() : nullptr;
}

bool DevmodeModelBridge::Build(HANDLE printer, DWORD mode) {
  if (m_controller == nullptr || printer == nullptr) return false;
  if (m_controller->Initialize(printer, nullptr, mode) != ZORU_SUCCESS) return false;
  // The owner initialises its own settings manager; the bridge's is made ready here.
  if (m_ownSettings != nullptr && !m_ownSettings->Init(printer)) return false;
  if (m_devmodeObject != nullptr) m_devmodeObject->SetSettingsManager(m_settings);
  return Snapshot() != nullptr;
}

bool DevmodeModelBridge::Load(DEVMODEW* devmode, _TPrivateDm* block, DWORD mode) {
  if (m_devmodeObject == nullptr) return false;
  m_devmodeObject->SetSettingsManager(m_settings);
  return m_devmodeObject->SetCurrentDevmode(devmode, block, m_controller, mode);
}

bool DevmodeModelBridge::StoreBlock(_TPrivateDm* block) {
  if (m_devmodeObject == nullptr) return false;
  m_devmodeObject->SetSettingsManager(m_settings);
  return m_devmodeObject->GetCurrentDevmode(block, m_controller);
}

bool DevmodeModelBridge::Store(DEVMODEW* devmode, _TPrivateDm* block, const PublicFieldRules& rules) {
  if (!StoreBlock(block)) return false;
  WritePublicFields(devmode, block, rules);
  return true;
}

bool DevmodeModelBridge::ChooseCopies(DWORD copies) {
  IZoruSnapShot* snapshot = Snapshot();
  LONG least = 0;
  LONG most = 0;
  if (snapshot == nullptr || !snapshot->IsFeaturePresent(kFeatureCopies) ||
      snapshot->GetFeatureRangeMin(kFeatureCopies, &least) != ZORU_SUCCESS ||
      snapshot->GetFeatureRangeMax(kFeatureCopies, &most) != ZORU_SUCCESS) {
    return false;
  }
  // Never fewer than one copy, and never a count the model would bring into its range itself.
  if (copies < 1 || static_cast<LONGLONG>(copies) < least || static_cast<LONGLONG>(copies) > most) return false;
  DWORD featureId = kFeatureCopies;
  DWORD optionId = copies;
  snapshot->SetUserSelectedOption(&featureId, &optionId);
  m_controller->OnNotify(kFeatureCopies, 1);
  DWORD refresh = 0;
  m_controller->OnNotifyPost(kFeatureCopies, &refresh, 1, 1);
  return true;
}

int DevmodeModelBridge::ProductType(CZoruConfigController* controller) {
  int productType = 0;
  CPrinterService* service = controller != nullptr ? controller->GetPrinterService() : nullptr;
  if (service == nullptr) return productType;
  WCHAR dataFile[MAX_PATH] = {};
  service->DWGetZDFPath(dataFile);
  CZoruProductDataTicketMgr productData;
  if (productData.DWSetTicket(dataFile, Database::GetInstance()) == ZORU_SUCCESS) {
    productData.GetProductType(&productType);
  }
  return productType;
}

void DevmodeModelBridge::WritePaper(DEVMODEW* devmode, DWORD optionId, LONG paperId, const PublicFieldRules& rules) {
  devmode->dmPaperSize = static_cast<SHORT>(paperId);
  devmode->dmFields |= DM_PAPERSIZE;
  void* data = nullptr;
  if (m_controller->GetDataFromOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &data) == ZORU_SUCCESS && data != nullptr) {
    DWORD size[2] = {};  // width and length, tenths of a millimetre
    std::memcpy(size, data, sizeof(size));
    if (rules.road == Road::Ticket && rules.bpeReported) {
      if (size[1] > kMaxPaperSide) size[0] = size[1] = kBpeLongPaperSide;
    } else {
      // The public fields are 16-bit: a longer side is carried by the block's micrometres alone.
      for (DWORD& side : size) side = std::min(side, kMaxPaperSide);
    }
    // The size goes with the paper on every road: the core driver takes it for a paper of its own.
    devmode->dmPaperWidth = static_cast<SHORT>(size[0]);
    devmode->dmPaperLength = static_cast<SHORT>(size[1]);
    devmode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  }
  m_controller->FreeData(TARNU_FEATURE_PAPERSIZE, &data);
}

void DevmodeModelBridge::WritePublicFields(DEVMODEW* devmode, _TPrivateDm* block, const PublicFieldRules& rules) {
  IZoruSnapShot* snapshot = Snapshot();
  if (devmode == nullptr || block == nullptr || snapshot == nullptr) return;
  // A document's devmode tells the core driver nothing: it converts the public fields itself.
  const auto tell = [&](DWORD featureId, LPCSTR featureKeyword, LPCSTR optionKeyword) {
    if (rules.road != Road::Document && rules.tellCoreDriver) {
      rules.tellCoreDriver(devmode, featureId, featureKeyword, optionKeyword);
    }
  };
  for (DWORD featureId : kPublicFeatures) {
    if (rules.road == Road::Apply && snapshot->GetAssociatedCurrentControlState(featureId) != kShownAndEnabled) {
      continue;
    }
    if (rules.road == Road::Document && featureId == kFeaturePageOrder) continue;
    DWORD optionId = 0;
    DWORD userValue = 0;
    LONG index = 0;
    if (!snapshot->IsFeaturePresent(featureId) ||
        snapshot->GetCurrentSelectedOption(featureId, &optionId, &userValue) != ZORU_SUCCESS ||
        m_controller->GetReportedIndexFromOptionId(featureId, optionId, &index) != ZORU_SUCCESS) {
      continue;
    }
    switch (featureId) {
      case kFeaturePageOrder:
        tell(featureId, "%PageOrder", nullptr);
        break;
      case kFeatureOrientation:
        if ((block->dwFlags & PRIVATEDM_FLAG_ORIENTATION_KEPT_OUT) != 0) break;
        PublicDevmodeFields::SetFromReportedIndex(*devmode, featureId, index);
        tell(featureId, rules.productType == 7 ? "PageOrientation" : "Orientation", nullptr);
        break;
      case kFeatureResolution: {
        CZoruDevmode::updateResolutionToSnapshotForPreviewPass(devmode, snapshot, block);
        char keyword[CZoruDevmode::KeywordBytes] = {};
        CZoruDevmode::updateResolutionFromSnapshotToDevmode(devmode, snapshot, block,
                                                            rules.road == Road::Document ? nullptr : keyword);
        if (rules.road != Road::Document && CZoruDevmode::IsPrintPassResolution(snapshot, block)) {
          tell(featureId, "Resolution", keyword);
        }
        break;
      }
      case TARNU_FEATURE_PAPERSIZE:
        // A devmode of a document that names a size of its own keeps it.
        if (rules.road == Road::Document &&
            (devmode->dmPaperSize == 0 || devmode->dmPaperSize == kUserPaperSize || rules.productType == 3)) {
          break;
        }
        WritePaper(devmode, optionId, index, rules);
        break;
      case kFeatureColor:
        PublicDevmodeFields::SetFromReportedIndex(*devmode, featureId, index);
        // dmColor says monochrome for grey and for black and white alike: the core driver's colour
        // mode, keyed by the model's option names, tells it the bits per pixel to draw in.
        tell(featureId, "ColorMode", nullptr);
        break;
      case kFeatureTrueTypeFont:
        if (rules.productType == 3) PublicDevmodeFields::SetFromReportedIndex(*devmode, featureId, index);
        break;
      default:
        PublicDevmodeFields::SetFromReportedIndex(*devmode, featureId, index);
        break;
    }
  }
  // What the public fields now say: a later change of them (by an application) shows against it,
  // and a conversion that reads the mirror finds the paper the model chose.
  PublicDevmodeFields::CopyToMirror(*devmode, *block);
}
