// One widget (control) of a window, a UI_WIDGETS_INFO row, as the layout ticket manager hands it
// to the presentation library, which reads it through its virtual getters (in this order) and
// its two owned parts.
#pragma once

#include <windows.h>

#include <cstddef>

#include "uiplugin/contract/CZoruWidgetDefaults.h"
#include "uiplugin/contract/CZoruWidgetProperties.h"

class CZoruWidgetInfo {
 public:
  // Widget type for an alternative code outside 701-714.
  static constexpr LONG UnknownCtrlType = 41;

  // A record with its (zeroed) defaults and properties.
  CZoruWidgetInfo();
  // Deletes both parts.
  virtual ~CZoruWidgetInfo();
  CZoruWidgetInfo(const CZoruWidgetInfo&) = delete;
  CZoruWidgetInfo& operator=(const CZoruWidgetInfo&) = delete;

  virtual LONG GetControlID();
  virtual LONG GetGroupID();
  virtual LONG GetFeatureID();
  virtual LONG GetCtrlStringID();
  virtual LONG GetBitmapID();
  virtual LONG GetCtrlHelpID();
  virtual LONG GetCtrlType();
  // The widget type of an alternative code 701-714; UnknownCtrlType for any other.
  virtual LONG MapCtrlTypeCode(const LONG* code);
  virtual LONG GetIconID();
  virtual LONG GetLabelID();
  virtual LONG GetLevelID();
  virtual LONG GetEndControl();

  LONG m_ControlID = 0;
  LONG m_GroupID = 0;
  LONG m_FeatureID = 0;
  LONG m_CtrlStringID = 0;
  LONG m_BitmapID = 0;
  LONG m_CtrlHelpID = 0;
  LONG m_CtrlType = 0;
  LONG m_IconID = 0;
  LONG m_LabelID = 0;
  LONG m_LevelID = 0;
  LONG m_EndControl = 0;  // buttons: 2 makes the page tell its owner that the dialog ends
  CZoruWidgetDefaults* m_pDefaults = nullptr;
  CZoruWidgetProperties* m_pProperties = nullptr;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CZoruWidgetInfo, m_ControlID) == 8);
static_assert(offsetof(CZoruWidgetInfo, m_CtrlType) == 32);
static_assert(offsetof(CZoruWidgetInfo, m_EndControl) == 48);
static_assert(offsetof(CZoruWidgetInfo, m_pDefaults) == 56);
static_assert(offsetof(CZoruWidgetInfo, m_pProperties) == 64);
static_assert(sizeof(CZoruWidgetInfo) == 72);
#pragma GCC diagnostic pop
