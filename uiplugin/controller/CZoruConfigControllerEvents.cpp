// The configuration controller's answers to the platform's requests (events, device capabilities,
// conversions), the per-option conversions and the changes the snapshot reports to it.
#include <winspool.h>

#include <cstring>
#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/hostio/CHstIOQuery.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/features/CAccountIDConf.h"
#include "uiplugin/features/CProductName2Id.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// Logged by IndexObject and OwnerObject alike when a class has no object.
constexpr WCHAR kNoObject[] = u"GetFeatureClass Failed OR pZoruFeature is NULL";

// The printer's model as comparePrinterModels reports it, and the printer data it keeps.
constexpr DWORD kModelUnknown = 1;
constexpr DWORD kModelUnchanged = 2;
// These values start at 1, which leaves 0 free for UpdatePrinterModelFromDevice to say that no
// comparison took place.
constexpr DWORD kModelChanged = 3;
constexpr WCHAR kModelIdValue[] = u"UpdateNowModelId";
constexpr WCHAR kDataFileValue[] = u"ZDFFile";
constexpr WCHAR kResetDataFile[] = u"0.fdz";
// Five characters and the terminator make six, at two bytes each 12. The size is handed to
// SetPrinterDataW in bytes, and a REG_SZ value has to include its terminator.
static_assert(sizeof(kResetDataFile) == 12);
// The kind of printer information that names the model.
constexpr DWORD kModelNameInfo = 1;

// The feature a device-capability index concerns and the features its model needs; 0 for an index
// no feature answers.
DWORD CapabilityFeature(WORD capability, std::list<DWORD>& filter) {
  // Each known index replaces the whole filter, and the default leaves it alone, so the caller
  // clears it beforehand. The filter may name more features than the one returned, which is the
  // feature whose state the caller tests.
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
      // The resolution query loads the quality level along with the resolution, though only the
      // resolution is returned as the feature concerned.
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

}  // namespace

// Does the work of the individual event around one common Initialize. Its result is not looked at;
// the test for a config worker below decides whether there is something to update.
DWORD CZoruConfigController::PrinterEvent(LPCWSTR printerName, int event, DWORD, LPARAM) {
  CPrinterService service(printerName);
  if (event == PRINTER_EVENT_INITIALIZE) {
    // The account-ID list is looked for at the one place recorded for the printer.
    CAccountIDConf accountIds(CAccountIDConf::RelativeFileName, service.PrinterHandle());
    accountIds.GetAccountIDFilename();
  }
  // Has to come before the configuration-change step, which works on the config worker's host I/O
  // wrapper.
  Initialize(service.PrinterHandle(), nullptr, ModeConversions);
  if (event == PRINTER_EVENT_CONFIGURATION_CHANGE && m_pConfigWorker != nullptr) {
    // The next media query asks the printer again.
    CHstIOWrapper& wrapper = m_pConfigWorker->HostIOWrapper();
    wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    wrapper.ClearMediaState();
  }
  return ZORU_SUCCESS;
}

