// The engine's PDEV of a driver: the driver's entry points by function index and its own PDEV.
// Its address is the HDEV.
#pragma once

#include <array>

#include "winddi.h"

class EngineDevice {
 public:
  EngineDevice(const DRVENABLEDATA& driver, DHPDEV dhpdev);

  static EngineDevice* FromHandle(HDEV hdev);
  static HDEV Create(const DRVENABLEDATA& driver, DHPDEV dhpdev);
  static bool Delete(HDEV hdev);

  DHPDEV Dhpdev() const { return m_dhpdev; }
  PFN Function(ULONG iFunc) const { return iFunc <= INDEX_LAST ? m_functions[iFunc] : nullptr; }
  template <typename F>
  F Hook(ULONG iFunc) const {
    return reinterpret_cast<F>(Function(iFunc));
  }

 private:
  DHPDEV m_dhpdev;
  std::array<PFN, INDEX_LAST + 1> m_functions{};
};
