// Handles are never reused within a process, so a stale handle fails instead of reaching a new
// object.
#include "HandleTable.h"

#include <mutex>
#include <unordered_map>

#include "standin/Faults.h"
#include "winbase.h"

namespace standin::kernel {
namespace {

// The mutex guards both the map and next.
struct Table {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Handles count up in steps of 4: 0x1000, 0x1004 and so on. Starting above zero keeps them apart
  // from null.
  uintptr_t next = 0x1000;
};

Table& TheTable() {
  // Never destroyed, so static destructors that close handles at exit still find the table.
  static Table* table = new Table;
  return *table;
}

}  // namespace

HANDLE HandleTable::Add(std::shared_ptr<KernelObject> object) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  uintptr_t value = t.next;
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  standin::CountOpened(standin::OpenKind::kKernelHandle);
  return reinterpret_cast<HANDLE>(value);
}

// The caller shares ownership, so the object stays alive even if another thread removes the handle
// meanwhile.
std::shared_ptr<KernelObject> HandleTable::Find(HANDLE handle) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

std::shared_ptr<KernelObject> HandleTable::Remove(HANDLE handle) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) return nullptr;
  // Moved out and returned so that the table's reference is not dropped under the lock; an
  // object's destructor may then use the table itself.
  auto object = std::move(it->second);
  t.objects.erase(it);
  standin::CountClosed(standin::OpenKind::kKernelHandle);
  return object;
}

}  // namespace standin::kernel

using standin::kernel::HandleTable;

extern "C" BOOL WINAPI CloseHandle(HANDLE handle) {
  // The pseudo handles are not in the table, so closing them succeeds and does nothing.
  if (handle == standin::kernel::CurrentProcessPseudoHandle() ||
      handle == standin::kernel::CurrentThreadPseudoHandle()) {
    return TRUE;
  }
  auto object = HandleTable::Find(handle);
  if (!object || !object->ClosableByCloseHandle()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  HandleTable::Remove(handle);
  return TRUE;
}