// Only the two events that precede the creation or reset of a device context do any work. Every
// other escape falls through to the success answer.
DWORD CZoruConfigController::DocumentEvent(HANDLE hPrinter, HDC, int escape, ULONG, PVOID, ULONG, PVOID, int* result,
                                           IZoruUIEvents* events, DEVMODEW* devmode) {
  if (escape == DOCUMENTEVENT_CREATEDCPRE || escape == DOCUMENTEVENT_RESETDCPRE) {
    // An existing service is kept, so a later event on the same controller neither creates nor
    // initialises it again.
    if (m_pPrinterService == nullptr) m_pPrinterService = std::make_unique<CPrinterService>(hPrinter);
    if (!m_pPrinterService->IsInitialized()) m_pPrinterService->Initialize();
    // The private devmode is found in the application's devmode before Initialize, so that the
    // model can be built from it.
    FindPrivateDevmode(devmode, &m_pPrivateDevmode);
    // The constraints exist before the model takes the application's devmode, so that its choices
    // run them; a manager left by a property sheet stops being interactive while printing.
    CreateConstraints(CZoruConstraintManager::ModeBackground);
    // Last of the steps, as it relies on the printer service, the private devmode and the
    // constraints set up above.
    Initialize(hPrinter, events, ModeDocumentEvent);
  }
  // The caller may pass no result pointer. The answer to the event goes through it and is separate
  // from the function's own return value.
  if (result != nullptr) *result = DOCUMENTEVENT_SUCCESS;
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::DeviceCapabilities(POEMUIOBJ, HANDLE hPrinter, LPCWSTR deviceName, WORD capability,
                                                void* output, DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue,
                                                DWORD* result) {
  // The filter is a member and outlives the call. An index that no feature answers sets none, so
  // the one from an earlier query would otherwise remain.
  m_FeatureIdFilter.clear();
  const DWORD featureId = CapabilityFeature(capability, m_FeatureIdFilter);
  // Left before Initialize, so an index that no feature answers costs no model.
  if (featureId == 0) return 0;
  // Only the paper queries look for a private devmode in the caller's public one; the others go on
  // with what the controller already holds.
  if (featureId == TARNU_FEATURE_PAPERSIZE) FindPrivateDevmode(publicDevmode, &m_pPrivateDevmode);
  if (Initialize(hPrinter, nullptr, ModeDeviceCapabilities) != ZORU_SUCCESS) return 0;
  if (m_pSnapShot->GetFeatureState(featureId) == 0) return 0;
  DWORD answer = 0;
  // The objects are asked in the map's order until one reports that it handled the index. That
  // object's answer ends the search, so the objects after it are not called.
  for (auto& entry : m_ClassMap) {
    if (entry.second == nullptr) continue;
    // Fresh for each object, so that the flag speaks only for the object just called.
    int handled = 0;
    answer = entry.second->OnDeviceCapabilities(hPrinter, deviceName, capability, output, publicDevmode, oemDevmode,
                                                oldValue, result, &handled);
    if (handled != 0) return answer;
  }
  return answer;
}

HRESULT CZoruConfigController::QueryColorProfile(HANDLE, POEMUIOBJ, DEVMODEW*, void*, ULONG, LPWSTR, DWORD, DWORD,
                                                 void*) {
  return E_NOTIMPL;
}

// Each feature object converts its own part of the ticket, with a checkpoint, a constraint count
// and a conflict pass of its own, so that a conflict is dealt with before the next object adds its
// settings.
DWORD CZoruConfigController::ConvertPrintTicketToDevMode(IXMLDOMDocument2* printTicket) {
  CreateConstraints(1);
  DWORD result = ZORU_SUCCESS;
  ForEachFeatureObject([&](IZoruFeature* feature) {
    // Taken before the object changes anything, so that resolving a conflict can return to the
    // selections as they stood before this object and not to the start of the ticket.
    m_CheckPoint.setCheckPoint(m_pSnapShot.get());
    // The number of constraint runs is bounded. Without the reset the objects would share one
    // count, and those late in a long ticket could find it used up.
    m_dwConstraintCounter = 0;
    result = feature->OnPrintTicketToDevmodeConversion(printTicket);
    // Conflicts the ticket's settings raise are resolved without a dialog.
    DWORD refresh = 0;
    // The refresh answer is local and dropped, since no property sheet has to be redrawn during a
    // conversion.
    OnNotifyPost(TARNU_FEATURE_FIRST_DOCUMENT, &refresh, 1, 1);
  });
  return result;
}

// True only with a capability ticket manager, an empty filter and one of the three modes listed.
// After a DC_COPIES query, for example, the filter holds one feature and the answer is false;
// document events and device capabilities are not among the modes either.
bool CZoruConfigController::LoadedEveryFeatureName() const {
  if (m_pCapabilityTicketManager == nullptr || !m_FeatureIdFilter.empty()) return false;
  return m_dwInitializeMode == ModePropertySheets || m_dwInitializeMode == ModeConversions ||
         m_dwInitializeMode == ModePrintCapabilities;
}

// Takes no checkpoint and runs no conflict pass, unlike the opposite conversion: the objects are
// simply called one after another on the same ticket.
DWORD CZoruConfigController::ConvertDevModeToPrintTicket(IXMLDOMDocument2* printTicket) {
  DWORD result = ZORU_SUCCESS;
  ForEachFeatureObject([&](IZoruFeature* feature) { result = feature->OnDevmodeToPrintTicketConversion(printTicket); });
  return result;
}

// Hands every object both documents, so an object can take the ticket into account while it
// completes the capabilities.
DWORD CZoruConfigController::CompletePrintCapabilities(IXMLDOMDocument2* printTicket, IXMLDOMDocument2* capabilities) {
  DWORD result = ZORU_SUCCESS;
  ForEachFeatureObject(
      [&](IZoruFeature* feature) { result = feature->OnCompletePrintCapabilities(printTicket, capabilities); });
  return result;
}

// Finds the object for the two reported-index conversions. The class id is looked up only for a
// feature the snapshot has; for one it lacks, or without a snapshot, it stays 0. A feature that is
// present but has no class is logged and gives null. The method argument is the caller's name,
// used in the log.
IZoruFeature* CZoruConfigController::IndexObject(DWORD featureId, LPCWSTR method) {
  DWORD classId = 0;
  if (m_pSnapShot != nullptr && m_pSnapShot->IsFeaturePresent(featureId) &&
      GetClassID(featureId, &classId) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"GetClassID for featureid = %d Failed", featureId);
    return nullptr;
  }
  // A feature the snapshot lacks is answered by the object of class 0, when there is one.
  IZoruFeature* feature = nullptr;
  GetFeatureClass(classId, &feature);
  if (feature == nullptr) ZLogMessage(LogLevel::Error, method, __LINE__, kNoObject);
  return feature;
}

