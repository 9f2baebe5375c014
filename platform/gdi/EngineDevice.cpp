#include "EngineDevice.h"

#include <new>

#include "HandleRegistry.h"
#include "standin/GdiEngine.h"

namespace {

HandleRegistry<EngineDevice>& Devices() {
  static HandleRegistry<EngineDevice> devices;
  return devices;
}

}  // namespace

EngineDevice::EngineDevice(const DRVENABLEDATA& driver, DHPDEV dhpdev) : m_dhpdev(dhpdev) {
  for (ULONG i = 0; i < driver.c && driver.pdrvfn != nullptr; ++i) {
    if (driver.pdrvfn[i].iFunc <= INDEX_LAST) m_functions[driver.pdrvfn[i].iFunc] = driver.pdrvfn[i].pfn;
  }
}

EngineDevice* EngineDevice::FromHandle(HDEV hdev) { return Devices().Find(hdev); }

HDEV EngineDevice::Create(const DRVENABLEDATA& driver, DHPDEV dhpdev) {
  auto* device = new (std::nothrow) EngineDevice(driver, dhpdev);
  if (device == nullptr) return nullptr;
  Devices().Add(device, device);
  return reinterpret_cast<HDEV>(device);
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
