#include "common/devmode/CZoruPrintOemCommon.h"

#include <cstring>

#include "common/data/Database.h"
#include "common/data/FailedReadWatch.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/CTarnuAppFlags.h"
#include "common/identity/CZoruCommonAPIs.h"
#include "common/identity/DebugOverrides.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"

// The block's first three fields are the driver's private-part header.
static_assert(offsetof(_TPrivateDm, dwSize) == offsetof(OEM_DMEXTRAHEADER, dwSize));
static_assert(offsetof(_TPrivateDm, dwSignature) == offsetof(OEM_DMEXTRAHEADER, dwSignature));
static_assert(offsetof(_TPrivateDm, dwVersion) == offsetof(OEM_DMEXTRAHEADER, dwVersion));

namespace {

constexpr WCHAR DEVMODE_NAME[] = u"CZoruPrintOemCommon::DevMode";
constexpr WCHAR REPORT_DEFAULT_NAME[] = u"CZoruPrintOemCommon::DWReportDefaultDevmode";

constexpr GEOID GEO_UNITED_STATES = 244;
constexpr SHORT CUSTOM_PAPER_SIZE = 256;       // DMPAPER_USER: the size lies in width and length
constexpr SHORT LARGEST_PAPER_EXTENT = 32767;  // stands for a dimension the public fields cannot hold
constexpr int PRODUCT_TYPE_FREE_PAPER_SIZE = 7;
constexpr LONG APP_FLAG_NO_SCALING = 0x2;

// A paper size that names a form: 0 is none, and the custom size is carried by width and length.
bool IsFormPaperSize(SHORT paperSize) { return paperSize != 0 && paperSize != CUSTOM_PAPER_SIZE; }

SHORT PaperExtent(SHORT extent) { return extent < 0 ? LARGEST_PAPER_EXTENT : extent; }

// Opens the printer's own data file as the calling thread's data-file connection; false when the
// printer's data file cannot be found or opened.
bool OpenDataFileOfPrinter(HANDLE hPrinter) {
  WCHAR wszDataFile[MAX_PATH] = {};
  {
    CPrinterService printerService(hPrinter);
    if (!printerService.EnsureInitialized() || printerService.DWGetZDFPath(wszDataFile) != ZORU_SUCCESS) return false;
  }
  Database* database = Database::GetInstance();
  return database != nullptr && database->zorudb_open(wszDataFile) == SQLITE_OK;
}

// Product type of the printer's data file; 0 when it cannot be read. The thread's connection may
// still be another printer's file, so the printer's own is opened first; only when it cannot be
// found does the thread's open file answer.
int ProductTypeOfPrinter(HANDLE hPrinter) {
  OpenDataFileOfPrinter(hPrinter);
  CZoruProductDataTicketMgr productData;
  int productType = 0;
  if (productData.GetProductType(&productType) != ZORU_SUCCESS) return 0;
  return productType;
}

// Copies the data file's default block for the user's region into the output block; a file
// without one leaves the block as it was. False only when the file could not be read.
bool CopyDefaultBlockOfRegion(Database* database, _TPrivateDm* ptOut) {
  const bool bUnitedStates = GetOverridableUserGeoID(GEOCLASS_NATION) == GEO_UNITED_STATES;
  const char* column = bUnitedStates ? "PRIVATE_US" : "PRIVATE_NON_US";
  const char* sql = bUnitedStates ? "SELECT PRIVATE_US from DEVMODES" : "SELECT PRIVATE_NON_US from DEVMODES";

  DatabaseStatement statement;
  database->prepareStatement(sql, statement);
  const int stepped = statement.Step();
  if (stepped == SQLITE_ROW) {
    const void* pvBlob = database->zorudb_column_blob(statement, column);
    const int cbBlob = database->zorudb_column_bytes(statement, column);
    if (pvBlob != nullptr && cbBlob == static_cast<int>(PRIVATEDM_SIZE)) {
      std::memcpy(static_cast<void*>(ptOut), pvBlob, PRIVATEDM_SIZE);
    } else {
      ZLogMessage(LogLevel::Warning | LogCategory::SQLQueries, REPORT_DEFAULT_NAME, __LINE__,
                  u"Default devmode of %S has %d bytes", column, cbBlob);
    }
  }
  const bool readFailed = statement.ReadFailed(stepped);
  database->zorudb_finalize_stmt(statement);
  if (readFailed) {
    ZLogMessage(LogLevel::Error | LogCategory::SQLQueries, REPORT_DEFAULT_NAME, __LINE__,
                u"Reading the default devmode of %S failed; error = %d", column, stepped);
    return false;
  }
  return true;
}

}  // namespace

bool CZoruPrintOemCommon::IsBlockIntact(const _TPrivateDm* ptPrivateDm) {
  return ptPrivateDm != nullptr && ptPrivateDm->dwSize == PRIVATEDM_SIZE &&
         ptPrivateDm->dwSignature == PRIVATEDM_SIGNATURE && IsPrivateDmChecksumValid(ptPrivateDm);
}

