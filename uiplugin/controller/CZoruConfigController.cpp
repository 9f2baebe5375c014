#include "uiplugin/controller/CZoruConfigController.h"

#include "uiplugin/controller/cZoruRegFeatureDataAccess.h"

#include <winspool.h>
#include <winuser.h>

#include <algorithm>
#include <list>
#include <vector>

#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/identity/DebugOverrides.h"
#include "common/ownership/ScopeExit.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/capability/LocalizedText.h"
#include "uiplugin/controller/CZoruConfigFeatureDataReader.h"
#include "common/data/FailedReadWatch.h"
#include "common/data/HeldRead.h"
#include "uiplugin/controller/CZoruConfigUICallbacksIntf.h"
#include "uiplugin/controller/CZoruConflictCollection.h"
#include "uiplugin/controller/CZoruConflictDialog.h"
#include "uiplugin/controller/CZoruLocalizedNames.h"
#include "uiplugin/modelchange/CZoruPrinterModelCheck.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/features/CAccountIDConf.h"
#include "uiplugin/layout/ContainerFrameTable.h"
#include "uiplugin/model/FeatureEscapes.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace {

constexpr GEOID kUnitedStates = 244;
constexpr DWORD kFontSubstitutionFeature = kFeatureFontSubstitution;
constexpr DWORD kReadFontData = 1;  // the font feature takes the core driver's substitutions
constexpr DWORD kApplicationFlagsKey = 0;

constexpr WCHAR kNoObject[] = u"GetFeatureClass Failed OR pZoruFeature is NULL";

// The feature a device-capability index concerns and the features its model needs; 0 for an index
// no feature answers.
DWORD CapabilityFeature(WORD capability, std::list<DWORD>& filter) {
  switch (capability) {
    case DC_PAPERS:
    case DC_PAPERSIZE:
    case DC_MINEXTENT:
    case DC_MAXEXTENT:
    case DC_PAPERNAMES:
    case DC_MEDIAREADY:
      filter = {kFeatureOversizePapers, TARNU_FEATURE_PAPERSIZE};
      return TARNU_FEATURE_PAPERSIZE;
    case DC_BINS:
    case DC_BINNAMES:
      filter = {TARNU_FEATURE_PAPER_SOURCE};
      return TARNU_FEATURE_PAPER_SOURCE;
    case DC_ENUMRESOLUTIONS:
      filter = {kFeatureQualityLevel, kFeatureResolution};
      return kFeatureResolution;
    case DC_COPIES:
      filter = {kFeatureCopies};
      return kFeatureCopies;
    case DC_COLLATE:
      filter = {kFeatureCollate};
      return kFeatureCollate;
    case DC_MEDIATYPENAMES:
    case DC_MEDIATYPES:
      filter = {TARNU_FEATURE_MEDIATYPE};
      return TARNU_FEATURE_MEDIATYPE;
    default:
      return 0;
  }
}

constexpr WCHAR kDeviceSheets[] = u"DevicePropSheet";
constexpr WCHAR kDeviceTreeView[] = u"CPSUIDevTreeView";
constexpr WCHAR kNoComponentFile[] = u"Could not get the componenet file name";
constexpr DWORD kStoreFontData = 2;
constexpr LRESULT kSheetHandled = CZoruSheetSession::Handled;

// The sheets' request block, from the local heap, zeroed; freed when the scope ends.
LocalRecord<ZoruRequestBlock> NewSheetRequest(LPCWSTR method) {
  void* block = LocalAlloc(LPTR, ZoruSheetRequestBytes);
  if (block == nullptr) ThrowVOZException(method, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  auto* request = static_cast<ZoruRequestBlock*>(block);
  request->dwSize = ZoruSheetRequestBytes;
  request->dwVersion = ZoruRequestVersion;
  return LocalRecord<ZoruRequestBlock>(request);
}

bool CopyName(LPWSTR destination, LPCWSTR source) { return SUCCEEDED(QXStr::QXWcsCpy(destination, MAX_PATH, source)); }

constexpr DWORD kConflictOk = kFeatureOK;
constexpr DWORD kConflictAnswer = CZoruConflictDialog::AnswerFeature;
constexpr DWORD kConflictDialog = 216;
constexpr WCHAR kConflictContainer[] = u"Feature unavailable";

// Features that are never check-pointed and never conflict candidates.
bool IsConflictExempt(DWORD featureId) {
  switch (featureId) {
    case kFeatureCustomPaperOK:
    case 6065:
    case kFeaturePaperSizeTreeOK:
    case kFeatureMediaTypeTreeOK:
    case kConflictOk:
    case kConflictAnswer:
      return true;
    default:
      return false;
  }
}

// Document features whose changes the QuickSet feature follows.
bool IsQuickSetFollower(DWORD featureId) {
  return featureId >= TARNU_FEATURE_PAPERSIZE && featureId <= TARNU_FEATURE_LAST_KEPT &&
         featureId != TARNU_FEATURE_QUICKSET;
}

// A walk over several steps or feature objects answers with its first failure: a later success
// must not hide it.
void KeepFirstFailure(DWORD* kept, DWORD next) {
  if (*kept == ZORU_SUCCESS) *kept = next;
}

}  // namespace

CZoruConfigController::CZoruConfigController() : m_pUICallbacks(std::make_unique<CZoruConfigUICallbacksIntf>(this)) {}

