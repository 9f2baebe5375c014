#include "uiplugin/bridge/DevmodeModelBridge.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/data/FailedReadWatch.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "uiplugin/constraints/CZoruConstraintManager.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/CZoruDevmode.h"
#include "uiplugin/devmode/PublicDevmodeFields.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/model/IZoruSnapShot.h"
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
// The features whose values are derived from other settings: the paper's and the printed page's
// size texts, the page resize, which keeps a custom target's size in data features, and the account
// list, whose choice is the job's account text.
constexpr DWORD kDerivedFeatures[] = {kFeaturePaperDimensions, kFeatureTargetDimensions, kFeatureResizingOptions,
                                      kFeatureAccountID};
constexpr SHORT kUserPaperSize = 256;
constexpr DWORD kMaxPaperSide = 32767;
constexpr DWORD kBpeLongPaperSide = 635;
constexpr size_t kKeywordBytes = MAX_PATH;

using Road = DevmodeModelBridge::Road;

// Whether the road tells the core driver the option of its feature of this keyword.
bool TellsCoreDriver(Road road, LPCSTR featureKeyword) {
  switch (road) {
    case Road::Ticket:
    case Road::Apply:
      return true;
    case Road::Preferences:
      return std::strcmp(featureKeyword, "ColorMode") == 0;
    case Road::Document:
      break;
  }
  return false;
}

}  // namespace

DevmodeModelBridge::DevmodeModelBridge(CZoruConfigController* controller, CZoruSettingsManager* settings,
                                       CZoruDevmode* devmodeObject, TellCoreDriver tellCoreDriver)
    : m_controller(controller),
      m_settings(settings),
      m_devmodeObject(devmodeObject),
      m_tellCoreDriver(std::move(tellCoreDriver)) {}

DevmodeModelBridge::DevmodeModelBridge(IPrintCoreHelper* coreHelper)
    : m_ownController(std::make_unique<CZoruConfigController>()),
      m_ownSettings(std::make_unique<CZoruSettingsManager>()),
      m_ownDevmodeObject(std::make_unique<CZoruDevmode>()),
      m_controller(m_ownController.get()),
      m_settings(m_ownSettings.get()),
      m_devmodeObject(m_ownDevmodeObject.get()) {
  if (coreHelper == nullptr) return;
  // The caller holds the whole devmode: the core driver's part of it is set.
  m_tellCoreDriver = [this, coreHelper](const DEVMODEW* devmode, DWORD featureId, LPCSTR featureKeyword,
                                        LPCSTR optionKeyword) {
    char keyword[kKeywordBytes] = {};
    if (optionKeyword != nullptr && optionKeyword[0] != 0) {
      std::strncpy(keyword, optionKeyword, kKeywordBytes - 1);
    } else if (!CurrentOptionKeyword(Snapshot(), featureId, keyword, sizeof(keyword))) {
      return;
    }
    const PRINT_FEATURE_OPTION pair{featureKeyword, keyword};
    DWORD written = 0;
    DWORD result = 0;
    coreHelper->SetOptions(const_cast<DEVMODEW*>(devmode), devmode->dmSize + devmode->dmDriverExtra, TRUE, &pair, 1,
                           &written, &result);
  };
}

DevmodeModelBridge::~DevmodeModelBridge() {
  if (m_ownDevmodeObject != nullptr) m_ownDevmodeObject->ClearPointers();
}

IZoruSnapShot* DevmodeModelBridge::Snapshot() const {
  return m_controller != nullptr ? m_controller->GetSnapShot() : nullptr;
}

bool DevmodeModelBridge::Build(HANDLE printer, DWORD mode, bool interactiveConstraints) {
  if (m_controller == nullptr || printer == nullptr) return false;
  if (m_controller->Initialize(printer, nullptr, mode) != ZORU_SUCCESS) return false;
  // The owner initialises its own settings manager; the bridge's is made ready here.
  if (m_ownSettings != nullptr && !m_ownSettings->Init(printer)) return false;
  if (m_devmodeObject != nullptr) m_devmodeObject->SetSettingsManager(m_settings);
  if (Snapshot() == nullptr) return false;
  if (interactiveConstraints) {
    // The constraints are listed from the product data: a model missing some would let choices
    // through that they forbid.
    const FailedReadWatch failedReads;
    m_controller->CreateConstraints(CZoruConstraintManager::ModeInteractive);
    if (failedReads.Failed()) return false;
  }
  return true;
}