HRESULT CZoruPrintOemCommon::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  ZLogMessage(LogLevel::Verbose, DEVMODE_NAME, __LINE__, u"Entering; dwMode = %u", dwMode);
  if (pOemDMParam == nullptr) {
    Refuse(DEVMODE_NAME, __LINE__, ERROR_INVALID_DATA, u"pOemDMParam is invalid");
    return E_FAIL;
  }
  if (pOemDMParam->hPrinter == nullptr) {
    Refuse(DEVMODE_NAME, __LINE__, ERROR_INVALID_DATA, u" pOemDMParam->hPrinter is invalid");
    return E_FAIL;
  }
  const HRESULT hr =
      CaughtAs(DEVMODE_NAME, __LINE__, LogLevel::Exception, u"General Exception caught", E_FAIL, [&]() -> HRESULT {
        HRESULT hr = E_FAIL;
        switch (dwMode) {
          case OEMDM_SIZE:
            pOemDMParam->cbBufSize = PRIVATEDM_SIZE;
            hr = S_OK;
            break;
          case OEMDM_DEFAULT:
            if (pOemDMParam->pOEMDMOut == nullptr) {
              Refuse(DEVMODE_NAME, __LINE__, ERROR_INVALID_DATA, u" pOemDMParam->pOEMDMOut is invalid");
            } else if (pOemDMParam->cbBufSize < PRIVATEDM_SIZE) {
              Refuse(DEVMODE_NAME, __LINE__, ERROR_INVALID_DATA, u"pOemDMParam->cbBufSize Invalid");
            } else {
              InitializeEmptyPrivateDm(static_cast<_TPrivateDm*>(pOemDMParam->pOEMDMOut));
              hr = S_OK;
            }
            break;
          case OEMDM_CONVERT:
          case OEMDM_MERGE:
            hr = ConvertOrMerge(pOemDMParam);
            break;
          default:
            Refuse(DEVMODE_NAME, __LINE__, ERROR_INVALID_DATA, u"dwMode is invalid");
            break;
        }
        return hr;
      });
  ZLogMessage(LogLevel::Verbose, DEVMODE_NAME, __LINE__, u"Exiting; hr = 0x%08X", static_cast<DWORD>(hr));
  return hr;
}

HRESULT CZoruPrintOemCommon::ConvertOrMerge(POEMDMPARAM pOemDMParam) {
  if (pOemDMParam->pOEMDMIn == nullptr) {
    Refuse(DEVMODE_NAME, __LINE__, ERROR_INVALID_DATA, u" pOemDMParam->pOEMDMIn is invalid");
    return E_FAIL;
  }
  if (pOemDMParam->pOEMDMOut == nullptr) {
    Refuse(DEVMODE_NAME, __LINE__, ERROR_INVALID_DATA, u" pOemDMParam->pOEMDMOut is invalid");
    return E_FAIL;
  }
  if (pOemDMParam->cbBufSize < PRIVATEDM_SIZE) {
    Refuse(DEVMODE_NAME, __LINE__, ERROR_INVALID_DATA, u"pOemDMParam->cbBufSize Invalid");
    return E_FAIL;
  }
  const auto* ptIn = static_cast<const _TPrivateDm*>(pOemDMParam->pOEMDMIn);
  auto* ptOut = static_cast<_TPrivateDm*>(pOemDMParam->pOEMDMOut);
  if (ptOut->dwSize != 0 && ptOut->dwSize != PRIVATEDM_SIZE) {
    Refuse(DEVMODE_NAME, __LINE__, ERROR_INVALID_DATA, u"pOEMDMOUT Corrupted");
    return E_FAIL;
  }

  // A block that is not intact (an all-zero one included) must not replace the output's settings;
  // the call still merges the public fields. The caller's input block is never written: the call's
  // paper size, application and user go into the copy.
  if (IsBlockIntact(ptIn)) {
    if (ptIn != ptOut) std::memmove(static_cast<void*>(ptOut), ptIn, PRIVATEDM_SIZE);
    RecordCaller(*pOemDMParam, ptOut);
  }

  if (pOemDMParam->pPublicDMOut != nullptr && pOemDMParam->pPublicDMIn != nullptr) {
    MergePublicFields(pOemDMParam->hPrinter, *pOemDMParam->pPublicDMIn, *pOemDMParam->pPublicDMOut);
  }
  return S_OK;
}

