// A UI container (a set of property-sheet pages, a tree view or a pop-up) as the layout ticket
// manager hands it to the presentation library, which reads it by this layout.
#pragma once

#include <windows.h>

#include <cstddef>

class CZoruContainerInfo {
 public:
  CZoruContainerInfo() = default;
  explicit CZoruContainerInfo(LONG containerId) : m_ContainerID(containerId) {}
  virtual ~CZoruContainerInfo() = default;

  LONG m_ContainerID = 0;  // the container's number in the layout ticket manager's table
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CZoruContainerInfo, m_ContainerID) == 8);
static_assert(sizeof(CZoruContainerInfo) == 16);
#pragma GCC diagnostic pop