CZoruConfigController::~CZoruConfigController() {
  m_Presentation.Free();
  m_pConstraintManager.reset();
  m_pLayoutTicketManager.reset();
  m_pSnapShot.reset();
  if (m_pStringLocalizer != nullptr) CStringLocalize::Release();
  m_pStringLocalizer = nullptr;
  m_FeatureClasses.DeleteObjects();
  m_pConfigWorker.reset();
  m_pCapabilityTicketManager.reset();
  m_pFeatureDataReader.reset();
  m_pPrinterService.reset();
  m_retiredPrinterServices.clear();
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
  if (!m_pPrinterService->EnsureInitialized()) return ZORU_FAILURE;

  WCHAR stringsLibrary[MAX_PATH] = {};
  // One reference on the strings library for the controller's life, however often it is rebuilt.
  if (m_pStringLocalizer == nullptr && m_pPrinterService->getFilePathFromTag(u"ZORU_STRING_DLL", stringsLibrary)) {
    m_pStringLocalizer = CStringLocalize::Init(stringsLibrary);
  }
  m_pCapabilityTicketManager = std::make_unique<CDBCapabilityTicketManager>(this);
  m_dwInitializeMode = mode;
  // Each build reads the data file anew, most of a command's fixed cost: the log counts them.
  ZLogMessage(LogLevel::General | LogCategory::Performance, u"CZoruConfigController::Initialize", __LINE__,
              u"The feature model is built from the data file");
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
  if (m_pPrinterService->DWGetZDFPath(dataFile) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigController::CreateFeaturesClassesforUI", __LINE__,
                u"The printer's data file is not known");
    return ZORU_FAILURE;
  }
  // Every query of the model's build would find no rows (the open logs why).
  if (m_pCapabilityTicketManager->SetTicket(dataFile) != ZORU_SUCCESS) return ZORU_FAILURE;
  const HeldRead heldRead;
  m_pFeatureDataReader.reset();
  m_pFeatureDataReader = std::make_unique<CZoruConfigFeatureDataReader>(dataFile);
  const FailedReadWatch failedReads;

  m_dwUserGeoId = static_cast<DWORD>(GetOverridableUserGeoID(GEOCLASS_NATION));
  if (m_dwUserGeoId == kUnitedStates) m_dwRegionKind = CDBCapabilityTicketManager::RegionUnitedStates;
  DWORD regionPair[2] = {m_dwUserGeoId, m_dwRegionKind};
  CDBCapabilityTicketManager& capability = *m_pCapabilityTicketManager;
  // Each fill step answers for its last row only (or fails when it found none); the model's
  // features are whole when every one succeeds.
  DWORD filled = capability.fillFeatureBasicInfo(this, &m_FeatureIdFilter, mode, regionPair);
  switch (mode) {
    case ModeDeviceCapabilities:
      break;
    case ModeDocumentEvent:
      KeepFirstFailure(&filled, capability.fillFeatureUIInfo(this, &m_FeatureIdFilter, mode));
      break;
    case ModePrintCapabilities:
      KeepFirstFailure(&filled, capability.fillFeaturePTPCInfo(this, &m_FeatureIdFilter, mode));
      break;
    default:
      KeepFirstFailure(&filled, capability.fillFeatureUIInfo(this, &m_FeatureIdFilter, mode));
      KeepFirstFailure(&filled, capability.fillFeaturePTPCInfo(this, &m_FeatureIdFilter, mode));
      KeepFirstFailure(&filled, capability.fillTreeViewFeatureInfo(this, &m_FeatureIdFilter, mode));
      break;
  }
  // Every later step runs whatever an earlier one answered; the first failure is the answer.
  DWORD status = filled;

  // Each object logs its own failure; the others still run.
  m_FeatureClasses.ForEach(
      [&](IZoruFeature* feature) { static_cast<void>(feature->AddOptionsByFeature(m_pPrivateDevmode)); });
  // The devmode of the sheet, or of a document event, into the new model.
  IZoruSheetOwner* sheetOwner = m_Session.Owner();
  const POEMUIPSPARAM sheet = m_Session.Parameters();
  if (sheetOwner != nullptr && sheet != nullptr && sheet->pPublicDM != nullptr) {
    KeepFirstFailure(&status, sheetOwner->UpdateSnapshotFromDevMode(sheet->pPublicDM, nullptr));
  } else if (events != nullptr) {
    KeepFirstFailure(&status, events->UpdateSnapshotFromDevmode());
  }
  // The features kept per user take the selections the user stored for this printer.
  std::list<DWORD> storedFeatures;
  if (m_pSnapShot != nullptr && m_pSnapShot->GetStoredFeatureIDs(&storedFeatures) != 0) {
    KeepFirstFailure(&status,
                     cZoruRegFeatureDataAccess(m_pSnapShot.get())
                         .ReadFeatureDataFromReg(static_cast<DWORD>(storedFeatures.size()), m_pConfigWorker.get()));
  }
  // The core driver's font substitutions into the font feature.
  if (m_Session.Owner() != nullptr) {
    IPrintCoreHelper* helper = m_Session.Owner()->PrintCoreHelper();
    if (helper == nullptr) {
      Refuse(u"CTarnuUnidrvPlugin::DWGetDataForFonts", __LINE__, ERROR_INVALID_DATA, u"m_pPrintCoreHelper is invalid");
      KeepFirstFailure(&status, ZORU_FAILURE);
    } else {
      KeepFirstFailure(&status, EscapeSubFeature(kFontSubstitutionFeature, kReadFontData, helper, nullptr));
    }
  }
  m_FeatureClasses.ForEach([&](IZoruFeature* feature) { KeepFirstFailure(&status, feature->CreateOptionPost()); });
  // A read of the product data that failed on the way leaves the model without some of its
  // features or options, whatever the step that made it answered: it is not the printer's model.
  if (failedReads.Failed()) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigController::CreateFeaturesClassesforUI", __LINE__,
                u"The product data could not be read whole");
    return ZORU_FAILURE;
  }
  return status;
}