void CZoruPrintOemCommon::RecordCaller(const OEMDMPARAM& oemDMParam, _TPrivateDm* ptPrivateDm) {
  if (oemDMParam.pPublicDMIn != nullptr && IsFormPaperSize(oemDMParam.pPublicDMIn->dmPaperSize)) {
    ptPrivateDm->lLastMergedPaperSize = oemDMParam.pPublicDMIn->dmPaperSize;
  }

  // In the spooler the application field keeps the application that wrote the block.
  if (CZoruCommonAPIs::GetApplicationNameWithPath(ptPrivateDm->szApplicationPath, PRIVATEDM_APPLICATION_PATH_CHARS) !=
      0) {
    return;
  }
  ptPrivateDm->szApplicationPath[PRIVATEDM_APPLICATION_PATH_CHARS - 1] = '\0';
  char szAppName[CZoruCommonAPIs::AppNameBytes] = {};
  if (CZoruCommonAPIs::GetAppNameFromPath(ptPrivateDm->szApplicationPath, szAppName) != 0 ||
      QXStr::QXStrICmp(szAppName, "spoolsv.exe") == 0) {
    return;
  }
  CPrinterService printerService(oemDMParam.hPrinter);
  if (printerService.isPrinterLocal()) return;
  // Only a printer of another machine records who set the devmode.
  WCHAR wszUserName[PRIVATEDM_USER_NAME_CHARS] = {};
  DWORD cchUserName = PRIVATEDM_USER_NAME_CHARS;
  if (GetUserNameW(wszUserName, &cchUserName) && cchUserName <= PRIVATEDM_USER_NAME_CHARS) {
    // The name and its terminator; the rest of the field stays as it was.
    std::memcpy(ptPrivateDm->wszUserName, wszUserName, cchUserName * sizeof(WCHAR));
  }
}

void CZoruPrintOemCommon::MergePublicFields(HANDLE hPrinter, const DEVMODEW& publicIn, DEVMODEW& publicOut) {
  if ((publicIn.dmFields & DM_PAPERSIZE) && IsFormPaperSize(publicIn.dmPaperSize)) {
    publicOut.dmPaperSize = publicIn.dmPaperSize;
    publicOut.dmFields |= DM_PAPERSIZE;
  }
  if ((publicIn.dmFields & DM_PAPERWIDTH) || ProductTypeOfPrinter(hPrinter) == PRODUCT_TYPE_FREE_PAPER_SIZE) {
    publicOut.dmPaperWidth = PaperExtent(publicIn.dmPaperWidth);
    publicOut.dmPaperLength = PaperExtent(publicIn.dmPaperLength);
    publicOut.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  }
  publicOut.dmMediaType = publicIn.dmMediaType;
  publicOut.dmFields |= DM_MEDIATYPE;
  publicOut.dmPrintQuality = publicIn.dmPrintQuality;
  publicOut.dmFields |= DM_PRINTQUALITY;

  CTarnuAppFlags appFlags;
  if (appFlags.Init() && (appFlags.GetAppFlags() & APP_FLAG_NO_SCALING)) publicOut.dmFields &= ~DM_SCALE;

  // A positive quality is a resolution in dots per inch; a negative one is a quality level.
  if (publicIn.dmPrintQuality > 0) {
    publicOut.dmYResolution = publicIn.dmPrintQuality;
    publicOut.dmFields |= DM_YRESOLUTION;
  } else {
    publicOut.dmYResolution = 0;
    publicOut.dmFields &= ~DM_YRESOLUTION;
  }
  publicOut.dmCollate = publicIn.dmCollate;
  publicOut.dmFields |= DM_COLLATE;
}

DWORD CZoruPrintOemCommon::DWReportDefaultDevmode(POEMDMPARAM pOemDMParam) {
  ZLogMessage(LogLevel::Verbose, REPORT_DEFAULT_NAME, __LINE__, u"Entering");
  if (pOemDMParam == nullptr) {
    Refuse(REPORT_DEFAULT_NAME, __LINE__, ERROR_INVALID_DATA, u"oemDMParam is invalid");
    return ZORU_FAILURE;
  }
  if (pOemDMParam->pOEMDMOut == nullptr) {
    Refuse(REPORT_DEFAULT_NAME, __LINE__, ERROR_INVALID_DATA, u"oemDMParam->pOEMDMOut is invalid");
    return ZORU_FAILURE;
  }
  if (pOemDMParam->hPrinter == nullptr) {
    Refuse(REPORT_DEFAULT_NAME, __LINE__, ERROR_INVALID_DATA, u"oemDMParam->hPrinter is invalid");
    return ZORU_FAILURE;
  }
  // The whole block is written below; a smaller output would be overrun.
  if (pOemDMParam->cbBufSize < PRIVATEDM_SIZE) {
    Refuse(REPORT_DEFAULT_NAME, __LINE__, ERROR_INVALID_DATA, u"oemDMParam->cbBufSize Invalid");
    return ZORU_FAILURE;
  }
  auto* ptOut = static_cast<_TPrivateDm*>(pOemDMParam->pOEMDMOut);

  // A printer without a data file has no default block; one whose data file could not be read fails.
  const FailedReadWatch failedReads;
  const bool opened = OpenDataFileOfPrinter(pOemDMParam->hPrinter);
  if (opened ? !CopyDefaultBlockOfRegion(Database::GetInstance(), ptOut) : failedReads.Failed()) {
    return ZORU_FAILURE;
  }

  // The header holds even without a default row: readers find a block that carries no settings.
  ptOut->dwSize = PRIVATEDM_SIZE;
  ptOut->dwSignature = PRIVATEDM_SIGNATURE;
  ptOut->dwVersion = PRIVATEDM_VERSION;
  ZLogMessage(LogLevel::Verbose, REPORT_DEFAULT_NAME, __LINE__, u"Exiting");
  return ZORU_SUCCESS;
}