bool DevmodeModelBridge::Load(DEVMODEW* devmode, _TPrivateDm* block, DWORD mode) {
  if (m_devmodeObject == nullptr) return false;
  m_devmodeObject->SetSettingsManager(m_settings);
  if (!m_devmodeObject->SetCurrentDevmode(devmode, block, m_controller, mode)) return false;
  if (mode == 0) KeepStoredSelections();
  // The block's keys are read one after another, and a later one may select what an earlier one's
  // constraint took away: a model with constraints holds the block to them.
  if (m_controller != nullptr) m_controller->HoldSelectionsToConstraints({});
  // A model built before the load derived these from its defaults.
  for (DWORD featureId : kDerivedFeatures) {
    IZoruFeature* owner = m_controller->FeatureObject(featureId);
    // A model without the feature has nothing to derive; a text that cannot be rebuilt keeps the
    // one it had, which is no reason to refuse the settings.
    if (owner != nullptr) static_cast<void>(owner->OnSnapshotUpdateFromDevmode(&featureId));
  }
  return true;
}

void DevmodeModelBridge::KeepStoredSelections() {
  CZoruConstraintManager* constraints = m_controller != nullptr ? m_controller->ConstraintManager() : nullptr;
  IZoruSnapShot* snapshot = Snapshot();
  if (constraints == nullptr || snapshot == nullptr || m_settings == nullptr) return;
  for (DWORD featureId : constraints->FeaturesSelectedOnChange()) {
    DWORD stored = 0;
    DWORD state = OptionState::Enabled;
    if (!m_settings->StoredOption(snapshot, featureId, &stored) || stored == Current(featureId) ||
        snapshot->GetOptionStateFromOptionID(featureId, stored, &state) != ZORU_SUCCESS ||
        OptionState::IsUnavailable(state)) {
      continue;
    }
    // The stored option was the settings' own; one the snapshot refuses leaves the loaded one.
    static_cast<void>(
        snapshot->SetCurrentSelectedOptionWithoutConstraints(&featureId, &stored, OptionState::Enabled, 0, 0, 1, 1));
  }
}

bool DevmodeModelBridge::StoreBlock(_TPrivateDm* block) {
  if (m_devmodeObject == nullptr) return false;
  m_devmodeObject->SetSettingsManager(m_settings);
  return m_devmodeObject->GetCurrentDevmode(block, m_controller);
}

bool DevmodeModelBridge::Store(DEVMODEW* devmode, _TPrivateDm* block, Road road) {
  if (!StoreBlock(block)) return false;
  WritePublicFields(devmode, block, road);
  return true;
}

bool DevmodeModelBridge::StoreChosen(DEVMODEW* devmode, _TPrivateDm* block, Road road) {
  // A chosen setting stored with the ticket's mark would be taken for the ticket's.
  if (m_settings != nullptr && !m_settings->SetBool(FromPrintTicketKey, false)) {
    ZLogMessage(LogLevel::Error, u"DevmodeModelBridge::StoreChosen", __LINE__, u"SetBool(%d) failed",
                FromPrintTicketKey);
    return false;
  }
  if (!Store(devmode, block, road)) return false;
  block->dwFlags &= ~PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT;
  return true;
}

DWORD DevmodeModelBridge::Current(DWORD featureId) const {
  IZoruSnapShot* snapshot = Snapshot();
  DWORD optionId = 0;
  DWORD userValue = 0;
  if (snapshot == nullptr || snapshot->GetCurrentSelectedOption(featureId, &optionId, &userValue) != ZORU_SUCCESS) {
    return 0;
  }
  return optionId;
}

DevmodeModelBridge::Choice DevmodeModelBridge::Choose(DWORD featureId, DWORD optionId, Chooser chooser) {
  IZoruSnapShot* snapshot = Snapshot();
  if (snapshot == nullptr) return {ZORU_FAILURE, false};
  const DWORD selection = snapshot->SetUserSelectedOption(&featureId, &optionId);
  // The notification runs the feature's constraints whatever the selection answered, as a changed
  // control's does.
  // What the notification could not settle shows in the snapshot read back, conflicts below.
  static_cast<void>(m_controller->OnNotify(featureId, chooser == Chooser::User ? 1 : 0));
  DWORD refresh = 0;
  static_cast<void>(m_controller->OnNotifyPost(featureId, &refresh, 1, 1));
  return {selection, m_controller->LastNotifyConflicted()};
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
  // The count already chosen is no change: its constraints do not run again over later choices.
  if (Current(kFeatureCopies) != copies) Choose(kFeatureCopies, copies);
  return true;
}

bool DevmodeModelBridge::ReportsColourCalibration() const {
  IZoruSnapShot* snapshot = Snapshot();
  DWORD inUse = 0;
  DWORD fromApplication = 0;
  DWORD userValue = 0;
  if (snapshot == nullptr ||
      snapshot->GetCurrentSelectedOption(kFeatureCalibrationInUse, &inUse, &userValue) != ZORU_SUCCESS ||
      snapshot->GetCurrentSelectedOption(kFeatureCalibrationFromApplication, &fromApplication, &userValue) !=
          ZORU_SUCCESS) {
    return false;
  }
  return !(inUse == 1 && fromApplication == 1);
}

