#include "uiplugin/events/CTarnuUIEvents.h"

#include <winddiui.h>
#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/data/FailedReadWatch.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/identity/CTarnuAppFlags.h"
#include "common/ownership/ModuleHandle.h"
#include "common/ownership/ScopeExit.h"
#include "common/printer/CPrinterService.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "common/settings/SettingsValueCodes.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/constraints/CZoruConstraintManager.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/CZoruDevmode.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/devmode/PublicDevmodeFields.h"
#include "uiplugin/events/DocEventRecords.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace {

constexpr WCHAR kMethod[] = u"CTarnuUIEvents::DocumentEvent";
constexpr WCHAR kGeneralException[] = u"General Exception caught";
constexpr LONG k16BitApplicationFlag = 0x10000;
constexpr int kDmOutBuffer = 2;  // DocumentPropertiesW: fill the output buffer
constexpr LONG kIdOk = 1;
constexpr SHORT kCustomPageSizePaper = 32767;

// The spooler's DocumentPropertiesW, bound from the system folder's spooler library.
std::vector<BYTE> SpoolerDefaultDevmode(HANDLE hPrinter, LPCWSTR printerName) {
  using DocumentPropertiesFn = LONG(WINAPI*)(HWND, HANDLE, LPCWSTR, DEVMODEW*, DEVMODEW*, DWORD);
  WCHAR path[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(path, MAX_PATH);
  if (length == 0 || length + 14 >= MAX_PATH) return {};
  std::u16string library = std::u16string(path) + u"\\winspool.drv";
  ModuleHandle spooler(LoadLibraryW(library.c_str()));
  auto documentProperties = spooler ? reinterpret_cast<DocumentPropertiesFn>(
                                          reinterpret_cast<void*>(GetProcAddress(spooler.get(), "DocumentPropertiesW")))
                                    : nullptr;
  if (documentProperties == nullptr) return {};
  const LONG size = documentProperties(nullptr, hPrinter, printerName, nullptr, nullptr, 0);
  if (size <= 0) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"defaultDevmodeSize is 0");
    return {};
  }
  std::vector<BYTE> devmode(static_cast<size_t>(size), 0);
  if (documentProperties(nullptr, hPrinter, printerName, reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr,
                         kDmOutBuffer) != kIdOk) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"DocumentProperties Failed");
    return {};
  }
  return devmode;
}

// Driver extra, block found and its checksum held.
bool IsDevmodeValid(DEVMODEW* devmode) {
  _TPrivateDm* block = nullptr;
  return devmode != nullptr && devmode->dmDriverExtra != 0 && FindPrivateDevmode(devmode, &block) &&
         IsPrivateDmChecksumValid(block);
}

// A valid devmode whose block holds no settings, or settings this driver reads: a block of another
// settings version passes the checksum and holds none it can read.
bool IsDevmodeUsable(DEVMODEW* devmode) {
  _TPrivateDm* block = nullptr;
  return IsDevmodeValid(devmode) && FindPrivateDevmode(devmode, &block) &&
         (block->cbPayload == 0 || CZoruPrivateDevmodeSettingsImporter::IsReadableBlock(block));
}

// The features whose public field in the devmode holds a choice other than the block's, as a
// document event finds them: altered against the mirror the settings keep, and a choice by the one
// rule of the public fields.
std::list<DWORD> ChoicesOtherThanTheBlocks(CZoruSettingsManager& settings, const DEVMODEW& devmode,
                                           const _TPrivateDm& block) {
  std::list<DWORD> features;
  // None altered is answered false as well.
  static_cast<void>(settings.PublicDevmodeFeaturesAltered(&devmode, &features));
  features.remove_if([&](DWORD featureId) {
    for (const PublicDevmodeFields::ApplicationField& field : PublicDevmodeFields::ApplicationFields) {
      LONG value = 0;
      if (field.featureId == featureId) return !PublicDevmodeFields::ApplicationChoice(devmode, block, field, &value);
    }
    return true;
  });
  return features;
}

}  // namespace

CTarnuUIEvents::CTarnuUIEvents() : m_defaultDevmodeSource(SpoolerDefaultDevmode) {}