DWORD CZoruConfigController::featureBasicDetails(_FEATURE_BASIC_INFO* basicInfo) {
  if (basicInfo == nullptr) return ZORU_FAILURE;
  LocalRecord<_FEATURE_BASIC_INFO> basic(basicInfo);
  IZoruFeature* object =
      m_FeatureClasses.ObjectFor(basic->dwClassID, m_pConfigWorker.get(), m_pFeatureDataReader.get());
  // Without an object the row is dropped: the feature never reaches the snapshot.
  if (object == nullptr) return ZORU_SUCCESS;
  m_FeatureClasses.AddFeature(object, *basic);
  ++m_dwFeatureCount;

  if (m_pSnapShot != nullptr) {
    basic->dwCurrentOption = basic->dwDefaultOption;
    basic->dwPreviousOption = basic->dwDefaultOption;
    return m_pSnapShot->AddFeature(basic.release());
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
    // The default name is a field of the same size: it always fits.
    static_cast<void>(QXStr::QXWcsNCpy(treeView->wchDisplayName, ZORU_TEXT_CHARS, treeView->wchOptionDefaultName,
                                       ZORU_TEXT_CHARS - 1));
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
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(feature->GetTreeViewOptionDetails(record));
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::GetClassID(DWORD featureId, DWORD* classId) {
  return m_FeatureClasses.ClassOf(featureId, classId) ? ZORU_SUCCESS : ZORU_FAILURE;
}

DWORD CZoruConfigController::GetFeatureClass(DWORD classId, IZoruFeature** feature) {
  IZoruFeature* object = m_FeatureClasses.ObjectOf(classId);
  if (object != nullptr && feature != nullptr) *feature = object;
  return ZORU_SUCCESS;
}

IZoruFeature* CZoruConfigController::FeatureObject(DWORD featureId) {
  DWORD classId = 0;
  if (m_pSnapShot == nullptr || !m_pSnapShot->IsFeaturePresent(featureId) ||
      GetClassID(featureId, &classId) != ZORU_SUCCESS) {
    return nullptr;
  }
  IZoruFeature* feature = nullptr;
  // An unknown class leaves the object null, which is looked at below.
  static_cast<void>(GetFeatureClass(classId, &feature));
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
    found = m_pPrinterService->EnsureInitialized() && m_pPrinterService->getFilePathFromTag(u"PRODUCT_DATA_FILE", path);
  } else {
    CPrinterService service(hPrinter);
    found = service.Initialize() && service.getFilePathFromTag(u"PRODUCT_DATA_FILE", path);
  }
  if (found) m_hResourceModule = LoadLibraryW(path);
}

bool CZoruConfigController::DevmodeApplicationFlags(DWORD* flags) {
  if (flags == nullptr) return false;
  *flags = 0;
  if (m_pPrinterService == nullptr || m_pPrivateDevmode == nullptr) return false;
  // A settings store of its own for the one key, gone when the question is answered.
  CZoruSettingsManager settings;
  if (!settings.Init(m_pPrinterService->PrinterHandle())) return false;
  CZoruPrivateDevmodeSettingsImporter* importer = settings.PrivateDevmodeImporter();
  if (importer == nullptr || !importer->Init(&settings) || !importer->InitFromPrivateDm(m_pPrivateDevmode) ||
      !importer->RefreshDword(kApplicationFlagsKey)) {
    return false;
  }
  return settings.GetDword(kApplicationFlagsKey, flags);
}

DWORD CZoruConfigController::PrinterEvent(LPCWSTR printerName, int event, DWORD, LPARAM) {
  CPrinterService service(printerName);
  if (event == PRINTER_EVENT_INITIALIZE) {
    // The account-ID list is looked for at the one place recorded for the printer.
    CAccountIDConf accountIds(CAccountIDConf::RelativeFileName, service.PrinterHandle());
    // The printer is initialized with or without its account-ID list (the lookup logs what it missed).
    static_cast<void>(accountIds.GetAccountIDFilename());
  }
  // The printer's event goes on without the model (logged): the spooler's answer does not wait on it.
  if (Initialize(service.PrinterHandle(), nullptr, ModeConversions) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigController::PrinterEvent", __LINE__, u"The model could not be built");
  }
  if (event == PRINTER_EVENT_CONFIGURATION_CHANGE && m_pConfigWorker != nullptr) {
    // The next media query asks the printer again.
    CHstIOWrapper& wrapper = m_pConfigWorker->HostIOWrapper();
    wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    wrapper.ClearMediaState();
  }
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::DocumentEvent(HANDLE hPrinter, HDC, int escape, ULONG, PVOID, ULONG, PVOID, int* result,
                                           IZoruUIEvents* events, DEVMODEW* devmode) {
  if (escape == DOCUMENTEVENT_CREATEDCPRE || escape == DOCUMENTEVENT_RESETDCPRE) {
    if (m_pPrinterService == nullptr) m_pPrinterService = std::make_unique<CPrinterService>(hPrinter);
    // Without the driver's files (logged) the set-up below fails too, and the document goes on with
    // the devmode the application gave.
    static_cast<void>(m_pPrinterService->EnsureInitialized());
    // Each event's model is built from its own devmode; one left by an earlier event is let go (not
    // the model of an open sheet).
    if (m_pCapabilityTicketManager != nullptr && m_Session.Parameters() == nullptr) ForgetModel();
    FindPrivateDevmode(devmode, &m_pPrivateDevmode);
    // The constraints exist before the model takes the application's devmode, so that its choices
    // run them; a manager left by a property sheet stops being interactive while printing.
    CreateConstraints(CZoruConstraintManager::ModeBackground);
    // The model holds every feature, as a ticket's does: the constraints of a feature the
    // application changed act on features its dependents do not name (the printer's maximum
    // detail, the resolution, the margin layout), and act on none that the model lacks.
    m_FeatureIdFilter.clear();
    if (Initialize(hPrinter, events, ModeConversions) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, u"CZoruConfigController::DocumentEvent", __LINE__,
                  u"The model could not be built: the document keeps the application's devmode");
    }
  }
  if (result != nullptr) *result = DOCUMENTEVENT_SUCCESS;
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::DeviceCapabilities(POEMUIOBJ, HANDLE hPrinter, LPCWSTR deviceName, WORD capability,
                                                void* output, DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue,
                                                DWORD* result) {
  m_FeatureIdFilter.clear();
  const DWORD featureId = CapabilityFeature(capability, m_FeatureIdFilter);
  if (featureId == 0) return 0;
  if (featureId == TARNU_FEATURE_PAPERSIZE) FindPrivateDevmode(publicDevmode, &m_pPrivateDevmode);
  if (Initialize(hPrinter, nullptr, ModeDeviceCapabilities) != ZORU_SUCCESS) return 0;
  if (m_pSnapShot->GetFeatureState(featureId) == 0) return 0;
  // The object that handles the index answers at once. The others refuse an index that is not
  // theirs, so only a failed answer of the object serving the index's feature is a failure: it
  // stands whatever the objects after it answer.
  const IZoruFeature* owner = FeatureObject(featureId);
  DWORD answer = 0;
  DWORD ownerFailure = 0;
  for (auto& entry : m_FeatureClasses.ClassMap()) {
    if (entry.second == nullptr) continue;
    int handled = 0;
    answer = entry.second->OnDeviceCapabilities(hPrinter, deviceName, capability, output, publicDevmode, oemDevmode,
                                                oldValue, result, &handled);
    if (handled != 0) return answer;
    if (entry.second.get() == owner && FAILED(static_cast<HRESULT>(answer))) ownerFailure = answer;
  }
  return ownerFailure != 0 ? ownerFailure : answer;
}

HRESULT CZoruConfigController::QueryColorProfile(HANDLE, POEMUIOBJ, DEVMODEW*, void*, ULONG, LPWSTR, DWORD, DWORD,
                                                 void*) {
  return E_NOTIMPL;
}

DWORD CZoruConfigController::ConvertPrintTicketToDevMode(IXMLDOMDocument2* printTicket,
                                                         const std::function<void()>& chooseFirst) {
  CreateConstraints(1);
  const CZoruConstraintHold::Selections before = CurrentSelections();
  if (chooseFirst) chooseFirst();
  DWORD result = ZORU_SUCCESS;
  // A constraint that selects an option as a setting it reads changes (the collation's page order)
  // selects it before the ticket's own option of that feature is converted, which then stands: the
  // objects of such features convert last.
  std::vector<IZoruFeature*> selectedOnChange;
  if (m_pConstraintManager != nullptr) {
    for (const DWORD featureId : m_pConstraintManager->FeaturesSelectedOnChange()) {
      IZoruFeature* owner = FeatureObject(featureId);
      if (owner != nullptr &&
          std::find(selectedOnChange.begin(), selectedOnChange.end(), owner) == selectedOnChange.end()) {
        selectedOnChange.push_back(owner);
      }
    }
  }
  const auto convert = [&](IZoruFeature* feature) {
    KeepFirstFailure(&result, m_CheckPoint.setCheckPoint(m_pSnapShot.get()));
    m_dwConstraintCounter = 0;
    KeepFirstFailure(&result, feature->OnPrintTicketToDevmodeConversion(printTicket));
    // Conflicts the ticket's settings raise are resolved without a dialog.
    DWORD refresh = 0;
    KeepFirstFailure(&result, OnNotifyPost(TARNU_FEATURE_FIRST_DOCUMENT, &refresh, 1, 1));
  };
  std::vector<IZoruFeature*> deferred;
  m_FeatureClasses.ForEach([&](IZoruFeature* feature) {
    if (std::find(selectedOnChange.begin(), selectedOnChange.end(), feature) == selectedOnChange.end()) {
      convert(feature);
    } else {
      deferred.push_back(feature);
    }
  });
  for (IZoruFeature* feature : deferred) convert(feature);
  // A later feature of the ticket may select what an earlier one's constraint took away.
  HoldSelectionsToConstraints(before);
  // The ticket's medium now stands: a form's own borderless setting is taken where it allows it,
  // whichever of the two the ticket converted first.
  FormBorderlessFollowsMedium(TARNU_FEATURE_FIRST_DOCUMENT);
  return result;
}

bool CZoruConfigController::LoadedEveryFeatureName() const {
  if (m_pCapabilityTicketManager == nullptr || !m_FeatureIdFilter.empty()) return false;
  return m_dwInitializeMode == ModePropertySheets || m_dwInitializeMode == ModeConversions ||
         m_dwInitializeMode == ModePrintCapabilities;
}

DWORD CZoruConfigController::ConvertDevModeToPrintTicket(IXMLDOMDocument2* printTicket) {
  DWORD result = ZORU_SUCCESS;
  m_FeatureClasses.ForEach([&](IZoruFeature* feature) {
    KeepFirstFailure(&result, feature->OnDevmodeToPrintTicketConversion(printTicket));
  });
  return result;
}

DWORD CZoruConfigController::CompletePrintCapabilities(IXMLDOMDocument2* printTicket, IXMLDOMDocument2* capabilities) {
  DWORD result = ZORU_SUCCESS;
  m_FeatureClasses.ForEach([&](IZoruFeature* feature) {
    KeepFirstFailure(&result, feature->OnCompletePrintCapabilities(printTicket, capabilities));
  });
  return result;
}

IZoruFeature* CZoruConfigController::IndexObject(DWORD featureId, LPCWSTR method) {
  DWORD classId = 0;
  if (m_pSnapShot != nullptr && m_pSnapShot->IsFeaturePresent(featureId) &&
      GetClassID(featureId, &classId) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"GetClassID for featureid = %d Failed", featureId);
    return nullptr;
  }
  // A feature the snapshot lacks is answered by the object of class 0, when there is one.
  IZoruFeature* feature = nullptr;
  // An unknown class leaves the object null, which is looked at below.
  static_cast<void>(GetFeatureClass(classId, &feature));
  if (feature == nullptr) ZLogMessage(LogLevel::Error, method, __LINE__, kNoObject);
  return feature;
}

IZoruFeature* CZoruConfigController::OwnerObject(DWORD featureId, LPCWSTR method) {
  DWORD classId = 0;
  if (GetClassID(featureId, &classId) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"GetClassID Failed");
    return nullptr;
  }
  IZoruFeature* feature = FeatureObject(featureId);
  if (feature == nullptr) ZLogMessage(LogLevel::Error, method, __LINE__, kNoObject);
  return feature;
}

