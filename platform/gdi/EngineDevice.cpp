/*
 * Registers driver devices under their own address and answers lookups of driver functions by
 * index. Create copies the driver's function table, so later lookups no longer read it.
 */
#include "EngineDevice.h"

#include <memory>
#include <new>

#include "HandleRegistry.h"
#include "standin/GdiEngine.h"

namespace {

HandleRegistry<EngineDevice>& Devices() {
  static HandleRegistry<EngineDevice> devices;
  return devices;
}

}  // namespace

// Indexes above INDEX_LAST are dropped to stay inside the array, a repeated index keeps its last
// entry, and unlisted functions stay null.
EngineDevice::EngineDevice(const DRVENABLEDATA& driver, DHPDEV dhpdev) : m_dhpdev(dhpdev) {
  for (ULONG i = 0; i < driver.c && driver.pdrvfn != nullptr; ++i) {
    if (driver.pdrvfn[i].iFunc <= INDEX_LAST) m_functions[driver.pdrvfn[i].iFunc] = driver.pdrvfn[i].pfn;
  }
}

EngineDevice* EngineDevice::FromHandle(HDEV hdev) { return Devices().Find(hdev); }

HDEV EngineDevice::Create(const DRVENABLEDATA& driver, DHPDEV dhpdev) {
  std::unique_ptr<EngineDevice> device(new (std::nothrow) EngineDevice(driver, dhpdev));
  // The address has to be read before the move, which leaves device empty.
  const void* key = device.get();
  return reinterpret_cast<HDEV>(Devices().Adopt(std::move(device), {key}));
}

bool EngineDevice::Delete(HDEV hdev) { return Devices().Destroy(hdev); }

namespace standin {

HDEV CreateGdiDevice(const DRVENABLEDATA& driver, DHPDEV dhpdev) { return EngineDevice::Create(driver, dhpdev); }
BOOL DeleteGdiDevice(HDEV hdev) { return EngineDevice::Delete(hdev) ? TRUE : FALSE; }
PFN GdiDeviceFunction(HDEV hdev, ULONG iFunc) {
  const EngineDevice* device = EngineDevice::FromHandle(hdev);
  return device != nullptr ? device->Function(iFunc) : nullptr;
}

}  // namespace standin
