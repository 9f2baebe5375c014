// The configuration controller's objects, the building of the feature model and the look-ups from
// a feature id to the object that serves it.
#include "uiplugin/controller/CZoruConfigController.h"

#include <winspool.h>

#include <list>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/DebugOverrides.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/capability/LocalizedText.h"
#include "uiplugin/controller/CZoruConfigFeatureDataReader.h"
#include "uiplugin/controller/CZoruConfigUICallbacksIntf.h"
#include "uiplugin/factory/CZoruFeatureFactory.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr GEOID kUnitedStates = 244;
constexpr DWORD kFontSubstitutionFeature = 6089;
constexpr DWORD kReadFontData = 1;  // the font feature takes the core driver's substitutions

}  // namespace

CZoruConfigController::CZoruConfigController() : m_pUICallbacks(std::make_unique<CZoruConfigUICallbacksIntf>(this)) {}

CZoruConfigController::~CZoruConfigController() {
  FreePresentationLibrary();
  m_pConstraintManager.reset();
  m_pLayoutTicketManager.reset();
  m_pSnapShot.reset();
  if (m_pStringLocalizer != nullptr) CStringLocalize::Release();
  m_pStringLocalizer = nullptr;
  m_ClassMap.clear();
  m_pConfigWorker.reset();
  m_pCapabilityTicketManager.reset();
  m_pFeatureDataReader.reset();
  m_pPrinterService.reset();
  // The resource module of a property sheet that never saw its end goes with the controller.
  if (m_hResourceModule != nullptr) FreeLibrary(m_hResourceModule);
  m_hResourceModule = nullptr;
  m_pPrivateDevmode = nullptr;
  m_pUICallbacks.reset();
}

DWORD CZoruConfigController::Initialize(HANDLE hPrinter, IZoruUIEvents* events, DWORD mode) {
  if (m_pCapabilityTicketManager != nullptr) return ZORU_SUCCESS;
  if (m_pPrinterService == nullptr) m_pPrinterService = std::make_unique<CPrinterService>(hPrinter);
  if (m_pSnapShot == nullptr) {
    m_pSnapShot = std::make_unique<CZoruSnapShot>();
    m_pSnapShot->SetController(this);
  }
  if (!m_pPrinterService->IsInitialized()) m_pPrinterService->Initialize();

  WCHAR stringsLibrary[MAX_PATH] = {};
  // One reference on the strings library for the controller's life, however often it is rebuilt.
  if (m_pStringLocalizer == nullptr && m_pPrinterService->getFilePathFromTag(u"ZORU_STRING_DLL", stringsLibrary)) {
    m_pStringLocalizer = CStringLocalize::Init(stringsLibrary);
  }
  m_pCapabilityTicketManager = std::make_unique<CDBCapabilityTicketManager>(this);
  m_dwInitializeMode = mode;
  return CreateFeaturesClassesforUI(events, mode) == ZORU_SUCCESS ? ZORU_SUCCESS : ZORU_FAILURE;
}