bool DevmodeModelBridge::CurrentOptionKeyword(IZoruSnapShot* snapshot, DWORD featureId, char* keyword, size_t bytes) {
  DWORD current = 0;
  DWORD userValue = 0;
  _ZORU_OPTION option{};
  if (snapshot == nullptr || keyword == nullptr || bytes == 0 ||
      snapshot->GetCurrentSelectedOption(featureId, &current, &userValue) != ZORU_SUCCESS ||
      snapshot->GetOptionInfo(featureId, current, &option) != ZORU_SUCCESS) {
    return false;
  }
  option.wchOptionName[ZORU_TEXT_CHARS - 1] = 0;
  return WideCharToMultiByte(CP_UTF8, 0, option.wchOptionName, -1, keyword, static_cast<int>(bytes), nullptr,
                             nullptr) != 0;
}

void DevmodeModelBridge::WritePaper(DEVMODEW* devmode, DWORD optionId, LONG paperId, Road road, int productType) {
  // A custom form is no paper of the core driver: the public fields give it as the platform's
  // user-defined paper of its width and length, and the private block carries the form itself.
  DWORD category = 0;
  IZoruSnapShot* snapshot = Snapshot();
  if (snapshot != nullptr &&
      snapshot->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &category) == ZORU_SUCCESS &&
      CZoruPaperSizeFeature::IsCustomForm(category)) {
    paperId = kUserPaperSize;
  }
  devmode->dmPaperSize = static_cast<SHORT>(paperId);
  devmode->dmFields |= DM_PAPERSIZE;
  void* data = nullptr;
  if (m_controller->GetDataFromOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &data) == ZORU_SUCCESS && data != nullptr) {
    DWORD size[2] = {};  // width and length, tenths of a millimetre
    std::memcpy(size, data, sizeof(size));
    if (road == Road::Ticket && ReportsColourCalibration()) {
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
  // The paper's data was the model's own answer above: handing it back is not refused.
  static_cast<void>(m_controller->FreeData(TARNU_FEATURE_PAPERSIZE, &data));
}

void DevmodeModelBridge::WritePublicFields(DEVMODEW* devmode, _TPrivateDm* block, Road road) {
  IZoruSnapShot* snapshot = Snapshot();
  if (devmode == nullptr || block == nullptr || snapshot == nullptr) return;
  const int productType = m_controller->ProductType();
  const bool document = road == Road::Document || road == Road::Preferences;
  const auto tell = [&](DWORD featureId, LPCSTR featureKeyword, LPCSTR optionKeyword) {
    if (m_tellCoreDriver && TellsCoreDriver(road, featureKeyword)) {
      m_tellCoreDriver(devmode, featureId, featureKeyword, optionKeyword);
    }
  };
  for (DWORD featureId : kPublicFeatures) {
    if (road == Road::Apply && snapshot->GetAssociatedCurrentControlState(featureId) != ControlState::ShownEnabled)
      continue;
    if (document && featureId == kFeaturePageOrder) continue;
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
        tell(featureId, productType == 7 ? "PageOrientation" : "Orientation", nullptr);
        break;
      case kFeatureResolution: {
        // A resolution that cannot be carried leaves the devmode's and the snapshot's as they were.
        static_cast<void>(CZoruDevmode::updateResolutionToSnapshotForPreviewPass(devmode, snapshot, block));
        char keyword[CZoruDevmode::KeywordBytes] = {};
        static_cast<void>(CZoruDevmode::updateResolutionFromSnapshotToDevmode(devmode, snapshot, block,
                                                                              document ? nullptr : keyword));
        if (!document && CZoruDevmode::IsPrintPassResolution(snapshot, block)) {
          tell(featureId, "Resolution", keyword);
        }
        break;
      }
      case TARNU_FEATURE_PAPERSIZE:
        // A devmode of a document that names a size of its own keeps it. The preferences' own
        // user-defined size is the custom form the driver wrote there: it follows the model's
        // paper, or a custom form once chosen would stay the paper of every later job.
        if (document && (productType == 3 || (road == Road::Document &&
                                              (devmode->dmPaperSize == 0 || devmode->dmPaperSize == kUserPaperSize)))) {
          break;
        }
        WritePaper(devmode, optionId, index, road, productType);
        break;
      case kFeatureColor:
        PublicDevmodeFields::SetFromReportedIndex(*devmode, featureId, index);
        // dmColor says monochrome for grey and for black and white alike: the core driver's colour
        // mode, keyed by the model's option names, tells it the bits per pixel to draw in.
        tell(featureId, "ColorMode", nullptr);
        break;
      case kFeatureTrueTypeFont:
        if (productType == TrueTypeOptionProductType) {
          PublicDevmodeFields::SetFromReportedIndex(*devmode, featureId, index);
        }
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
