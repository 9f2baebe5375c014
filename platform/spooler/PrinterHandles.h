// The process's open printer and server handles: what each names, the rights it was granted and
// the job it is spooling.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "ActiveJob.h"
#include "SpoolerPaths.h"
#include "winspool.h"

namespace spooler {

struct PrinterHandle {
  PrinterLocation location;
  ACCESS_MASK granted = 0;
  std::mutex mutex;  // guards job
  std::optional<ActiveJob> job;

  bool Holds(ACCESS_MASK rights) const { return (granted & rights) == rights; }
};

class PrinterHandles {
 public:
  static PrinterHandles& Instance();

  HANDLE Add(std::shared_ptr<PrinterHandle> handle);
  // Null with ERROR_INVALID_HANDLE as the thread's last error for a handle that is not open.
  std::shared_ptr<PrinterHandle> Find(HANDLE handle);
  // Like Find, but a server handle is refused as well.
  std::shared_ptr<PrinterHandle> FindPrinter(HANDLE handle);
  std::shared_ptr<PrinterHandle> Remove(HANDLE handle);

 private:
  PrinterHandles() = default;
  std::shared_ptr<PrinterHandle> Take(HANDLE handle, bool remove);
  std::mutex m_mutex;
  std::unordered_map<uintptr_t, std::shared_ptr<PrinterHandle>> m_open;
  uintptr_t m_next = 0x5000;
};

}  // namespace spooler