CTarnuUIEvents::~CTarnuUIEvents() { ClearMembers(); }

void CTarnuUIEvents::FreeWorkingCopy() {
  if (m_pWorkingCopy != nullptr) LocalFree(m_pWorkingCopy);
  m_pWorkingCopy = nullptr;
  m_pWorkingDevmode = nullptr;
  m_ptZoruOemDevmode = nullptr;
}

void CTarnuUIEvents::ClearMembers() {
  // A working copy still held here was not handed to the platform: it is the call's to free.
  FreeWorkingCopy();
  m_pController = nullptr;
  m_pZoruDevmode = nullptr;
  m_pCoreHelper = nullptr;
  m_ptDevmode = nullptr;
  m_dwWorkingSize = 0;
  m_settingsBeforeMerge = SettingsKeyValues();
}

HRESULT CTarnuUIEvents::DocumentEvent(CZoruConfigController* controller, CZoruDevmode* devmode, HANDLE hPrinter,
                                      HDC hdc, int escape, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                                      PINT piResult, IPrintCoreHelper* coreHelper) {
  if (piResult == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"piResult is invalid");
    return static_cast<HRESULT>(0xFFFFFFFF);
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, kGeneralException, E_FAIL, [&]() -> HRESULT {
    // A failed event answers failure and forgets the objects it borrowed.
    ScopeFail onFailure([&] {
      ClearMembers();
      *piResult = DOCUMENTEVENT_FAILURE;
    });
    switch (escape) {
      case DOCUMENTEVENT_CREATEDCPOST:
      case DOCUMENTEVENT_RESETDCPOST: {
        // The working copy handed out by the matching PRE event comes back here.
        auto** handedOut = static_cast<DEVMODEW**>(pvIn);
        if (handedOut != nullptr && *handedOut != nullptr) {
          LocalFree(*handedOut);
          *handedOut = nullptr;
        }
        *piResult = DOCUMENTEVENT_SUCCESS;
        return S_OK;
      }
      case DOCUMENTEVENT_QUERYFILTER: {
        auto* filter = static_cast<DOCEVENT_FILTER*>(pvOut);
        if (filter == nullptr) {
          Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pdocFilter is invalid");
          return S_OK;
        }
        if (filter->cElementsAllocated < FilteredEventCount) {
          filter->cElementsNeeded = FilteredEventCount;
        } else {
          filter->cElementsReturned = FilteredEventCount;
          const DWORD events[FilteredEventCount] = {DOCUMENTEVENT_CREATEDCPRE, DOCUMENTEVENT_CREATEDCPOST,
                                                    DOCUMENTEVENT_RESETDCPRE, DOCUMENTEVENT_RESETDCPOST};
          std::memcpy(filter->aDocEventCall, events, sizeof(events));
        }
        *piResult = DOCUMENTEVENT_SUCCESS;
        return S_OK;
      }
      case DOCUMENTEVENT_CREATEDCPRE:
      case DOCUMENTEVENT_RESETDCPRE:
        break;
      default:
        *piResult = DOCUMENTEVENT_UNSUPPORTED;
        return S_OK;
    }
    if (pvIn == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pvIn is invalid");
      return E_FAIL;
    }
    if (pvOut == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pvOut is invalid");
      return E_FAIL;
    }
    m_pController = controller;
    m_pZoruDevmode = devmode;
    m_pCoreHelper = coreHelper;
    const HRESULT result = BringDevmodeIntoModel(hPrinter, hdc, escape, cbIn, pvIn, cbOut, pvOut, piResult);
    ClearMembers();
    return result;
  });
}

