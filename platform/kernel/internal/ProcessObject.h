// Internal to the platform stand-in: what a handle from OpenProcess stands for.
#pragma once

#include "HandleTable.h"

namespace standin::kernel {

class ProcessObject : public KernelObject {
 public:
  explicit ProcessObject(DWORD id) : id(id) {}
  DWORD id;
};

}  // namespace standin::kernel
