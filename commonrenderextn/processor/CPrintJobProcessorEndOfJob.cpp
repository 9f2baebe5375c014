// After the end of the document: the printer's web page of the job, and the printer utility told
// the job's identifier. Both are for printers on a USB printing port or a network port, and both
// report nothing to the platform.
#include <strsafe.h>

#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/launch/PrinterUtilityUtils.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/jobinfo/CQXCommon.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr int kJobWebPageKey = 17;
constexpr DWORD kBrowserForUsbPort = 2;
constexpr DWORD kBrowserForNetworkPort = 1;

}  // namespace

CPrintJobProcessor::PortKind CPrintJobProcessor::JobPort() {
  if (!m_pPrinterService) return PortKind::Other;
  if (m_pPrinterService->IdentifyPort() == port_usbprint) return PortKind::Usb;
  return m_pPrinterService->bIsNetworkPort() == 1 ? PortKind::Network : PortKind::Other;
}

void CPrintJobProcessor::VDisplayEWSPrintPreview() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::VDisplayEWSPrintPreview";
  if (!HasSettings(where, __LINE__)) return;
  const _TOemPdev& record = *Record();
  if (!record.m_bPreview || record.m_wszJobUuid[0] == 0) return;
  const PortKind port = JobPort();
  if (port == PortKind::Other) return;
  if (!m_pDevObj || !m_pDevObj->hPrinter) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"hPrinter is invalid");
    return;
  }
  WCHAR dataFile[MAX_PATH] = {};
  CZoruProductDataTicketMgr productData;
  if (m_pPrinterService->DWGetZDFPath(dataFile) != 0 || !dataFile[0] ||
      productData.DWSetTicket(dataFile, Database::GetInstance()) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"The printer's data file cannot be read");
    return;
  }
  std::string page;
  // A model without a job page has nothing to show.
  if (productData.GetProductDataValue(kJobWebPageKey, page) != ZORU_SUCCESS) return;
  // Each byte of the page's text is one character: bytes above 0x7F are not negative numbers.
  std::u16string link;
  for (const char byte : page) link.push_back(static_cast<unsigned char>(byte));
  link.append(record.m_wszJobUuid, wcsnlen(record.m_wszJobUuid, OEMPDEV_JOB_UUID_CHARS));
  WCHAR address[MAX_PATH] = {};
  // An address not made stays empty, which the check below takes as none.
  static_cast<void>(m_pPrinterService->GetCompleteURLFromWebLink(link.c_str(), address));
  if (address[0] == 0) return;
  LaunchJobWebPage(m_pDevObj->hPrinter, record.m_ePrintEnvironment, address,
                   port == PortKind::Usb ? kBrowserForUsbPort : kBrowserForNetworkPort);
}

void CPrintJobProcessor::VLaunchPrinterUtility() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::VLaunchPrinterUtility";
  if (!HasSettings(where, __LINE__)) return;
  const _TOemPdev& record = *Record();
  if (JobPort() == PortKind::Other || !PrinterUtilityTakesJobUuid()) return;
  // A job rendered inside the spooler has no user's desktop to show a program on.
  if (record.m_ePrintEnvironment == kPrintEnvironmentRenderedBySpooler) {
    ZLogMessage(LogLevel::Warning, where, __LINE__,
                u"The printer utility is not started for a job rendered by the spooler");
    return;
  }
  WCHAR argument[MAX_PATH] = {};
  if (FAILED(StringCchPrintfW(argument, MAX_PATH, u"jobUUID %s", record.m_wszJobUuid))) return;
  const HANDLE printer = m_pDevObj ? m_pDevObj->hPrinter : nullptr;
  const JOB_INFO_2W* job = m_pJobInfo.get();
  PrinterUtilityUtils::launchPrinterUtility(printer, job ? job->pPrinterName : nullptr, argument);
}

void CPrintJobProcessor::LaunchJobWebPage(HANDLE hPrinter, DWORD printEnvironment, LPCWSTR address, DWORD browserMode) {
  // The page comes after the job and changes nothing printed; a launch that fails logs itself.
  static_cast<void>(CQXCommon::LaunchBrowserByPrintEnvironment(hPrinter, printEnvironment, address, browserMode));
}

BOOL CPrintJobProcessor::PrinterUtilityTakesJobUuid() {
  return m_pPrinterService && m_pPrinterService->IsUuidAvailable();
}