HRESULT CTarnuUIEvents::PrepareDevmode(HANDLE hPrinter, int escape, ULONG cbIn, PVOID pvIn,
                                       std::vector<BYTE>* defaultDevmode) {
  DEVMODEW* application = nullptr;
  if (escape == DOCUMENTEVENT_CREATEDCPRE) {
    if (cbIn != sizeof(DOCEVENT_CREATEDCPRE)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"cbIn Invalid");
      return E_FAIL;
    }
    application = static_cast<DOCEVENT_CREATEDCPRE*>(pvIn)->pdm;
  } else {
    application = *static_cast<DEVMODEW**>(pvIn);
    if (application == nullptr) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"inDevmode Invalid");
      return E_FAIL;
    }
  }
  DEVMODEW* chosen = application;
  // A block the settings cannot read is no block: the driver's defaults under the public choices.
  if (!IsDevmodeUsable(application)) {
    CPrinterService service(hPrinter);
    WCHAR printerName[MAX_PATH] = {};
    if (!service.EnsureInitialized() || !service.GetPrinterName(printerName, MAX_PATH)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetPrinterName Failed");
      return E_FAIL;
    }
    *defaultDevmode = m_defaultDevmodeSource(hPrinter, printerName);
    if (defaultDevmode->size() < sizeof(DEVMODEW)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"DocumentProperties Failed");
      return E_FAIL;
    }
    auto* fallback = reinterpret_cast<DEVMODEW*>(defaultDevmode->data());
    // The application's public choices survive when its devmode has the default's public layout.
    if (application != nullptr && application->dmSpecVersion == fallback->dmSpecVersion &&
        application->dmSize == fallback->dmSize && fallback->dmSize <= defaultDevmode->size()) {
      // The default's own driver-extra size stays: it says where its private block lies.
      const WORD driverExtra = fallback->dmDriverExtra;
      std::memcpy(fallback, application, application->dmSize);
      fallback->dmDriverExtra = driverExtra;
    }
    chosen = fallback;
  }
  if (!IsDevmodeValid(chosen)) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__,
                u"IsDevmodeValid returned failure. The incoming devmode does not have private devmode data");
    return E_FAIL;
  }
  m_ptDevmode = chosen;
  return S_OK;
}

HRESULT CTarnuUIEvents::BringDevmodeIntoModel(HANDLE hPrinter, HDC hdc, int escape, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                              PVOID pvOut, PINT piResult) {
  std::vector<BYTE> defaultDevmode;  // the call's, freed on return
  HRESULT prepared = PrepareDevmode(hPrinter, escape, cbIn, pvIn, &defaultDevmode);
  if (FAILED(prepared)) return prepared;
  // A working copy not made (logged) is made again from the settings below, or the event fails there.
  static_cast<void>(GetPrivateDevmode());
  if (m_pZoruDevmode != nullptr) m_pZoruDevmode->SetPublicDevmode(m_pWorkingCopy);
  std::list<DWORD> altered;
  bool anyAltered = false;
  if (m_pZoruDevmode != nullptr && m_ptZoruOemDevmode != nullptr) {
    if (!m_pZoruDevmode->ImportSettingsFromDevmode(m_ptZoruOemDevmode, 1)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The devmode's block is not in the settings");
    }
    anyAltered = m_pZoruDevmode->PublicDevmodeFeaturesAltered(&altered);
  }
  CTarnuAppFlags appFlags;
  const bool sixteenBit = appFlags.Init() && (appFlags.GetAppFlags() & k16BitApplicationFlag) != 0;
  auto** out = static_cast<DEVMODEW**>(pvOut);
  if (anyAltered || sixteenBit) {
    if (m_pZoruDevmode != nullptr && m_ptZoruOemDevmode != nullptr &&
        !m_pZoruDevmode->ImportSettingsFromDevmode(m_ptZoruOemDevmode, 0)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The devmode's block is not in the settings");
    }
    if (m_pController != nullptr) {
      // Only the application's flag brought the call here: paper and resolution are looked at anyway.
      if (!anyAltered) altered.insert(altered.end(), {TARNU_FEATURE_PAPERSIZE, kFeatureResolution});
      m_applicationChanged = altered;
      m_pController->DocumentEvent(hPrinter, hdc, escape, cbIn, pvIn, cbOut, pvOut, piResult, this, m_ptDevmode);
    }
    if (m_pWorkingCopy == nullptr || m_pZoruDevmode == nullptr || m_ptDevmode == nullptr) {
      if (UpdateSnapshotFromDevmode() == ZORU_FAILURE) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"UpdateSnapshotFromDevmode failed");
        return E_FAIL;
      }
    }
    if (m_pWorkingCopy == nullptr || m_pZoruDevmode == nullptr) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                  u"DocEvent: Error in getting the DEVMODE value from CTarnuUIEvents::UpdateSnapshotFromDevmode");
      return E_FAIL;
    }
    if (m_pWorkingDevmode != nullptr && m_pController != nullptr && m_pCoreHelper != nullptr &&
        MergeToPublicDevmode(m_pController, m_pWorkingDevmode, m_pCoreHelper) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The model's settings are not in the public devmode");
      return E_FAIL;
    }
    *out = nullptr;
    if (!StoreMergedSettings()) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetCurrentDevmode Failed");
      return E_FAIL;
    }
  }
  if (m_pZoruDevmode == nullptr || m_pZoruDevmode->SettingsManager() == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pSettingsManager is invalid");
    return E_FAIL;
  }
  LONG pdlType = 0;
  ReadPdlType(&pdlType);
  // Only a core helper can take the custom page size.
  if (pdlType == static_cast<LONG>(kPdlPostScript) && m_pCoreHelper != nullptr && m_pWorkingDevmode != nullptr) {
    SetCustomPageSize(m_pWorkingDevmode, m_dwWorkingSize, m_ptZoruOemDevmode, m_pCoreHelper);
  }
  *out = m_pWorkingCopy;
  // Handed out: the platform gives it back in the POST event.
  m_pWorkingCopy = nullptr;
  *piResult = DOCUMENTEVENT_SUCCESS;
  return S_OK;
}

