/*
 * Asks a printer for its media status and model name through a library loaded at run time from the
 * printer driver directory. initQuery comes first: it identifies the port, loads the library,
 * picks the protocol from the product data and creates a context with a timeout. The two queries
 * then use that context through the function pointers bound at load. The caller ends with
 * DeleteContext and then UnloadLibrary, in that order, because unloading clears the pointers that
 * the other calls need.
 */
#include "common/hostio/CHstIOQuery.h"

#include <strsafe.h>
#include <winspool.h>

#include <cstdlib>
#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/hostio/HostIoLog.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"

namespace {

constexpr WCHAR kLibraryFile[] = u"ocellink.dll";
// The product data value under this key chooses the protocol: 1 selects kVorkProtocol, and
// anything else kSnmpProtocol.
constexpr int kDataProtocolKey = 2;
constexpr char kVorkProtocol[] = "VORKCapPrinter";
constexpr char kSnmpProtocol[] = "SNMPCapPrinter";

// Null, empty or unconvertible text gives an empty string. The length -1 makes the reported size
// include the terminator, so the result is cut at the first null character.
std::u16string Widened(const char* text, UINT codePage) {
  if (text == nullptr || text[0] == '\0') return {};
  const int size = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  std::u16string wide(size > 0 ? size : 0, u'\0');
  if (size > 0) MultiByteToWideChar(codePage, 0, text, -1, wide.data(), size);
  return wide.substr(0, wide.find(u'\0'));
}

// The size includes the terminator here too, so it is cut off before returning.
std::string Utf8(LPCWSTR text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(size > 0 ? size : 0, '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  return narrow.substr(0, narrow.find('\0'));
}

}  // namespace

CHstIOQuery::CHstIOQuery(CPrinterService* printerService) : m_pPrinterService(printerService) {
  DWORD needed = 0;
  // A folder that does not fit is no folder: the library would be looked for somewhere else.
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(m_wcsLibraryFolder),
                                  sizeof(m_wcsLibraryFolder), &needed) ||
      FAILED(QXStr::QXWcsCat(m_wcsLibraryFolder, MAX_PATH, u"\\3\\"))) {
    m_wcsLibraryFolder[0] = u'\0';
  }
}

// Gives null for an export the library does not have; LoadTellmar checks for that after binding.
template <typename TFunction>
TFunction CHstIOQuery::Bind(const char* name) {
  return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(m_hLibrary.get(), name)));
}

// Succeeds only when all eight exports are found. On a missing export the library stays loaded and
// the pointers found so far stay set until UnloadLibrary or another load.
BOOL CHstIOQuery::LoadTellmar() {
  WCHAR path[MAX_PATH] = {};
  // A path that does not fit is refused, since a cut one would name a different file.
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s%s", m_wcsLibraryFolder, kLibraryFile))) return FALSE;
  m_hLibrary.reset(LoadLibraryW(path));
  if (!m_hLibrary) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOQuery::LoadTellmar", __LINE__, u"Fail to load HostIO library (error=%d)",
                GetLastError());
    return FALSE;
  }
  m_pfnCreateContext = Bind<PFN_QXDTSTAT_CreateContext>("QXDTSTAT_CreateContext");
  m_pfnDeleteContext = Bind<PFN_QXDTSTAT_DeleteContext>("QXDTSTAT_DeleteContext");
  m_pfnSetContextTimeout = Bind<PFN_QXDTSTAT_SetContextTimeout>("QXDTSTAT_SetContextTimeout");
  m_pfnGetPrinterMediaStatus = Bind<PFN_QXDTSTAT_GetPrinterMediaStatus>("QXDTSTAT_GetPrinterMediaStatus");
  m_pfnReleaseMemory = Bind<PFN_QXDTSTAT_ReleaseMemory>("QXDTSTAT_ReleaseMemory");
  m_pfnGetPrinterInfo = Bind<PFN_QXDTSTAT_GetPrinterInfo>("QXDTSTAT_GetPrinterInfo");
  // These two are needed only while loading, so they stay local. They are called before the final
  // check and therefore need null tests of their own.
  auto logEnable = Bind<PFN_QXDTSTAT_LogEnable>("QXDTSTAT_LogEnable");
  auto logRegisterCallback = Bind<PFN_QXDTSTAT_LogRegisterCallback>("QXDTSTAT_LogRegisterCallback");
  if (logEnable) logEnable(0);
  if (logRegisterCallback) logRegisterCallback(&CHstIOQuery::CHstIOQueryLoggerCallback);
  return m_pfnCreateContext && m_pfnDeleteContext && m_pfnSetContextTimeout && m_pfnGetPrinterMediaStatus &&
         m_pfnReleaseMemory && m_pfnGetPrinterInfo && logEnable && logRegisterCallback;
}

