#include "filterui/DefaultPaper.h"

#include <winspool.h>

#include <memory>
#include <optional>
#include <vector>

#include "common/diagnostics/VOZException.h"
#include "filterui/FilterDevmode.h"

namespace {

constexpr WCHAR kDefaultPaperMethod[] = u"GetDefaultPaperIndexFromPrintQueue";
constexpr SHORT kLetter = 1;

struct LocalBlock {
  void operator()(void* block) const { LocalFree(block); }
};

// The driver's default devmode's paper, through the spooler (which asks the driver again).
std::optional<SHORT> DriverDefaultPaper(HANDLE hPrinter, LPCWSTR pszPrinterName) {
  const LONG size = DocumentPropertiesW(nullptr, hPrinter, pszPrinterName, nullptr, nullptr, 0);
  // A size too small for the paper fields gives no answer (an allocation of a negative size would
  // fail and end the whole call).
  if (size < static_cast<LONG>(FILTER_PAPER_FIELDS_END)) return std::nullopt;
  std::unique_ptr<void, LocalBlock> block(LocalAlloc(LPTR, static_cast<SIZE_T>(size)));
  if (block == nullptr) ThrowVOZException(kDefaultPaperMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  auto* devmode = static_cast<DEVMODEW*>(block.get());
  DocumentPropertiesW(nullptr, hPrinter, pszPrinterName, devmode, nullptr, DM_OUT_BUFFER);
  return devmode->dmPaperSize;
}

// The paper of the user's own default devmode; nothing when the spooler has none or cannot say.
std::optional<SHORT> UserDefaultPaper(HANDLE hPrinter, LPCWSTR pszPrinterName) {
  DWORD needed = 0;
  const BOOL sized = GetPrinterW(hPrinter, 9, nullptr, 0, &needed);
  if ((!sized && GetLastError() != ERROR_INSUFFICIENT_BUFFER) || needed == 0) return std::nullopt;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(hPrinter, 9, buffer.data(), needed, &needed)) return std::nullopt;
  const auto* info = reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data());
  if (info->pDevMode != nullptr) return info->pDevMode->dmPaperSize;
  if (pszPrinterName == nullptr) return std::nullopt;
  return DriverDefaultPaper(hPrinter, pszPrinterName);
}

}  // namespace

SHORT GetDefaultPaperIndexFromPrintQueue(HANDLE hPrinter, LPCWSTR pszPrinterName) {
  if (hPrinter == nullptr) return kLetter;
  const std::optional<SHORT> paper = UserDefaultPaper(hPrinter, pszPrinterName);
  if (paper.has_value() && *paper >= 0) return *paper;
  DWORD type = 0;
  DWORD value = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(hPrinter, u"DefaultPaper", &type, reinterpret_cast<BYTE*>(&value), sizeof(value), &needed) ==
      ERROR_SUCCESS) {
    return static_cast<SHORT>(value & 0xFFFF);
  }
  return kLetter;
}