HRESULT CZoruConfigController::AdjustImageableArea(HANDLE hPrinter, DEVMODEW* devmode, RECTL* imageableArea,
                                                   _TPrivateDm* privateDevmode) {
  if (Initialize(hPrinter, nullptr, ModeConversions) != ZORU_SUCCESS) return E_FAIL;
  IZoruFeature* paperSize = FeatureObject(TARNU_FEATURE_PAPERSIZE);
  if (paperSize == nullptr) return E_FAIL;
  int handled = 0;
  return static_cast<HRESULT>(
      paperSize->OnAdjustImageableArea(hPrinter, devmode, imageableArea, privateDevmode, &handled));
}

CZoruPrinterModelCheck CZoruConfigController::PrinterModelCheck() {
  return CZoruPrinterModelCheck(m_pConfigWorker.get(), m_pPrinterService.get());
}

DWORD CZoruConfigController::comparePrinterModels(DWORD modelId) { return PrinterModelCheck().CompareModelId(modelId); }

DWORD CZoruConfigController::UpdatePrinterModelFromDevice(DWORD* modelId, char* modelName) {
  return PrinterModelCheck().AskPrinter(modelId, modelName);
}

DWORD CZoruConfigController::CompareDeviceModelName(DWORD* modelId, const char* modelName) {
  return PrinterModelCheck().CompareModelName(modelId, modelName);
}

int CZoruConfigController::ProductType() { return PrinterModelCheck().ProductType(); }

DWORD CZoruConfigController::GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) {
  IZoruFeature* feature = IndexObject(featureId, u"CZoruConfigController::GetReportedIndexFromOptionId");
  return feature != nullptr ? feature->GetReportedIndexFromOptionId(featureId, optionId, index) : ZORU_FAILURE;
}

DWORD CZoruConfigController::GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) {
  IZoruFeature* feature = IndexObject(featureId, u"CZoruConfigController::GetOptionIdFromReportedIndex");
  return feature != nullptr ? feature->GetOptionIdFromReportedIndex(featureId, index, optionId) : ZORU_FAILURE;
}

DWORD CZoruConfigController::GetDataFromOptionID(DWORD featureId, DWORD optionId, void** data) {
  IZoruFeature* feature = OwnerObject(featureId, u"CZoruConfigController::GetDataFromOptionID");
  return feature != nullptr ? feature->GetDataFromOptionID(featureId, optionId, data) : ZORU_FAILURE;
}

DWORD CZoruConfigController::FreeData(DWORD featureId, void** data) {
  IZoruFeature* feature = OwnerObject(featureId, u"CZoruConfigController::FreeData");
  return feature != nullptr ? feature->FreeData(featureId, data) : ZORU_FAILURE;
}

DWORD CZoruConfigController::EscapeSubFeature(DWORD featureId, DWORD escape, void* in, void* out) {
  IZoruFeature* feature = FeatureObject(featureId);
  return feature != nullptr ? feature->EscapeSubFeature(featureId, escape, in, out) : ZORU_FAILURE;
}

DWORD CZoruConfigController::OnFeatureChanged(DWORD featureId, DWORD changeMode) {
  DWORD classId = 0;
  if (GetClassID(featureId, &classId) != ZORU_SUCCESS) return ZORU_FAILURE;
  IZoruFeature* feature = FeatureObject(featureId);
  return feature != nullptr ? feature->OnNotifyFeatureChanged(featureId, changeMode) : ZORU_FAILURE;
}

IZoruFeature* CZoruConfigController::QuickSetObject() {
  if (m_pSnapShot == nullptr || !m_pSnapShot->IsFeaturePresent(TARNU_FEATURE_QUICKSET)) return nullptr;
  return m_FeatureClasses.ActiveObject(TARNU_FEATURE_QUICKSET);
}

IZoruConfigUICallbacksIntf* CZoruConfigController::UICallbacks() const { return m_pUICallbacks.get(); }

DWORD CZoruConfigController::LoadPresentationLibrary(HANDLE hPrinter, IZoruPresentationIntf** slot) {
  if (slot == nullptr || *slot != nullptr) return ZORU_FAILURE;
  if (!m_Presentation.IsLoaded()) {
    CPrinterService service(hPrinter);
    if (!service.Initialize()) return ZORU_FAILURE;
    m_Presentation.Load(service);
  }
  return m_Presentation.CreateObject(slot) ? ZORU_SUCCESS : ZORU_FAILURE;
}

void CZoruConfigController::LoadMissingPresentationObjects(HANDLE hPrinter) {
  // An object not loaded leaves its slot empty, which the sheets check before they use it.
  for (IZoruPresentationIntf** slot : {&m_Presentation.SheetObject(), &m_Presentation.TreeViewObject()}) {
    if (*slot == nullptr) static_cast<void>(LoadPresentationLibrary(hPrinter, slot));
  }
}

void CZoruConfigController::EndSession() { m_Session.End(); }

void CZoruConfigController::KeepSheetOwner(PPROPSHEETUI_INFO info, void* plugin) { m_Session.KeepOwner(info, plugin); }

bool CZoruConfigController::PrepareSessionObjects(HANDLE hPrinter, LPCWSTR stringsMethod, WCHAR* dataFile) {
  return m_Session.PrepareObjects(hPrinter, stringsMethod, dataFile);
}