bool CTarnuUIEvents::MergeApplicationDevmode(HANDLE hPrinter, const DEVMODEW& application, DEVMODEW* merged) {
  constexpr WCHAR kThis[] = u"CTarnuUIEvents::MergeApplicationDevmode";
  _TPrivateDm* block = nullptr;
  // A devmode without the driver's block has no settings to keep in step with.
  if (merged == nullptr || !FindPrivateDevmode(merged, &block)) return true;
  // Only what the application set and changed is its choice; the public fields it did not set tell
  // the block's settings (the user's), not the defaults the merge started from.
  // A block the settings cannot read is left to the model's road that reads it (a document event).
  CZoruSettingsManager settings;
  if (!settings.Init(hPrinter) || !settings.ImportFromDevmode(block, 1)) return true;
  const std::list<DWORD> chosen = ChoicesOtherThanTheBlocks(settings, application, *block);
  // The colour the driver wrote into dmColor has no mirror in the block: a merge that did not take
  // it over tells another colour than the settings.
  const bool colourDropped = (application.dmFields & DM_COLOR) != 0 && merged->dmColor != application.dmColor;
  if (chosen.empty() && !colourDropped && ChoicesOtherThanTheBlocks(settings, *merged, *block).empty()) return true;
  // A model of its own: the plug-in object's may be showing the sheets of other settings.
  DevmodeModelBridge model;
  const FailedReadWatch failedReads;
  if (!model.Build(hPrinter, CZoruConfigController::ModeConversions)) {
    ZLogMessage(LogLevel::Error, kThis, __LINE__, u"The model could not be built");
    return false;
  }
  // The constraints run as on the print road's document events.
  static_cast<void>(model.Controller()->CreateConstraints(CZoruConstraintManager::ModeBackground));
  const ScopeExit forget([this] { ClearMembers(); });
  m_pController = model.Controller();
  m_pZoruDevmode = model.DevmodeObject();
  m_ptDevmode = merged;
  m_applicationChanged = chosen;
  // As in a document event, a choice the model holds already answers failure and changes nothing;
  // a block the model cannot take leaves no working copy.
  if (!chosen.empty()) {
    static_cast<void>(UpdateSnapshotFromDevmode());
  } else if (GetPrivateDevmode() == ZORU_SUCCESS &&
             !Bridge(m_pController).Load(m_pWorkingCopy, m_ptZoruOemDevmode, 0)) {
    FreeWorkingCopy();
  }
  // Settings the model cannot read are not made whole here: the merged devmode stays as it was.
  if (m_pWorkingCopy == nullptr) return !failedReads.Failed();
  Bridge(m_pController).WritePublicFields(m_pWorkingCopy, m_ptZoruOemDevmode, DevmodeModelBridge::Road::Document);
  if ((!chosen.empty() && !StoreMergedSettings()) || failedReads.Failed()) {
    ZLogMessage(LogLevel::Error, kThis, __LINE__, u"The application's choices are not in the settings");
    return false;
  }
  std::memcpy(merged, m_pWorkingCopy, m_dwWorkingSize);
  return true;
}

