// One window (page or dialog) of a UI container, a UI_WINDOWS_INFO row, as the layout ticket
// manager hands it to the presentation library, which reads it by this layout.
#pragma once

#include <windows.h>

#include <cstddef>

class CZoruWindowInfo {
 public:
  CZoruWindowInfo() = default;
  virtual ~CZoruWindowInfo() = default;

  LONG m_ContainerID = 0;
  LONG m_WindowID = 0;
  LONG m_WindowStringID = 0;      // the page or dialog title
  LPWSTR m_WindowName = nullptr;  // owned by the builder, valid during the callback; null for none
  LONG m_WindowHelp = 0;
  LONG m_Reserved = 0;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CZoruWindowInfo, m_ContainerID) == 8);
static_assert(offsetof(CZoruWindowInfo, m_WindowID) == 12);
static_assert(offsetof(CZoruWindowInfo, m_WindowStringID) == 16);
static_assert(offsetof(CZoruWindowInfo, m_WindowName) == 24);
static_assert(offsetof(CZoruWindowInfo, m_WindowHelp) == 32);
static_assert(offsetof(CZoruWindowInfo, m_Reserved) == 36);
static_assert(sizeof(CZoruWindowInfo) == 40);
#pragma GCC diagnostic pop