// Returns 0 for every failure as well as for a value that is not a number. initQuery compares the
// result with 1 only, so a missing or unreadable setting falls back to SNMP instead of stopping
// the query.
DWORD CHstIOQuery::GetDataProtocolFromZDF() {
  WCHAR dataFile[MAX_PATH] = {};
  if (m_pPrinterService == nullptr || m_pPrinterService->DWGetZDFPath(dataFile) != ZORU_SUCCESS) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOQuery::GetDataProtocolFromZDF", __LINE__, u"Unable to get ZDF path");
    return 0;
  }
  Database* database = Database::GetInstance();
  if (database == nullptr) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOQuery::GetDataProtocolFromZDF", __LINE__, u"GetInstance failed");
    return 0;
  }
  CZoruProductDataTicketMgr productData;
  std::string value;
  if (productData.DWSetTicket(dataFile, database) != ZORU_SUCCESS) return 0;
  if (productData.GetProductDataValue(kDataProtocolKey, value) != ZORU_SUCCESS || value.empty()) return 0;
  return static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
}

// On success the caller owns *context and must give it to DeleteContext. After the argument check,
// each failure leaves *context null. A failure past LoadTellmar leaves the library loaded, so
// UnloadLibrary is still needed.
BOOL CHstIOQuery::initQuery(void** context) {
  if (context == nullptr || m_pPrinterService == nullptr) return FALSE;
  *context = nullptr;
  // Stored before the test, so the member holds the port kind even when the query is refused.
  m_ePortType = m_pPrinterService->IdentifyPort();
  // Ports of no known kind cannot carry the query.
  if (m_ePortType == port_other) return FALSE;
  ZLogMessage(HostIoLog::Timing, u"CHstIOQuery::initQuery", __LINE__, u"Entering");
  if (!LoadTellmar()) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOQuery::initQuery", __LINE__, u"Unable to load HOST_IO library");
    return FALSE;
  }
  WCHAR printerName[MAX_PATH] = {};
  if (!m_pPrinterService->GetPrinterName(printerName, MAX_PATH)) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOQuery::initQuery", __LINE__, u"Unable to get printer name");
    return FALSE;
  }
  // A name starting with two backslashes, such as \\server\queue, is a queue on another machine.
  // The buffer starts zeroed, so reading the second character is valid even for a one-character
  // name.
  const bool remote = printerName[0] == u'\\' && printerName[1] == u'\\';
  const DWORD connection = remote ? QXDTSTAT_CONNECTION_REMOTE : QXDTSTAT_CONNECTION_LOCAL;
  const char* protocol = GetDataProtocolFromZDF() == 1 ? kVorkProtocol : kSnmpProtocol;
  ZLogMessage(HostIoLog::Trace, u"CHstIOQuery::initQuery", __LINE__,
              u"Creating HostIO context for %s printer. Data protocol = %s. Queue Name WCHAR = %s.",
              remote ? u"remote" : u"local", Widened(protocol, CP_ACP).c_str(), printerName);
  // The temporary UTF-8 name lives until this whole condition is evaluated, so its pointer is
  // valid during the call but not after it.
  if (m_pfnCreateContext(protocol, Utf8(printerName).c_str(), connection, context) != QXDTSTAT_OK) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOQuery::initQuery", __LINE__, u"Unable to create HOSTIO context");
    *context = nullptr;
    return FALSE;
  }
  if (m_pfnSetContextTimeout(*context, QueryTimeout) != QXDTSTAT_OK) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOQuery::initQuery", __LINE__, u"Unable to set context timeout");
    // The context already exists at this point and would leak if only the pointer were cleared.
    DeleteContext(*context);
    *context = nullptr;
    return FALSE;
  }
  ZLogMessage(HostIoLog::Timing, u"CHstIOQuery::initQuery", __LINE__, u"Exiting");
  return TRUE;
}

// Needs a successful initQuery before it; without a bound function it returns FALSE. The chain is
// not released here, so the caller passes it to ReleaseMemory while the library is still loaded.
BOOL CHstIOQuery::getMediaInfo(void* context, QXDTSTAT_MEDIA_STATUS** chain, DWORD* count) {
  if (m_pfnGetPrinterMediaStatus == nullptr || chain == nullptr || count == nullptr) return FALSE;
  ZLogMessage(HostIoLog::Timing, u"CHstIOQuery::getMediaInfo", __LINE__, u"Before GetPrinterMediaStatus Timeout = %d",
              QueryTimeout);
  const bool success = m_pfnGetPrinterMediaStatus(context, chain, count, 0, 0) == QXDTSTAT_OK;
  ZLogMessage(HostIoLog::Timing, u"CHstIOQuery::getMediaInfo", __LINE__, u"After GetPrinterMediaStatus Result = %s",
              success ? u"Success" : u"Fail");
  if (!success) {
    ZLogMessage(HostIoLog::Warning, u"CHstIOQuery::getMediaInfo", __LINE__, u"Unable to get printer media status");
    return FALSE;
  }
  return TRUE;
}

