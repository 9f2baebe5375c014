/*
 * Finds out whether a model differs from the one stored for the printer and stores it if it does.
 * AskPrinter gets a name from the device, CompareModelName turns it into an id using the product
 * type from the data file, and CompareModelId compares and writes. A caller may enter at any of
 * these steps, but printer data is written only in the last. The spooler's status is kept beside
 * the result, so that a caller who gets 4 can explain why.
 */
#include "uiplugin/modelchange/CZoruPrinterModelCheck.h"

#include <winspool.h>

#include <cstring>
#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/hostio/CHstIOQuery.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "uiplugin/features/CProductName2Id.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// CUpdateNowFeature declares the same four numbers as ModelUnknown to ModelNotStored, so both sets
// have to change together.
constexpr DWORD kModelUnknown = 1;
constexpr DWORD kModelUnchanged = 2;
constexpr DWORD kModelChanged = 3;
constexpr DWORD kModelNotStored = 4;
constexpr WCHAR kDataFileValue[] = u"ZDFFile";
constexpr WCHAR kResetDataFile[] = u"0.fdz";
// Five characters and the terminator at two bytes each make 12, the byte count handed to the
// spooler.
static_assert(sizeof(kResetDataFile) == 12);
// The kind of printer information that names the model.
constexpr DWORD kModelNameInfo = 1;

}  // namespace

DWORD CZoruPrinterModelCheck::CompareModelId(DWORD modelId) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::comparePrinterModels";
  // The signed view rejects 0 and also a negative id that was cast to DWORD: 0xFFFFFFFF reads as
  // -1.
  if (static_cast<LONG>(modelId) <= 0) return kModelUnknown;
  HANDLE printer = nullptr;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  if (m_worker != nullptr) static_cast<void>(m_worker->GetPrinterHandle(&printer));
  DWORD stored = 0;
  DWORD type = 0;
  DWORD needed = 0;
  // Unchanged needs a successful read, the right type, the full size and an equal id. A printer
  // with no stored value therefore counts as changed, even for its first model.
  if (GetPrinterDataW(printer, CZoruPrinterModelCheck::kModelIdValue, &type, reinterpret_cast<BYTE*>(&stored),
                      sizeof(stored), &needed) == ERROR_SUCCESS &&
      type == REG_DWORD && needed == sizeof(stored) && stored == modelId) {
    return kModelUnchanged;
  }
  // The id is written before the data file name is touched, so a refused store leaves both values
  // as they were.
  m_storeStatus = SetPrinterDataW(printer, CZoruPrinterModelCheck::kModelIdValue, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&modelId), sizeof(modelId));
  if (m_storeStatus != ERROR_SUCCESS) {
    // The printer stays the model it was: nothing of the old model's may go for a change that
    // did not happen (a user who may not change the printer's data keeps his own sets and forms).
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"SetPrinterData Failure %u: the model stays as stored",
                m_storeStatus);
    return kModelNotStored;
  }
  if (SetPrinterDataW(printer, kDataFileValue, REG_SZ, reinterpret_cast<const BYTE*>(kResetDataFile),
                      sizeof(kResetDataFile)) != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"SetPrinterData Failure");
  }
  return kModelChanged;
}

DWORD CZoruPrinterModelCheck::AskPrinter(DWORD* modelId, char* modelName) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::UpdatePrinterModelFromDevice";
  if (modelId == nullptr || modelName == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA,
           modelId == nullptr ? u"pModelId is invalid" : u"pModelName is invalid");
    return 0;
  }
  if (m_worker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return 0;
  }
  // The empty text doubles as the failure mark: it is still there when the library does not start
  // and when no name is read, and both cases end in 0.
  modelName[0] = '\0';
  CHstIOQuery query(m_worker->GetPrinterService());
  void* context = nullptr;
  if (query.initQuery(&context)) {
    // A name not read leaves the text empty, which is looked at below.
    static_cast<void>(query.getPrinterInfo(context, kModelNameInfo, modelName));
    // The context exists only after a successful initQuery, while the library is unloaded on both
    // paths.
    query.DeleteContext(context);
  }
  query.UnloadLibrary();
  return modelName[0] != '\0' ? CompareModelName(modelId, modelName) : 0;
}

// The caller's id is overwritten even when the name is unknown. A null name is looked up as an
// empty one.
DWORD CZoruPrinterModelCheck::CompareModelName(DWORD* modelId, const char* modelName) {
  if (modelId == nullptr) {
    Refuse(u"CZoruConfigController::CompareDeviceModelName", __LINE__, ERROR_INVALID_DATA, u"pModelId is invalid");
    return kModelUnknown;
  }
  // The length is bounded because a name that fills the whole buffer may have no terminator.
  const std::string name =
      modelName != nullptr ? std::string(modelName, strnlen(modelName, CHstIOQuery::ModelNameBytes)) : std::string();
  const CProductName2Id knownModels;
  *modelId = static_cast<DWORD>(knownModels.GetModelId(ProductType(), name));
  return CompareModelId(*modelId);
}

int CZoruPrinterModelCheck::ProductType() {
  WCHAR dataFile[MAX_PATH] = {};
  if (m_printerService == nullptr || m_printerService->DWGetZDFPath(dataFile) != ZORU_SUCCESS) return 0;
  CZoruProductDataTicketMgr productData;
  int productType = 0;
  // The order of the conditions matters: the product type can be read only once the ticket has
  // been set from the data file.
  if (productData.DWSetTicket(dataFile, Database::GetInstance()) != ZORU_SUCCESS ||
      productData.GetProductType(&productType) != ZORU_SUCCESS) {
    return 0;
  }
  return productType;
}
