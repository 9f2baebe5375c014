// The value range of a widget (track bars, spin and edit boxes), owned by its widget record. The
// presentation library reads the three values by this layout.
#pragma once

#include <windows.h>

#include <cstddef>

class CZoruWidgetProperties {
 public:
  CZoruWidgetProperties() = default;
  virtual ~CZoruWidgetProperties() = default;

  LONG m_IncrementFactor = 0;
  LONG m_MinValue = 0;
  LONG m_MaxValue = 0;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CZoruWidgetProperties, m_IncrementFactor) == 8);
static_assert(offsetof(CZoruWidgetProperties, m_MinValue) == 12);
static_assert(offsetof(CZoruWidgetProperties, m_MaxValue) == 16);
static_assert(sizeof(CZoruWidgetProperties) == 24);
#pragma GCC diagnostic pop