// modelName must have room for ModelNameBytes characters. FALSE also covers a query that succeeded
// but brought no name, and modelName is then left as it was.
BOOL CHstIOQuery::getPrinterInfo(void* context, DWORD /*infoKind*/, char* modelName) {
  if (m_pfnGetPrinterInfo == nullptr || modelName == nullptr) return FALSE;
  ZLogMessage(HostIoLog::Timing, u"CHstIOQuery::getPrinterInfo", __LINE__, u"Before GetPrinterInfo Timeout = %d",
              QueryTimeout);
  QXDTSTAT_PRINTER_INFO* info = nullptr;
  DWORD count = 0;
  const bool success = m_pfnGetPrinterInfo(context, &info, &count, 0, 0) == QXDTSTAT_OK;
  ZLogMessage(HostIoLog::Timing, u"CHstIOQuery::getPrinterInfo", __LINE__, u"After GetPrinterInfo Result = %s",
              success ? u"Success" : u"Fail");
  if (!success) {
    ZLogMessage(HostIoLog::Warning, u"CHstIOQuery::getPrinterInfo", __LINE__, u"Unable to get printer info");
    return FALSE;
  }
  BOOL copied = FALSE;
  if (info != nullptr && info->pszModelName != nullptr && info->pszModelName[0] != '\0') {
    // A longer name is cut to the field (the copy stays terminated).
    const HRESULT result = StringCchCopyA(modelName, ModelNameBytes, info->pszModelName);
    // Truncation is reported as a failure code although the cut name is usable, so it is accepted
    // explicitly.
    copied = SUCCEEDED(result) || result == STRSAFE_E_INSUFFICIENT_BUFFER;
  }
  // Released even when it held no usable name, and only after the copy, which reads from the
  // record.
  if (info != nullptr) ReleaseMemory(context, info);
  return copied;
}

// Receives the library's own messages and needs no object, as the library gets a plain function
// pointer. Unlisted levels are logged as General. The Bidi bit is combined with the level: an
// error gives 0x1000 | 2 = 0x1002.
void CHstIOQuery::CHstIOQueryLoggerCallback(DWORD level, const char* message) {
  LONG logLevel = LogLevel::General;
  LPCWSTR levelName = u"General";
  switch (level) {
    case QXDTSTAT_LOG_TRACE:
      logLevel = LogLevel::Verbose;
      levelName = u"Verbose";
      break;
    case QXDTSTAT_LOG_WARNING:
      logLevel = LogLevel::Warning;
      levelName = u"Warning";
      break;
    case QXDTSTAT_LOG_ERROR:
      logLevel = LogLevel::Error;
      levelName = u"Error";
      break;
    case QXDTSTAT_LOG_FATAL:
      logLevel = LogLevel::Exception;
      levelName = u"Exception";
      break;
    default:
      break;
  }
  ZLogMessage(LogCategory::Bidi | logLevel, u"CHstIOQueryLoggerCallback", __LINE__,
              u"(QXIHstIO callback) Loglevel: %s; Message: %s", levelName, Widened(message, CP_UTF8).c_str());
}

// Does nothing for a null context or once the library is unloaded, so failure paths can call it
// without checks.
void CHstIOQuery::DeleteContext(void* context) {
  if (m_pfnDeleteContext != nullptr && context != nullptr) m_pfnDeleteContext(context);
}

// The context must still exist, since the library receives it along with the record.
void CHstIOQuery::ReleaseMemory(void* context, void* record) {
  if (m_pfnReleaseMemory != nullptr && record != nullptr) m_pfnReleaseMemory(context, record);
}

// Clearing the pointers makes later queries return FALSE instead of jumping into unloaded code. It
// also turns DeleteContext and ReleaseMemory into no-ops, so contexts and records must be given
// back first. A second call returns at once.
void CHstIOQuery::UnloadLibrary() {
  if (!m_hLibrary) return;
  m_hLibrary.reset();
  m_pfnCreateContext = nullptr;
  m_pfnDeleteContext = nullptr;
  m_pfnSetContextTimeout = nullptr;
  m_pfnGetPrinterMediaStatus = nullptr;
  m_pfnReleaseMemory = nullptr;
  m_pfnGetPrinterInfo = nullptr;
}