void CZoruConfigController::OpenFeatureObjects() {
  const POEMUIPSPARAM sheet = m_Session.Parameters();
  if (sheet == nullptr) return;
  DEVMODEW* publicDevmode = sheet->pPublicDM;
  // Each object logs its own failure; the others still run.
  m_FeatureClasses.ForEach([&](IZoruFeature* feature) { static_cast<void>(feature->OnUserOpen(publicDevmode)); });
}

DWORD CZoruConfigController::ShowSheet(IZoruPresentationIntf* presentation, ZoruRequestBlock* request,
                                       LPCWSTR container, DWORD frameKind) {
  if (presentation == nullptr) return ZORU_FAILURE;
  request->dwFrameKind = frameKind;
  CopyName(request->wcsContainerName, container);
  return presentation->ShowUI(m_pUICallbacks.get(), m_pSnapShot.get(), m_pLayoutTicketManager.get(), request,
                              m_pStringLocalizer, IZoruPresentationIntf::ShowModePropertySheets);
}

void CZoruConfigController::ForgetModel() {
  m_pSnapShot.reset();
  m_pCapabilityTicketManager.reset();
  m_NotificationList.Clear();
  m_ConflictList.clear();
  m_CheckPoint.Discard();
  m_PendingChanges.Clear();
}

bool CZoruConfigController::BuildSheetModel() {
  if (m_pCapabilityTicketManager == nullptr || m_pPrinterService == nullptr) return false;
  const bool built = CreateFeaturesClassesforUI(nullptr, ModePropertySheets) == ZORU_SUCCESS;
  m_dwInitializeMode = ModePropertySheets;
  if (built) OpenFeatureObjects();
  return built;
}

LocalRecord<ZoruRequestBlock> CZoruConfigController::PrepareSheetRequest(LPCWSTR method, PPROPSHEETUI_INFO info,
                                                                         HANDLE hPrinter, LPCWSTR dataFile,
                                                                         bool* showable) {
  LocalRecord<ZoruRequestBlock> request = NewSheetRequest(method);
  LoadResourceModule(hPrinter);
  request->hResourceModule = m_hResourceModule;
  request->hPage = 0;
  request->pFrameContext = info;
  if (!CopyName(request->wcsLayoutTicketPath, dataFile)) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"QXWcsCpy failed for wcsLayoutTicketPath");
    *showable = false;
  }
  return request;
}

HRESULT CZoruConfigController::DocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM, HANDLE hPrinter, void* plugin) {
  LoadMissingPresentationObjects(hPrinter);
  if (info == nullptr) return 0;
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      return DocumentSheetsInit(info, hPrinter, plugin);
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      return kSheetHandled;
    case PROPSHEETUI_REASON_DESTROY:
      EndSession();
      return kSheetHandled;
    case PROPSHEETUI_REASON_SET_RESULT:
      info->Result = 1;
      return kSheetHandled;
    default:
      return 0;
  }
}

HRESULT CZoruConfigController::DocumentSheetsInit(PPROPSHEETUI_INFO info, HANDLE hPrinter, void* plugin) {
  return m_Session.StartDocumentSheets(info, hPrinter, plugin);
}

HRESULT CZoruConfigController::DevicePropertySheets(PPROPSHEETUI_INFO info, LPARAM, HANDLE hPrinter, void* plugin) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::DevicePropertySheets";
  if (info == nullptr) return 0;
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: {
      // The device sheets take the parameters only with the plug-in.
      if (plugin != nullptr) KeepSheetOwner(info, plugin);
      HANDLE printer = hPrinter;
      const POEMUIPSPARAM sheet = m_Session.Parameters();
      if (sheet != nullptr && sheet->pPrinterName != nullptr) {
        // The service is the worker's too: the sheets opened again keep the one it holds.
        if (m_pPrinterService == nullptr) m_pPrinterService = std::make_unique<CPrinterService>(sheet->pPrinterName);
        if (printer == nullptr) printer = m_pPrinterService->PrinterHandle();
      }
      LoadMissingPresentationObjects(printer);
      if (m_Presentation.SheetObject() == nullptr && m_Presentation.TreeViewObject() == nullptr) return kSheetHandled;
      WCHAR dataFile[MAX_PATH] = {};
      const bool prepared = PrepareSessionObjects(printer, kMethod, dataFile);
      bool showable = BuildSheetModel() && prepared;
      LocalRecord<ZoruRequestBlock> request = PrepareSheetRequest(kMethod, info, printer, dataFile, &showable);
      request->dwFrameKind = FrameKindTreeView;
      if (!CopyName(request->wcsContainerName, kDeviceTreeView)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"QXWcsCpy failed for CPSUIDevTreeView");
        showable = false;
      }
      if (showable && m_hResourceModule != nullptr) {
        if (ShowSheet(m_Presentation.TreeViewObject(), request.get(), kDeviceTreeView, FrameKindTreeView) !=
                ZORU_SUCCESS ||
            ShowSheet(m_Presentation.SheetObject(), request.get(), kDeviceSheets, FrameKindPropertySheet) !=
                ZORU_SUCCESS) {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The printer's pages could not all be made");
        }
      }
      m_Session.ForgetPopupParent();
      return kSheetHandled;
    }
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      return kSheetHandled;
    case PROPSHEETUI_REASON_DESTROY:
      // The printer's web address is written where the sheets find it; one not found leaves the one before.
      if (m_pPrinterService != nullptr) static_cast<void>(m_pPrinterService->BSetPrinterIPForEWS());
      EndSession();
      return kSheetHandled;
    case PROPSHEETUI_REASON_SET_RESULT: {
      // Closed with Cancel, the sheets store nothing of what was changed on them.
      const bool accepted = info->Result == CPSUI_OK;
      info->Result = 1;
      if (!accepted) return kSheetHandled;
      if (m_Session.Owner() != nullptr) {
        constexpr WCHAR kFonts[] = u"CTarnuUnidrvPlugin::DWSetDataForFonts";
        IPrintCoreHelper* helper = m_Session.Owner()->PrintCoreHelper();
        if (helper == nullptr) {
          Refuse(kFonts, __LINE__, ERROR_INVALID_DATA, u"m_pPrintCoreHelper is invalid");
        } else {
          if (EscapeSubFeature(kFontSubstitutionFeature, kStoreFontData, helper, nullptr) != ZORU_SUCCESS) {
            ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The font substitution table could not be stored");
          }
        }
      }
      // Logged where it fails; the sheets close all the same.
      static_cast<void>(StoreFeaturesKeptPerUser());
      return kSheetHandled;
    }
    default:
      return 0;
  }
}

DWORD CZoruConfigController::StoreFeaturesKeptPerUser() {
  DWORD status = ZORU_SUCCESS;
  std::list<DWORD> storedFeatures;
  if (m_pSnapShot != nullptr && m_pSnapShot->GetStoredFeatureIDs(&storedFeatures) != 0) {
    status = cZoruRegFeatureDataAccess(m_pSnapShot.get()).SaveFeatureDataToReg(storedFeatures, m_pConfigWorker.get());
    if (status != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, u"CZoruConfigController::StoreFeaturesKeptPerUser", __LINE__,
                  u"The features' data could not be stored");
    }
  }
  if (m_pConfigWorker != nullptr) {
    // The next media query asks the printer again, as the device settings may now say.
    CHstIOWrapper& wrapper = m_pConfigWorker->HostIOWrapper();
    wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    wrapper.ClearMediaState();
  }
  return status;
}

