/*
 * Gives out handles for process and thread ids by wrapping each id in a kernel object kept in the
 * HandleTable.
 */
#include "ProcessObjects.h"

#include <atomic>
#include <memory>

#include "HandleTable.h"

namespace standin::shell {

namespace {

class LaunchedObject : public standin::kernel::KernelObject {
 public:
  explicit LaunchedObject(DWORD id) : id(id) {}
  DWORD id;
};

std::atomic<DWORD> g_nextId{0x7000};

}  // namespace

HANDLE ProcessObjects::NewProcess(DWORD pid) {
  return standin::kernel::HandleTable::Add(std::make_shared<LaunchedObject>(pid != 0 ? pid : NextId()));
}

HANDLE ProcessObjects::NewThread(DWORD tid) {
  return standin::kernel::HandleTable::Add(std::make_shared<LaunchedObject>(tid));
}

DWORD ProcessObjects::ProcessId(HANDLE process) {
  auto object = standin::kernel::HandleTable::Get<LaunchedObject>(process);
  return object ? object->id : 0;
}

// Returns the value before the addition, so ids run 0x7000, 0x7004 and so on; the atomic step
// keeps concurrent callers from sharing one.
DWORD ProcessObjects::NextId() { return g_nextId.fetch_add(4); }

}  // namespace standin::shell