DWORD CZoruConfigController::CreateFeaturesClassesforUI(IZoruUIEvents* events, DWORD mode) {
  if (m_pPrinterService == nullptr || m_pCapabilityTicketManager == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigController::CreateFeaturesClassesforUI", __LINE__,
                u"FeatureClassMap does not contain features");
    return ZORU_FAILURE;
  }
  if (m_pConfigWorker == nullptr) m_pConfigWorker = std::make_unique<CZoruConfigWorker>(this);
  WCHAR dataFile[MAX_PATH] = {};
  m_pPrinterService->DWGetZDFPath(dataFile);
  m_pCapabilityTicketManager->SetTicket(dataFile);
  m_pFeatureDataReader.reset();
  m_pFeatureDataReader = std::make_unique<CZoruConfigFeatureDataReader>(dataFile);

  m_dwUserGeoId = static_cast<DWORD>(GetOverridableUserGeoID(GEOCLASS_NATION));
  if (m_dwUserGeoId == kUnitedStates) m_dwRegionKind = CDBCapabilityTicketManager::RegionUnitedStates;
  DWORD regionPair[2] = {m_dwUserGeoId, m_dwRegionKind};
  CDBCapabilityTicketManager& capability = *m_pCapabilityTicketManager;
  DWORD status = capability.fillFeatureBasicInfo(this, &m_FeatureIdFilter, mode, regionPair);
  switch (mode) {
    case ModeDeviceCapabilities:
      break;
    case ModeDocumentEvent:
      status = capability.fillFeatureUIInfo(this, &m_FeatureIdFilter, mode);
      break;
    case ModePrintCapabilities:
      status = capability.fillFeaturePTPCInfo(this, &m_FeatureIdFilter, mode);
      break;
    default:
      capability.fillFeatureUIInfo(this, &m_FeatureIdFilter, mode);
      capability.fillFeaturePTPCInfo(this, &m_FeatureIdFilter, mode);
      status = capability.fillTreeViewFeatureInfo(this, &m_FeatureIdFilter, mode);
      break;
  }

  ForEachFeatureObject([&](IZoruFeature* feature) { feature->AddOptionsByFeature(m_pPrivateDevmode); });
  // The devmode of the sheet, or of a document event, into the new model.
  if (m_pSheetOwner != nullptr && m_pOEMUIParam != nullptr && m_pOEMUIParam->pPublicDM != nullptr) {
    m_pSheetOwner->UpdateSnapshotFromDevMode(m_pOEMUIParam->pPublicDM, nullptr);
  } else if (events != nullptr) {
    events->UpdateSnapshotFromDevmode();
  }
  // The features kept per user: their stored selections are not read back yet, so they keep
  // what the devmode gave them.
  std::list<DWORD> storedFeatures;
  if (m_pSnapShot != nullptr && m_pSnapShot->GetStoredFeatureIDs(&storedFeatures) != 0) status = ZORU_SUCCESS;
  // The core driver's font substitutions into the font feature.
  if (m_pSheetOwner != nullptr) {
    IPrintCoreHelper* helper = m_pSheetOwner->PrintCoreHelper();
    if (helper == nullptr) {
      Refuse(u"CTarnuUnidrvPlugin::DWGetDataForFonts", __LINE__, ERROR_INVALID_DATA, u"m_pPrintCoreHelper is invalid");
      status = ZORU_FAILURE;
    } else {
      status = EscapeSubFeature(kFontSubstitutionFeature, kReadFontData, helper, nullptr);
    }
  }
  ForEachFeatureObject([&](IZoruFeature* feature) { status = feature->CreateOptionPost(); });
  return status;
}

