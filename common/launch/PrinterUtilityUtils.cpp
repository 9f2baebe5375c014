/*
 * Builds the argument text for an installed printer utility and starts it. launchPrinterUtility
 * gives up silently at the first thing missing, from the argument to the utility's path, and only
 * then lets the product data's utility type choose the argument form.
 */
#include "common/launch/PrinterUtilityUtils.h"

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/launch/LaunchCommandLine.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"

namespace {

constexpr LPCWSTR kWhere = u"PrinterUtilityUtils::launchPrinterUtility";

}  // namespace

int PrinterUtilityUtils::UtilityType(CPrinterService& service) {
  WCHAR dataFile[MAX_PATH] = {};
  return CZoruProductDataTicketMgr::getPrinterUtilityType(service.DWGetZDFPath(dataFile) == ZORU_SUCCESS ? dataFile
                                                                                                         : nullptr);
}

bool PrinterUtilityUtils::BuildArguments(int utilityType, const std::u16string& printerName,
                                         const std::u16string& argument, std::u16string& arguments) {
  // Any type other than 0 takes the ?name= form, where printer and argument are joined first and
  // quoted as one argument.
  if (utilityType == LargeFormatUtility) {
    arguments = u"-printer " + LaunchCommandLine::AlwaysQuoted(printerName) + u" " +
                LaunchCommandLine::QuoteArgument(u"-" + argument);
  } else {
    arguments = LaunchCommandLine::QuoteArgument(u"?name=" + printerName + argument);
  }
  // Measured after quoting, so added quotes and backslashes count too; 259 characters is the
  // longest text accepted.
  if (arguments.size() >= MAX_PATH) {
    // Cut arguments would start the utility on another printer or action.
    ZLogMessage(LogLevel::Error, kWhere, __LINE__, u"StringCchPrintfW failed");
    arguments.clear();
    return false;
  }
  return true;
}

void PrinterUtilityUtils::launchPrinterUtility(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR argument) {
  if (argument == nullptr || argument[0] == u'\0') return;
  CPrinterService service(hPrinter);
  if (!service.Initialize()) return;
  int installed = 0;
  if (!service.IsPrinterUtilityInstalled(&installed) || !installed) return;
  WCHAR utilityPath[MAX_PATH] = {};
  if (!service.GetPrinterUtilityPath(utilityPath)) return;
  // The path may be registered with or without quotes; StartProgram needs it bare, since it adds
  // its own.
  const std::u16string program = LaunchCommandLine::ProgramOfCommand(utilityPath);
  std::u16string arguments;
  if (program.empty() ||
      !BuildArguments(UtilityType(service), printerName != nullptr ? printerName : u"", argument, arguments)) {
    return;
  }
  LaunchCommandLine::StartProgram(program, arguments);
}