IZoruPresentationIntf* CZoruConfigController::ShowPopup(ZoruRequestBlock* request) {
  if (request == nullptr) return nullptr;
  if (m_pPrinterService != nullptr) {
    WCHAR dataFile[MAX_PATH] = {};
    // A pop-up without its data file has no layout to show.
    if (m_pPrinterService->DWGetZDFPath(dataFile) != ZORU_SUCCESS) return nullptr;
    CopyName(request->wcsLayoutTicketPath, dataFile);
  }
  if (!m_Presentation.IsLoaded() && (m_pPrinterService == nullptr || !m_Presentation.Load(*m_pPrinterService))) {
    return nullptr;
  }
  LoadResourceModule(m_pPrinterService != nullptr ? m_pPrinterService->PrinterHandle() : nullptr);
  request->hResourceModule = m_hResourceModule;
  IZoruPresentationIntf* popup = nullptr;
  if (!m_Presentation.CreateObject(&popup)) return nullptr;
  if (popup != nullptr && popup->ShowUI(m_pUICallbacks.get(), m_pSnapShot.get(), m_pLayoutTicketManager.get(), request,
                                        m_pStringLocalizer, IZoruPresentationIntf::ShowModePopup) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigController::ShowPopup", __LINE__, u"The pop-up could not be made");
  }
  return popup;
}

DWORD CZoruConfigController::ShowContainerPopup(DWORD dialogId, LPCWSTR containerName) {
  if (m_Session.BuildingDocumentSheets()) return ZORU_SUCCESS;
  ZoruRequestBlock request{};
  const bool copied = containerName != nullptr && CopyName(request.wcsContainerName, containerName);
  request.dwSize = ZoruPopupRequestBytes;
  request.dwVersion = ZoruRequestVersion;
  request.hPage = reinterpret_cast<ULONG_PTR>(m_Session.PopupParent());
  request.popup.hParentWindow = m_Session.PopupParent();
  request.pFrameContext = &request.popup;
  request.popup.dwDialogID = dialogId;
  if (m_pLayoutTicketManager == nullptr) m_pLayoutTicketManager = std::make_unique<CDBCLayOutTicketManager>();
  // The answer read afterwards is this pop-up's, never one left by an earlier pop-up (the keep
  // option of the controller's own answer feature is always there to select).
  const DWORD answerFeature = kConflictAnswer;
  const DWORD keep = CZoruConflictDialog::KeepAnswer;
  if (m_pSnapShot != nullptr)
    static_cast<void>(m_pSnapShot->SetCurrentSelectedOptionWithoutConstraints(&answerFeature, &keep, 2, 1, 0, 1, 0));
  IZoruPresentationIntf* popup = ShowPopup(&request);
  if (popup == nullptr) return copied ? ZORU_SUCCESS : ZORU_FAILURE;
  m_bPopupShownForChange = true;
  m_Presentation.Release(popup);
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::ShowConstraintPopup(DWORD dialogId, LPCWSTR containerName,
                                                 const ZoruConflictList& choices) {
  // The conflict window opened by a constraint names the settings it holds on, as it does for the
  // conflicts collected after a change: empty lines would leave the person nothing to answer.
  if (dialogId == kConflictDialog && !choices.empty()) return DisplayConflictDialog(choices, dialogId, containerName);
  return ShowContainerPopup(dialogId, containerName);
}

DWORD CZoruConfigController::WindowsDialogPopups(DWORD captionStringId, DWORD textStringId) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::WindowsDialogPopups";
  if (m_pPrinterService == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Could not get the printer service instance");
    return ZORU_FAILURE;
  }
  WCHAR stringsLibrary[MAX_PATH] = {};
  if (!m_pPrinterService->getFilePathFromTag(u"ZORU_STRING_DLL", stringsLibrary)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, kNoComponentFile);
    return ZORU_FAILURE;
  }
  CStringLocalize* localizer = CStringLocalize::Init(stringsLibrary);
  WCHAR text[MAX_PATH] = {};
  WCHAR caption[MAX_PATH] = {};
  if (localizer != nullptr) {
    DWORD needed = 0;
    if (localizer->LoadStringById(&textStringId, text, MAX_PATH, &needed) != ZORU_SUCCESS) text[0] = 0;
    if (localizer->LoadStringById(&captionStringId, caption, MAX_PATH, &needed) != ZORU_SUCCESS) caption[0] = 0;
  }
  MessageBoxW(GetForegroundWindow(), text, caption, MB_ICONINFORMATION);
  if (localizer != nullptr) CStringLocalize::Release();
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::ReadString(DWORD featureId, LPWSTR featureString) {
  if (featureString == nullptr) {
    Refuse(u"CZoruConfigController::ReadString", __LINE__, ERROR_INVALID_DATA, u"pwcsFeatureString is invalid");
    return ZORU_FAILURE;
  }
  return CZoruLocalizedNames(m_pSnapShot.get()).FeatureName(featureId, featureString) ? ZORU_SUCCESS : ZORU_FAILURE;
}

DWORD CZoruConfigController::SetCheckPoint(DWORD featureId, DWORD flag) {
  if (flag == 0 || IsConflictExempt(featureId)) return ZORU_FAILURE;
  m_bPopupShownForChange = false;
  return m_CheckPoint.setCheckPoint(m_pSnapShot.get());
}

DWORD CZoruConfigController::AddNotification(DWORD featureId, DWORD optionId, DWORD reason, DWORD kind) {
  return m_NotificationList.Add(m_pSnapShot.get(), featureId, optionId, reason, kind);
}