// Stricter than IndexObject: a feature without a class is an error here, and there is no falling
// back on class 0. The class id serves only as that test, as the object itself comes from
// FeatureObject.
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

// Goes straight to the paper-size object, without asking the others as DeviceCapabilities does.
// The handled flag is there because the call requires it; the object's return value alone decides
// the result.
HRESULT CZoruConfigController::AdjustImageableArea(HANDLE hPrinter, DEVMODEW* devmode, RECTL* imageableArea,
                                                   _TPrivateDm* privateDevmode) {
  if (Initialize(hPrinter, nullptr, ModeConversions) != ZORU_SUCCESS) return E_FAIL;
  IZoruFeature* paperSize = FeatureObject(TARNU_FEATURE_PAPERSIZE);
  if (paperSize == nullptr) return E_FAIL;
  int handled = 0;
  return static_cast<HRESULT>(
      paperSize->OnAdjustImageableArea(hPrinter, devmode, imageableArea, privateDevmode, &handled));
}

DWORD CZoruConfigController::comparePrinterModels(DWORD modelId) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::comparePrinterModels";
  // The id is tested as a signed number, so 0 and ids with the top bit set count as unknown;
  // 0xFFFFFFFF, for instance, is -1. The printer's data is left untouched in that case.
  if (static_cast<LONG>(modelId) <= 0) return kModelUnknown;
  HANDLE printer = nullptr;
  if (m_pConfigWorker != nullptr) m_pConfigWorker->GetPrinterHandle(&printer);
  DWORD stored = 0;
  DWORD type = 0;
  DWORD needed = 0;
  // Unchanged requires a successful read, the type REG_DWORD, the full four bytes and the same id.
  // A value of another type or size is treated like a different model and overwritten.
  if (GetPrinterDataW(printer, kModelIdValue, &type, reinterpret_cast<BYTE*>(&stored), sizeof(stored), &needed) ==
          ERROR_SUCCESS &&
      type == REG_DWORD && needed == sizeof(stored) && stored == modelId) {
    return kModelUnchanged;
  }
  // A failure is logged and the method goes on, so the data file value is reset even when the id
  // could not be stored.
  if (SetPrinterDataW(printer, kModelIdValue, REG_DWORD, reinterpret_cast<const BYTE*>(&modelId), sizeof(modelId)) !=
      ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"SetPrinterData Failure");
  }
  // Written only when the model is new to the printer; an unchanged model returned earlier and
  // keeps its data file value.
  if (SetPrinterDataW(printer, kDataFileValue, REG_SZ, reinterpret_cast<const BYTE*>(kResetDataFile),
                      sizeof(kResetDataFile)) != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"SetPrinterData Failure");
  }
  return kModelChanged;
}

