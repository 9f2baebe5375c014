/*
 * Opens a second handle to a printer by the name read through the first, and closes a held handle
 * only when it is owned.
 */
#include "common/printer/CPrinterHandle.h"

#include <winspool.h>

#include <memory>
#include <new>

#include "common/diagnostics/VOZException.h"

HANDLE CPrinterHandle::OpenWithFullAccess(HANDLE hPrinter) {
  if (!hPrinter) return nullptr;
  DWORD needed = 0;
  // With no buffer this call can only report the size; 0 means the printer could not be asked at
  // all.
  GetPrinterW(hPrinter, 1, nullptr, 0, &needed);
  if (needed == 0) return nullptr;
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[needed]());
  if (!block) ThrowVOZException(u"CPrinterHandle::OpenWithFullAccess", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  if (!GetPrinterW(hPrinter, 1, block.get(), needed, &needed)) return nullptr;
  const auto* info = reinterpret_cast<const PRINTER_INFO_1W*>(block.get());
  if (!info->pName || !info->pName[0]) return nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE own = nullptr;
  return OpenPrinterW(info->pName, &own, &defaults) ? own : nullptr;
}

void CPrinterHandle::Close() {
  if (m_hPrinter && m_bOwns) ClosePrinter(m_hPrinter);
  // Forgotten even when borrowed, so the destructor after an explicit Close does nothing.
  m_hPrinter = nullptr;
}