DWORD CZoruConfigController::ProcessNotificationList() {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::ProcessNotificationList";
  if (m_pSnapShot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pSnapShot is invalid");
    return ZORU_FAILURE;
  }
  if (m_NotificationList.Empty()) {
    ZLogMessage(LogLevel::General, kMethod, __LINE__, u"ZORU_NOTIFICATION_LIST is empty");
    return ZORU_SUCCESS;
  }
  const NotificationEntry entry = m_NotificationList.Front();
  if (entry.reason > 2) {
    m_NotificationList.PopFront();
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"eJournalReason is invalid");
    return ZORU_FAILURE;
  }
  // Reasons 0 and 2 stay queued: nothing acts on them.
  if (entry.reason != 1) return ZORU_SUCCESS;
  DWORD featureId = entry.featureId;
  DWORD optionId = entry.optionId;
  // An option that is current already, or not held, stays as it is; the queue moves on.
  static_cast<void>(m_pSnapShot->SetUserSelectedOption(&featureId, &optionId));
  DWORD state = 0;
  if (m_pSnapShot->GetOptionStateFromOptionID(featureId, optionId, &state) == ZORU_SUCCESS &&
      state == OptionState::Hidden) {
    // The option's state was just read, so the write finds it.
    static_cast<void>(m_pSnapShot->SetOptionState(featureId, optionId, OptionState::Enabled, 0));
  }
  m_NotificationList.PopFront();
  // The notification is delivered; what the feature could not do it logs, and the list goes on.
  static_cast<void>(OnNotify(featureId, 1));
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::OnNotify(DWORD featureId, DWORD flag) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::OnNotify";
  if (m_pSnapShot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pSnapShot is invalid");
    InvalidatePreviews();
    return ZORU_FAILURE;
  }
  // Queued notifications run inside the outermost one and share its bound on constraint runs.
  if (m_dwNotifyDepth == 0) m_dwConstraintCounter = 0;
  ++m_dwNotifyDepth;
  const ScopeExit leave([this] { --m_dwNotifyDepth; });
  m_dwNotifyingFeature = featureId;

  if (IZoruFeature* owner = m_FeatureClasses.ActiveObject(featureId)) {
    DWORD current = 0;
    DWORD userValue = 0;
    // A selection that cannot be read makes no conflict of its own.
    const bool read = m_pSnapShot->GetCurrentSelectedOption(featureId, &current, &userValue) == ZORU_SUCCESS;
    DWORD conflict = 1;
    if (read && DoProcessConflict(featureId, current, &conflict) == ZORU_SUCCESS && conflict == 1 && flag == 1) {
      m_pSnapShot->ClearConflictList();
      if (m_pSnapShot->AddToConflictList(featureId, current) != ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Warning, kMethod, __LINE__,
                    u"AddToConflictList() failed for featureID %d. Feature not a CAP feature", featureId);
      }
    }
    // A notification: the object acts on it and logs its own failure.
    static_cast<void>(owner->OnNotify(featureId));
    // The notification is delivered whether or not the constraints ran: the selection it reports stands.
    static_cast<void>(ExecuteConstraints(featureId, 0));
    // Each entry is delivered on its own; one that fails leaves the others and this change standing.
    static_cast<void>(ProcessNotificationList());
  }
  if (IsQuickSetFollower(featureId)) {
    // A notification: the object acts on it and logs its own failure.
    if (IZoruFeature* quickSets = QuickSetObject()) static_cast<void>(quickSets->OnNotify(featureId));
  }
  InvalidatePreviews();
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::DoProcessConflict(DWORD featureId, DWORD optionId, DWORD* conflict) {
  if (m_pSnapShot == nullptr) {
    Refuse(u"CZoruConfigController::DoProcessConflict", __LINE__, ERROR_INVALID_DATA, u"m_pSnapShot is invalid");
    return ZORU_FAILURE;
  }
  DWORD supported = 0;
  const DWORD status = m_pSnapShot->IsSupportOption(featureId, optionId, &supported);
  if (conflict == nullptr) return status;
  if (status == ZORU_SUCCESS) *conflict = ~supported;
  *conflict &= 1;
  if (IsConflictExempt(featureId)) *conflict = 0;
  return status;
}

DWORD CZoruConfigController::OnNotifyPost(DWORD featureId, DWORD* refresh, DWORD flag, DWORD noDialog) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::OnNotifyPost";
  if (m_pSnapShot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pSnapShot is invalid");
    return ZORU_FAILURE;
  }
  ZoruConflictList local;
  DWORD dialogId = kConflictDialog;
  WCHAR container[MAX_PATH] = {};
  std::copy(std::begin(kConflictContainer), std::end(kConflictContainer), container);
  DWORD remapped = 0;
  if (featureId != kConflictOk && featureId != kConflictAnswer) {
    DWORD classId = 0;
    if (m_pSnapShot->IsFeaturePresent(featureId) && GetClassID(featureId, &classId) != ZORU_SUCCESS) {
      return ZORU_FAILURE;
    }
    IZoruFeature* object = nullptr;
    // An unknown class leaves the object null, which is looked at below.
    static_cast<void>(GetFeatureClass(classId, &object));
    if (object != nullptr) {
      // Unread, the value keeps the one it starts with, which the code below goes on with.
      static_cast<void>(object->GetCustomConflictList(featureId, &local, &dialogId, container));
      remapped = object->RemapConflictFeatureID(&featureId);
    }
  }

  DWORD current = 0;
  DWORD userValue = 0;
  const DWORD read = m_pSnapShot->GetCurrentSelectedOption(featureId, &current, &userValue);
  DWORD conflict = 1;
  // A selection that cannot be read makes no conflict of its own; the others are still collected.
  const DWORD conflictStatus = read == ZORU_SUCCESS ? DoProcessConflict(featureId, current, &conflict) : read;
  DWORD combined = flag;
  if (conflictStatus == ZORU_SUCCESS) combined = (flag != 0 && conflict != 0) ? 1 : 0;
  m_bLastNotifyConflicted = false;
  if (combined == 0) return ZORU_SUCCESS;

  if (remapped != 0 && conflictStatus == ZORU_SUCCESS && conflict == 1) {
    m_pSnapShot->ClearConflictList();
    if (m_pSnapShot->AddToConflictList(featureId, current) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"AddToConflictList() failed for featureid %d", featureId);
    }
  }
  const ZoruConflictList collected = CZoruConflictCollection(*m_pSnapShot, m_pConstraintManager.get()).Collect(local);
  m_ConflictList.insert(m_ConflictList.end(), collected.begin(), collected.end());

  m_bLastNotifyConflicted = m_ConflictList.size() >= 2;
  if (m_ConflictList.size() >= 2) {
    if (noDialog == 0) {
      // A dialog that could not be shown was not answered: the change stays.
      static_cast<void>(DisplayConflictDialog(m_ConflictList, dialogId, container));
      AfterPopup(refresh, m_bPopupShownForChange && UndoAnswered());
    }
  } else if (m_bPopupShownForChange && UndoAnswered()) {
    // A constraint's own pop-up shown for this change offers Undo too: its answer takes the change
    // back as the conflict dialog's does.
    AfterPopup(refresh, true);
  } else {
    m_CheckPoint.Discard();
    if (refresh != nullptr) *refresh = 0;
  }
  m_bPopupShownForChange = false;
  m_pSnapShot->ClearConflictList();
  m_ConflictList.clear();
  if (IsQuickSetFollower(featureId)) {
    // A notification: the object acts on it and logs its own failure.
    if (IZoruFeature* quickSets = QuickSetObject()) static_cast<void>(quickSets->OnNotify(featureId));
  }
  return ZORU_SUCCESS;
}

bool CZoruConfigController::UndoAnswered() {
  DWORD answer = 0;
  DWORD userValue = 0;
  return m_pSnapShot->GetCurrentSelectedOption(kConflictAnswer, &answer, &userValue) == ZORU_SUCCESS &&
         answer == CZoruConflictDialog::UndoAnswer;
}

void CZoruConfigController::AfterPopup(DWORD* refresh, bool undone) {
  m_dwPopupFlag = 0;
  if (undone && m_CheckPoint.rollBack(m_pSnapShot.get()) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigController::AfterPopup", __LINE__,
                u"The selections before the conflict could not all be put back");
  }
  m_dwPopupFlag = 1;
  if (refresh != nullptr) *refresh = 1;
  InvalidatePreviews();
}

DWORD CZoruConfigController::ConflictListCB(ConflictCallbackRecord* record, DWORD featureId, DWORD optionId) {
  if (record == nullptr) {
    Refuse(u"ConflictListCB", __LINE__, ERROR_INVALID_DATA, u"pvParam is invalid");
    return ZORU_FAILURE;
  }
  CZoruConfigController* controller = record->controller;
  if (controller == nullptr) {
    Refuse(u"ConflictListCB", __LINE__, ERROR_INVALID_DATA, u"pCallbackStruct->pvParam is invalid");
    return ZORU_FAILURE;
  }
  switch (record->kind) {
    case 1: {
      if (controller->m_pSnapShot == nullptr) return ZORU_FAILURE;
      CZoruConflictCollection collection(*controller->m_pSnapShot, controller->m_pConstraintManager.get());
      return collection.NameSources(featureId, optionId) ? ZORU_SUCCESS : ZORU_FAILURE;
    }
    case 2:
      controller->m_ConflictList.emplace_back(featureId, optionId);
      return ZORU_SUCCESS;
    default:
      return ZORU_FAILURE;
  }
}

