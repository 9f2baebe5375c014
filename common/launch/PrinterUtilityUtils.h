// Starts the maker's printer utility for a printer with an action argument, without waiting.
#pragma once

#include <windows.h>

#include <string>

class CPrinterService;

class PrinterUtilityUtils {
 public:
  // Utility kinds (product-data key 30).
  static constexpr int LargeFormatUtility = 0;
  static constexpr int GeneralUtility = 1;

  // Nothing happens for an empty argument or when no utility is installed.
  static void launchPrinterUtility(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR argument);
  // The utility's arguments: type 0 -printer "<printer>" -<argument>, type 1 ?name=<printer><argument>,
  // each argument quoted for the command line as needed. False when they do not fit 260 characters.
  static bool BuildArguments(int utilityType, const std::u16string& printerName, const std::u16string& argument,
                             std::u16string& arguments);

 private:
  // The product-data utility type of the printer's own data file; 0 when it has none.
  static int UtilityType(CPrinterService& service);
};