// Asks the device for its model name and passes it on for comparison. Returns 0 when an argument
// or the config worker is absent or the device gives no name, otherwise one of the three model
// results.
DWORD CZoruConfigController::UpdatePrinterModelFromDevice(DWORD* modelId, char* modelName) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::UpdatePrinterModelFromDevice";
  if (modelId == nullptr || modelName == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA,
           modelId == nullptr ? u"pModelId is invalid" : u"pModelName is invalid");
    return 0;
  }
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return 0;
  }
  // Emptied first, so that a query that cannot start or brings nothing leaves an empty string,
  // which is what the last line tests.
  modelName[0] = '\0';
  CHstIOQuery query(m_pConfigWorker->GetPrinterService());
  void* context = nullptr;
  if (query.initQuery(&context)) {
    query.getPrinterInfo(context, kModelNameInfo, modelName);
    // The context exists only after a successful initQuery and is released here, while the library
    // is unloaded on both paths and only after the context has gone.
    query.DeleteContext(context);
  }
  query.UnloadLibrary();
  return modelName[0] != '\0' ? CompareDeviceModelName(modelId, modelName) : 0;
}

// Turns the name into an id with the help of the product type. The id is stored for the caller
// before the comparison, so it is set even when the result is unknown.
DWORD CZoruConfigController::CompareDeviceModelName(DWORD* modelId, const char* modelName) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::CompareDeviceModelName";
  if (modelId == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pModelId is invalid");
    return kModelUnknown;
  }
  // strnlen stops at ModelNameBytes, so a name that fills its buffer without a terminator is still
  // read correctly. A null name becomes an empty one.
  const std::string name =
      modelName != nullptr ? std::string(modelName, strnlen(modelName, CHstIOQuery::ModelNameBytes)) : std::string();
  const CProductName2Id knownModels;
  *modelId = static_cast<DWORD>(knownModels.GetModelId(ProductType(), name));
  return comparePrinterModels(*modelId);
}

// Reads the product type from the printer's data file. Returns 0 whenever the path, the ticket or
// the type cannot be had, and CompareDeviceModelName passes that 0 on to the name lookup.
int CZoruConfigController::ProductType() {
  WCHAR dataFile[MAX_PATH] = {};
  if (m_pPrinterService == nullptr || m_pPrinterService->DWGetZDFPath(dataFile) != ZORU_SUCCESS) return 0;
  CZoruProductDataTicketMgr productData;
  int productType = 0;
  // The ticket must be set before the type is read; the || keeps that order and skips the second
  // call when the first fails.
  if (productData.DWSetTicket(dataFile, Database::GetInstance()) != ZORU_SUCCESS ||
      productData.GetProductType(&productType) != ZORU_SUCCESS) {
    return 0;
  }
  return productType;
}

// Goes through IndexObject, so a feature missing from the snapshot can still be answered by the
// object of class 0.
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

// Finds the object in the same way as GetDataFromOptionID, so passing the same feature id brings
// the data back to the object that supplied it.
DWORD CZoruConfigController::FreeData(DWORD featureId, void** data) {
  IZoruFeature* feature = OwnerObject(featureId, u"CZoruConfigController::FreeData");
  return feature != nullptr ? feature->FreeData(featureId, data) : ZORU_FAILURE;
}

// Asks FeatureObject directly, so a feature without an object gives ZORU_FAILURE and no log entry.
DWORD CZoruConfigController::EscapeSubFeature(DWORD featureId, DWORD escape, void* in, void* out) {
  IZoruFeature* feature = FeatureObject(featureId);
  return feature != nullptr ? feature->EscapeSubFeature(featureId, escape, in, out) : ZORU_FAILURE;
}

// The class id itself is not used further: the lookup only turns away features that belong to no
// class before their object is told of the change.
DWORD CZoruConfigController::OnFeatureChanged(DWORD featureId, DWORD changeMode) {
  DWORD classId = 0;
  if (GetClassID(featureId, &classId) != ZORU_SUCCESS) return ZORU_FAILURE;
  IZoruFeature* feature = FeatureObject(featureId);
  return feature != nullptr ? feature->OnNotifyFeatureChanged(featureId, changeMode) : ZORU_FAILURE;
}

// Null is an ordinary answer here and is not logged. The feature must be in the snapshot, have an
// entry in the feature map and be in state 3; the map is searched with find, so asking adds no
// entry.
IZoruFeature* CZoruConfigController::QuickSetObject() {
  if (m_pSnapShot == nullptr || !m_pSnapShot->IsFeaturePresent(TARNU_FEATURE_QUICKSET)) return nullptr;
  auto entry = m_FeatureMap.find(TARNU_FEATURE_QUICKSET);
  if (entry == m_FeatureMap.end() || entry->second.featureState != 3) return nullptr;
  return entry->second.feature;
}