void CTarnuUIEvents::ReadPdlType(LONG* pdlType) {
  CZoruSettingsManager* manager = m_pZoruDevmode->SettingsManager();
  // Until the block is read, the key is not in the store: no warning for that.
  if (manager->HoldsValue(EKeyEnum_SdPdlType, EKeyType_Enum) && manager->GetEnum(EKeyEnum_SdPdlType, pdlType)) return;
  const TAnyKey key{EKeyType_Enum, EKeyEnum_SdPdlType};
  if (!manager->BRefreshKeyUsingPrivateDevmodeSettingsImporter(&key)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"Attempt to refresh the Key 'EKeyEnum_SdPdlType' from Privatedevmode settings importer ends up in "
                u"Failure.");
  } else if (!manager->GetEnum(EKeyEnum_SdPdlType, pdlType)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"Attempt to retrieve the value of the Key 'EKeyEnum_SdPdlType' ends up in Failure.");
  }
  if (*pdlType < 0) *pdlType = 0;
}

DWORD CTarnuUIEvents::GetPrivateDevmode() {
  constexpr WCHAR kThis[] = u"CTarnuUIEvents::GetPrivateDevmode";
  if (m_ptDevmode == nullptr) {
    Refuse(kThis, __LINE__, ERROR_INVALID_DATA, u"m_ptDevmode is invalid");
    return ZORU_FAILURE;
  }
  const DWORD status = CaughtAs(
      kThis, __LINE__, LogLevel::Exception, kGeneralException, static_cast<DWORD>(ZORU_FAILURE), [&]() -> DWORD {
        FreeWorkingCopy();
        m_dwWorkingSize = static_cast<DWORD>(m_ptDevmode->dmSize) + m_ptDevmode->dmDriverExtra;
        m_pWorkingCopy = static_cast<DEVMODEW*>(LocalAlloc(LPTR, m_dwWorkingSize));
        if (m_pWorkingCopy == nullptr) ThrowVOZException(kThis, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
        std::memcpy(m_pWorkingCopy, m_ptDevmode, m_dwWorkingSize);
        m_pWorkingDevmode = m_pWorkingCopy;
        if (m_pZoruDevmode == nullptr) {
          Refuse(kThis, __LINE__, ERROR_INVALID_DATA, u"m_pZoruDevmode is invalid");
          FreeWorkingCopy();
          return ZORU_FAILURE;
        }
        if (!FindPrivateDevmode(m_pWorkingCopy, &m_ptZoruOemDevmode)) {
          ZLogMessage(LogLevel::Error, kThis, __LINE__, u"FindPrivateDevmode Failed");
          FreeWorkingCopy();
          return ZORU_FAILURE;
        }
        return ZORU_SUCCESS;
      });
  // A copy half made when the exception came is not kept.
  if (status != ZORU_SUCCESS) FreeWorkingCopy();
  return status;
}

DevmodeModelBridge CTarnuUIEvents::Bridge(CZoruConfigController* controller) const {
  return DevmodeModelBridge(controller, m_pZoruDevmode != nullptr ? m_pZoruDevmode->SettingsManager() : nullptr,
                            m_pZoruDevmode);
}

DWORD CTarnuUIEvents::UpdateSnapshotFromDevmode() {
  if (GetPrivateDevmode() != ZORU_SUCCESS) return ZORU_FAILURE;
  if (m_pController != nullptr && !Bridge(m_pController).Load(m_pWorkingCopy, m_ptZoruOemDevmode, 0)) {
    ZLogMessage(LogLevel::Error, u"CTarnuUIEvents::UpdateSnapshotFromDevmode", __LINE__, u"SetCurrentDevmode Failed");
    FreeWorkingCopy();
    return ZORU_FAILURE;
  }
  TakeSettingsBeforeMerge();
  const CZoruConstraintHold::Selections before =
      m_pController != nullptr ? m_pController->CurrentSelections() : CZoruConstraintHold::Selections();
  const HRESULT merged = MergeFromPublicDevmode(m_pController, m_pWorkingCopy, m_ptZoruOemDevmode);
  // A public field merged after another may select what the other's constraint took away: the
  // application's choices are held to the constraints as a ticket's are.
  if (m_pController != nullptr) m_pController->HoldSelectionsToConstraints(before);
  return static_cast<DWORD>(merged);
}

void CTarnuUIEvents::TakeSettingsBeforeMerge() {
  m_settingsBeforeMerge = SettingsKeyValues();
  CZoruSettingsManager* manager = m_pZoruDevmode != nullptr ? m_pZoruDevmode->SettingsManager() : nullptr;
  IZoruSnapShot* snapshot = m_pController != nullptr ? m_pController->GetSnapShot() : nullptr;
  if (manager == nullptr || snapshot == nullptr || !manager->ImportFromSnapshot(snapshot, false)) return;
  m_settingsBeforeMerge = SettingsKeyValues::Of(*manager);
}

bool CTarnuUIEvents::StoreMergedSettings() {
  // The model of a document event holds only the features the application changed and those they
  // touch: settings it derives from features it lacks (or from product data where the block names
  // its own) would come out otherwise than the block holds them. Without the settings of before
  // the merge, the model is stored whole.
  if (m_settingsBeforeMerge.empty()) return Bridge(m_pController).StoreBlock(m_ptZoruOemDevmode);
  CZoruSettingsManager* manager = m_pZoruDevmode != nullptr ? m_pZoruDevmode->SettingsManager() : nullptr;
  IZoruSnapShot* snapshot = m_pController != nullptr ? m_pController->GetSnapShot() : nullptr;
  if (manager == nullptr || snapshot == nullptr || m_ptZoruOemDevmode == nullptr ||
      !manager->ImportFromSnapshot(snapshot, false)) {
    return false;
  }
  const SettingsKeyValues merged = SettingsKeyValues::Of(*manager);
  return manager->ImportFromDevmode(m_ptZoruOemDevmode, 0) &&
         merged.WriteChangedSince(m_settingsBeforeMerge, *manager) && manager->ExportToDevmode(m_ptZoruOemDevmode);
}

HRESULT CTarnuUIEvents::MergeFromPublicDevmode(CZoruConfigController* controller, const DEVMODEW* publicDevmode,
                                               const _TPrivateDm* privateDevmode) {
  constexpr WCHAR kThis[] = u"CTarnuUIEvents::MergeFromPublicDevmode";
  if (controller == nullptr) {
    Refuse(kThis, __LINE__, ERROR_INVALID_DATA, u"pZoruConfigController is invalid");
    return E_FAIL;
  }
  if (publicDevmode == nullptr) {
    Refuse(kThis, __LINE__, ERROR_INVALID_DATA, u"ptPublicDm is invalid");
    return E_FAIL;
  }
  if (privateDevmode == nullptr) {
    Refuse(kThis, __LINE__, ERROR_INVALID_DATA, u"ptZoruOemDevmode is invalid");
    return E_FAIL;
  }
  if (controller->GetSnapShot() == nullptr) {
    Refuse(kThis, __LINE__, ERROR_INVALID_DATA, u"pSnapShot is invalid");
    return E_FAIL;
  }
  return CaughtAs(kThis, __LINE__, LogLevel::Exception, kGeneralException, E_FAIL, [&]() -> HRESULT {
    DevmodeModelBridge bridge = Bridge(controller);
    HRESULT result = E_FAIL;
    for (const PublicDevmodeFields::ApplicationField& field : PublicDevmodeFields::ApplicationFields) {
      // The model holds every feature, so that the constraints act on all of them; the application
      // changed only the fields the document event found altered, and only those are its choices.
      if (!m_applicationChanged.empty() && std::find(m_applicationChanged.begin(), m_applicationChanged.end(),
                                                     field.featureId) == m_applicationChanged.end()) {
        continue;
      }
      LONG value = 0;
      if (!PublicDevmodeFields::ApplicationChoice(*publicDevmode, *privateDevmode, field, &value)) continue;
      DWORD optionId = 0;
      result = static_cast<HRESULT>(controller->GetOptionIdFromReportedIndex(field.featureId, value, &optionId));
      if (result != S_OK) continue;
      // The application's choice is a user's change: the constraints of the feature follow it.
      result = static_cast<HRESULT>(
          bridge.Choose(field.featureId, optionId, DevmodeModelBridge::Chooser::Application).selection);
    }
    return result;
  });
}

DWORD CTarnuUIEvents::MergeToPublicDevmode(CZoruConfigController* controller, DEVMODEW* publicDevmode,
                                           IPrintCoreHelper* coreHelper) {
  constexpr WCHAR kThis[] = u"CTarnuUIEvents::MergeToPublicDevmode";
  if (controller == nullptr) {
    Refuse(kThis, __LINE__, ERROR_INVALID_DATA, u"configController is invalid");
    return ZORU_FAILURE;
  }
  if (publicDevmode == nullptr) {
    Refuse(kThis, __LINE__, ERROR_INVALID_DATA, u"publicDm is invalid");
    return ZORU_FAILURE;
  }
  if (coreHelper == nullptr) {
    Refuse(kThis, __LINE__, ERROR_INVALID_DATA, u"printCoreHelper is invalid");
    return ZORU_FAILURE;
  }
  IZoruSnapShot* snapshot = controller->GetSnapShot();
  if (snapshot == nullptr) {
    Refuse(kThis, __LINE__, ERROR_INVALID_DATA, u"snapShot is invalid");
    return ZORU_FAILURE;
  }
  _TPrivateDm* block = nullptr;
  if (!FindPrivateDevmode(publicDevmode, &block)) return ZORU_FAILURE;
  return CaughtAs(kThis, __LINE__, LogLevel::Exception, kGeneralException, static_cast<DWORD>(ZORU_FAILURE),
                  [&]() -> DWORD {
                    Bridge(controller).WritePublicFields(publicDevmode, block, DevmodeModelBridge::Road::Document);
                    return ZORU_SUCCESS;
                  });
}

void CTarnuUIEvents::SetCustomPageSize(DEVMODEW* devmode, DWORD devmodeSize, _TPrivateDm* privateDevmode,
                                       IPrintCoreHelper* coreHelper) {
  if (devmode == nullptr || privateDevmode == nullptr || coreHelper == nullptr) return;
  LONG width = 0;
  LONG height = 0;
  LONG firstOffset = 0;
  LONG secondOffset = 0;
  if ((devmode->dmFields & DM_PAPERSIZE) != 0) {
    devmode->dmPaperSize = kCustomPageSizePaper;
    devmode->dmFields = (devmode->dmFields | DM_PAPERSIZE) & ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    privateDevmode->dwFlags |= PRIVATEDM_FLAG_CUSTOM_PAGE_SIZE;
    width = static_cast<LONG>(std::ceil(privateDevmode->dwPageWidthMicrons * 72.0 / 25400.0));
    height = static_cast<LONG>(std::ceil(privateDevmode->dwPageHeightMicrons * 72.0 / 25400.0));
  } else {
    width = static_cast<LONG>(std::ceil(devmode->dmPaperWidth * 72.0 / 254.0));
    height = static_cast<LONG>(std::ceil(devmode->dmPaperLength * 72.0 / 254.0));
    firstOffset = static_cast<LONG>(privateDevmode->dwLeftMarginMicrons * 72.0 / 25400.0);
    secondOffset = static_cast<LONG>(privateDevmode->dwTopMarginMicrons * 72.0 / 25400.0);
  }
  char value[256] = {};
  std::snprintf(value, sizeof(value), "%d %d %d %d ShortEdge", static_cast<int>(width), static_cast<int>(height),
                static_cast<int>(firstOffset), static_cast<int>(secondOffset));
  const PRINT_FEATURE_OPTION pair{"%CustomPageSize", value};
  DWORD written = 0;
  DWORD result = 0;
  coreHelper->SetOptions(devmode, devmodeSize, TRUE, &pair, 1, &written, &result);
}