DWORD CZoruConfigController::DisplayConflictDialog(const ZoruConflictList& conflicts, DWORD dialogId,
                                                   LPCWSTR containerName) {
  if (m_pSnapShot == nullptr) return ZORU_FAILURE;
  CZoruConflictDialog(*m_pSnapShot).Fill(conflicts);
  return ShowContainerPopup(dialogId, containerName);
}

DWORD CZoruConfigController::ExecuteConstraints(DWORD featureId, DWORD flag) {
  if (featureId != TARNU_FEATURE_PENDING_CHANGES) ++m_dwConstraintCounter;
  // The bound ends chains of selections that constraints trigger in each other.
  if (m_dwConstraintCounter < ConstraintRunLimit && m_pConstraintManager != nullptr) {
    // Its answer says whether the feature has constraints, not whether they failed.
    static_cast<void>(m_pConstraintManager->ExecuteConstraintsForFeature(&featureId));
  }
  // A custom form's own borderless setting waits while the medium refuses it; the medium's
  // constraints ran, on whichever road it changed: the paper's object takes the setting again
  // where it is now allowed.
  if (featureId == TARNU_FEATURE_MEDIATYPE) FormBorderlessFollowsMedium(featureId);
  if (IsQuickSetFollower(featureId) && flag == 0) {
    // A notification: the object acts on it and logs its own failure.
    if (IZoruFeature* quickSets = QuickSetObject()) static_cast<void>(quickSets->OnFeatureSelectionChange(featureId));
  }
  return ZORU_SUCCESS;
}

void CZoruConfigController::FormBorderlessFollowsMedium(DWORD requestingFeatureId) {
  if (IZoruFeature* paper = FeatureObject(TARNU_FEATURE_PAPERSIZE)) {
    // A notification: the object logs its own failure.
    static_cast<void>(
        paper->FeatureEscape(requestingFeatureId, escape::ESCAPE_MEDIUM_CONSTRAINTS_RAN, nullptr, nullptr));
  }
}

DWORD CZoruConfigController::UpdateChangedFIDListForApply(DWORD featureId, DWORD optionId) {
  return m_PendingChanges.Update(m_pSnapShot.get(), featureId, optionId);
}

DWORD CZoruConfigController::RecordAppliedSelections() { return m_PendingChanges.RecordBaseline(m_pSnapShot.get()); }

DWORD CZoruConfigController::ApplySettings() {
  // Each object logs its own failure; the others still run.
  m_FeatureClasses.ForEach([](IZoruFeature* feature) { static_cast<void>(feature->OnApplySettings()); });
  IZoruSheetOwner* sheetOwner = m_Session.Owner();
  const POEMUIPSPARAM sheet = m_Session.Parameters();
  if (sheetOwner == nullptr || sheet == nullptr) return ZORU_SUCCESS;
  const DWORD stored = sheetOwner->UpdateSnapshotToDevMode(sheet);
  // The printer properties have no devmode: their settings are the printer's, which the features
  // keep themselves.
  return sheet->pPublicDM != nullptr ? stored : ZORU_SUCCESS;
}

void CZoruConfigController::InvalidatePreviews() {
  if (m_hSheetWindow != nullptr) InvalidateRect(m_hSheetWindow, nullptr, FALSE);
  if (m_hPreviewWindow != nullptr) InvalidateRect(m_hPreviewWindow, nullptr, TRUE);
}

DWORD CZoruConfigController::DrawPreview(DWORD featureId, HWND window, LONG_PTR value) {
  if (window != nullptr) {
    if (featureId == kFeaturePreview) m_hSheetWindow = window;
    if (featureId == kFeaturePaperDimensions || featureId == kFeatureTargetDimensions ||
        featureId == kFeaturePaperSizeShown || featureId == 6553)
      m_hPreviewWindow = window;
  }
  DWORD classId = 0;
  if (GetClassID(featureId, &classId) != ZORU_SUCCESS) return ZORU_FAILURE;
  IZoruFeature* feature = nullptr;
  // An unknown class leaves the object null, which is looked at below.
  static_cast<void>(GetFeatureClass(classId, &feature));
  return feature != nullptr ? feature->DrawPreview(featureId, window, value) : ZORU_FAILURE;
}

CZoruConstraintHold::Selections CZoruConfigController::CurrentSelections() {
  return m_pSnapShot != nullptr ? CZoruConstraintHold::Current(*m_pSnapShot) : CZoruConstraintHold::Selections();
}

void CZoruConfigController::HoldSelectionsToConstraints(const CZoruConstraintHold::Selections& before) {
  m_SelectionsGivenWay.clear();
  if (m_pSnapShot == nullptr || m_pConstraintManager == nullptr) return;
  m_dwConstraintCounter = 0;
  m_SelectionsGivenWay = CZoruConstraintHold(*m_pSnapShot, *m_pConstraintManager).Hold(before);
  for (const CZoruConstraintHold::GivenWay& given : m_SelectionsGivenWay) {
    ZLogMessage(LogLevel::Warning, u"CZoruConfigController::HoldSelectionsToConstraints", __LINE__,
                u"Option %u of feature %u is not allowed with the other settings: option %u is kept", given.asked,
                given.featureId, given.kept);
  }
}

DWORD CZoruConfigController::CreateConstraints(DWORD mode) {
  if (m_pConstraintManager == nullptr) m_pConstraintManager = std::make_unique<CZoruConstraintManager>(this);
  if (m_pConfigWorker == nullptr) m_pConfigWorker = std::make_unique<CZoruConfigWorker>(this);
  if (m_pPrinterService == nullptr) return ZORU_SUCCESS;
  WCHAR dataFile[MAX_PATH] = {};
  // Unread, the path stays empty and the ticket below cannot be opened, which is answered.
  static_cast<void>(m_pPrinterService->DWGetZDFPath(dataFile));
  m_pConstraintManager->SetTicketManager(std::make_unique<CDBZoruConstraintTicketManager>());
  m_pConstraintManager->SetWorker(m_pConfigWorker.get());
  const DWORD opened =
      m_pConfigWorker != nullptr ? m_pConstraintManager->TicketManager()->SetTicket(dataFile) : ZORU_FAILURE;
  m_pConstraintManager->SetMode(mode);
  if (opened != ZORU_SUCCESS) return ZORU_SUCCESS;
  CDBZoruConstraintTicketManager* ticketManager = m_pConstraintManager->TicketManager();
  if (ticketManager == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigController::CreateConstraints", __LINE__,
                u"m_pConstraintTicketManager is NULL.Failed to create constraints");
    return ZORU_SUCCESS;
  }
  // Its one failure, no database, is logged; a row that cannot be read is noted for the read watch.
  static_cast<void>(ticketManager->EnumConstraints(m_pConstraintManager.get()));
  return ZORU_SUCCESS;
}
