/*
 * Keeps the process-wide table that turns handle values into shared PrinterHandle records. Find
 * and Remove both go through Take, which holds m_mutex and sets the last error for an unknown
 * value. FindPrinter adds the refusal of server handles.
 */
#include "PrinterHandles.h"

#include "standin/Faults.h"
#include "windows.h"

namespace spooler {

PrinterHandles& PrinterHandles::Instance() {
  static PrinterHandles* instance = new PrinterHandles();  // lives until the process ends
  return *instance;
}

HANDLE PrinterHandles::Add(std::shared_ptr<PrinterHandle> handle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Counts upwards only, so a closed handle's value is not soon given out again; the first is
  // 0x5008.
  m_next += 8;
  m_open.emplace(m_next, std::move(handle));
  standin::CountOpened(standin::OpenKind::kPrinterHandle);
  return reinterpret_cast<HANDLE>(m_next);
}

std::shared_ptr<PrinterHandle> PrinterHandles::Take(HANDLE handle, bool remove) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto found = m_open.find(reinterpret_cast<uintptr_t>(handle));
  if (found == m_open.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Copied before the erase, so the record outlives its table entry for whoever still uses it.
  std::shared_ptr<PrinterHandle> taken = found->second;
  if (remove) {
    m_open.erase(found);
    standin::CountClosed(standin::OpenKind::kPrinterHandle);
  }
  return taken;
}

std::shared_ptr<PrinterHandle> PrinterHandles::Find(HANDLE handle) { return Take(handle, false); }

std::shared_ptr<PrinterHandle> PrinterHandles::FindPrinter(HANDLE handle) {
  std::shared_ptr<PrinterHandle> found = Find(handle);
  if (found && found->location.IsServer()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found;
}

std::shared_ptr<PrinterHandle> PrinterHandles::Remove(HANDLE handle) { return Take(handle, true); }

}  // namespace spooler
