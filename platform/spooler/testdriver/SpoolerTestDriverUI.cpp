// Test interface library: appends one line per driver event to the file named by
// OCEL_TEST_DRIVER_EVENTS, with what the driver sees then:
//   "event <event> <printer> <1 when the printer opens> <its printer data "Mark", or ->"
//   "upgrade <level> <printer> <the old folder's QXDATA.GPD, or -> <the driver's data file now>"
// OCEL_TEST_DRIVER_REFUSE names a call it fails: "event <n>" or "upgrade <level>".
#include <windows.h>
#include <winddiui.h>
#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "standin/Paths.h"

namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

void Record(const std::string& line) {
  const char* log = std::getenv("OCEL_TEST_DRIVER_EVENTS");
  if (log == nullptr) return;
  std::ofstream(log, std::ios::app) << line << "\n";
}

bool Refused(const std::string& call) {
  const char* refused = std::getenv("OCEL_TEST_DRIVER_REFUSE");
  return refused != nullptr && call == refused;
}

std::string FileText(const std::u16string& path) {
  std::ifstream file(standin::HostPath(path), std::ios::binary);
  if (!file) return "-";
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The printer data "Mark" of the printer, or "-".
std::string Mark(HANDLE printer) {
  WCHAR text[64] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(printer, const_cast<LPWSTR>(u"Mark"), &type, reinterpret_cast<BYTE*>(text), sizeof(text) - 2,
                      &needed) != ERROR_SUCCESS) {
    return "-";
  }
  return Narrow(text);
}

// The data file of the printer's driver as the spooler reports it now.
std::string DataFileNow(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> block(needed);
  if (needed == 0 || !GetPrinterDriverW(printer, nullptr, 2, block.data(), needed, &needed)) return "-";
  return FileText(reinterpret_cast<const DRIVER_INFO_2W*>(block.data())->pDataFile);
}

}  // namespace

extern "C" {

DECLSPEC_EXPORT BOOL WINAPI DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD, LPARAM) {
  HANDLE printer = nullptr;
  const bool opens = OpenPrinterW(pPrinterName, &printer, nullptr) != FALSE;
  Record("event " + std::to_string(DriverEvent) + " " + Narrow(pPrinterName) + " " + (opens ? "1 " : "0 ") +
         (opens ? Mark(printer) : "-"));
  if (opens) ClosePrinter(printer);
  return Refused("event " + std::to_string(DriverEvent)) ? FALSE : TRUE;
}

DECLSPEC_EXPORT BOOL WINAPI DrvUpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo) {
  const auto* info = reinterpret_cast<const DRIVER_UPGRADE_INFO_1W*>(pDriverUpgradeInfo);
  HANDLE printer = nullptr;
  const bool opens = OpenPrinterW(info->pPrinterName, &printer, nullptr) != FALSE;
  Record("upgrade " + std::to_string(Level) + " " + Narrow(info->pPrinterName) + " " +
         FileText(std::u16string(info->pOldDriverDirectory) + u"\\QXDATA.GPD") + " " +
         (opens ? DataFileNow(printer) : "-"));
  if (opens) ClosePrinter(printer);
  if (Refused("upgrade " + std::to_string(Level))) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