DWORD CZoruConfigController::featureBasicDetails(_FEATURE_BASIC_INFO* basicInfo) {
  if (basicInfo == nullptr) return ZORU_FAILURE;
  LocalRecord<_FEATURE_BASIC_INFO> basic(basicInfo);
  const DWORD classId = basic->dwClassID;
  std::unique_ptr<IZoruFeature>& object = m_ClassMap[classId];
  if (object == nullptr) {
    CZoruFeatureFactory factory;
    int generic = 0;
    object.reset(factory.CreateFeature(classId, &generic));
    if (object != nullptr) {
      if (object->FeatureInit(m_pConfigWorker.get(), static_cast<int>(classId), m_pFeatureDataReader.get()) != 0) {
        ZLogMessage(LogLevel::General, u"CZoruConfigController::featureBasicDetails", __LINE__,
                    u"FeatureInit Failure for classid-%d", classId);
        object.reset();
      } else {
        object->FeatureInitPost();
      }
    }
    // Without an object the row is dropped: the feature never reaches the snapshot.
    if (object == nullptr) return ZORU_SUCCESS;
  }

  const DWORD featureId = basic->dwFeatureID;
  auto mapped = m_FeatureMap.find(featureId);
  // A feature the object already serves (the rows are read again for every model) is not added twice.
  if (mapped == m_FeatureMap.end() || mapped->second.feature != object.get()) {
    const bool taken = object->AddFeatureID(featureId) != ZORU_FAILURE;
    const FeatureEntry entry =
        taken ? FeatureEntry{object.get(), basic->dwFeatureState, classId} : FeatureEntry{nullptr, 0, classId};
    m_FeatureMap.emplace(featureId, entry);
  }
  ++m_dwFeatureCount;

  if (m_pSnapShot != nullptr) {
    basic->dwCurrentOption = basic->dwDefaultOption;
    basic->dwPreviousOption = basic->dwDefaultOption;
    m_pSnapShot->AddFeature(basic.release());
  }
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::OptionsFactory(DWORD featureId, DWORD optionId, _ZORU_OPTION* option) {
  ZLogMessage(LogLevel::Verbose, u"CZoruConfigController::OptionsFactory", __LINE__, u"Entering");
  DWORD status = ZORU_FAILURE;
  if (m_pSnapShot != nullptr) {
    status = m_pSnapShot->AddOption(featureId, optionId, option, 0);
  } else {
    FreeOptionCustomData(option != nullptr ? option->pCustomData : nullptr);
    LocalFree(option);
  }
  ZLogMessage(LogLevel::Verbose, u"CZoruConfigController::OptionsFactory", __LINE__, u"Exiting");
  return status;
}

DWORD CZoruConfigController::featureTreeViewDetails(_TREEVIEW_FEATURE_INFO* treeViewInfo) {
  if (treeViewInfo == nullptr) return ZORU_FAILURE;
  LocalRecord<_TREEVIEW_FEATURE_INFO> treeView(treeViewInfo);
  if (treeView->dwStringID != 0) {
    if (!LoadLocalizedText(treeView->dwStringID, treeView->wchDisplayName,
                           u"CZoruConfigController::featureTreeViewDetails")) {
      ZLogMessage(LogLevel::Error, u"CZoruConfigController::featureTreeViewDetails", __LINE__,
                  u"Invalid String dll in INI or Invalid string resource id(%d)", treeView->dwStringID);
    }
  } else {
    QXStr::QXWcsNCpy(treeView->wchDisplayName, ZORU_TEXT_CHARS, treeView->wchOptionDefaultName, ZORU_TEXT_CHARS - 1);
  }
  if (m_pSnapShot == nullptr) return ZORU_FAILURE;
  const DWORD featureId = treeView->dwFeatureID;
  const DWORD optionId = treeView->dwOptionID;
  _TREEVIEW_FEATURE_INFO* record = treeView.get();
  // A record the snapshot refuses stays this controller's to free.
  if (m_pSnapShot->AddInfoToFeature(featureId, optionId, record) != ZORU_SUCCESS) return ZORU_FAILURE;
  treeView.release();
  IZoruFeature* feature = FeatureObject(featureId);
  if (feature == nullptr) return ZORU_FAILURE;
  feature->GetTreeViewOptionDetails(record);
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::GetClassID(DWORD featureId, DWORD* classId) {
  auto entry = m_FeatureMap.find(featureId);
  if (entry == m_FeatureMap.end() || classId == nullptr) return ZORU_FAILURE;
  *classId = entry->second.classId;
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::GetFeatureClass(DWORD classId, IZoruFeature** feature) {
  auto entry = m_ClassMap.find(classId);
  if (entry != m_ClassMap.end() && feature != nullptr && entry->second != nullptr) *feature = entry->second.get();
  return ZORU_SUCCESS;
}

IZoruFeature* CZoruConfigController::FeatureObject(DWORD featureId) {
  DWORD classId = 0;
  if (m_pSnapShot == nullptr || !m_pSnapShot->IsFeaturePresent(featureId) ||
      GetClassID(featureId, &classId) != ZORU_SUCCESS) {
    return nullptr;
  }
  IZoruFeature* feature = nullptr;
  GetFeatureClass(classId, &feature);
  return feature;
}

DWORD CZoruConfigController::getFeatureCustomData(DWORD featureId, void* buffer) {
  IZoruFeature* feature = OwnerObject(featureId, u"CZoruConfigController::getFeatureCustomData");
  return feature != nullptr ? feature->getFeatureCustomData(featureId, buffer) : ZORU_FAILURE;
}

void CZoruConfigController::LoadResourceModule(HANDLE hPrinter) {
  if (m_hResourceModule != nullptr) return;
  WCHAR path[MAX_PATH] = {};
  BOOL found = FALSE;
  if (m_pPrinterService != nullptr) {
    if (!m_pPrinterService->IsInitialized()) m_pPrinterService->Initialize();
    found = m_pPrinterService->getFilePathFromTag(u"PRODUCT_DATA_FILE", path);
  } else {
    CPrinterService service(hPrinter);
    service.Initialize();
    found = service.getFilePathFromTag(u"PRODUCT_DATA_FILE", path);
  }
  if (found) m_hResourceModule = LoadLibraryW(path);
}
