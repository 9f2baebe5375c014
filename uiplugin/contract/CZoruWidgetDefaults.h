// The initial state of a widget (UI_WIDGETS_INFO CtrlState), owned by its widget record.
#pragma once

#include <windows.h>

#include <cstddef>

class CZoruWidgetDefaults {
 public:
  CZoruWidgetDefaults() = default;
  virtual ~CZoruWidgetDefaults() = default;

  LONG m_CtrlState = 0;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CZoruWidgetDefaults, m_CtrlState) == 8);
static_assert(sizeof(CZoruWidgetDefaults) == 16);
#pragma GCC diagnostic pop
