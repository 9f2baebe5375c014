/*
 * Builds and tears down a widget record with its two heap-allocated parts, hands out its fields
 * through plain getters, and translates alternative type codes through a table.
 */
#include "uiplugin/contract/CZoruWidgetInfo.h"

#include <iterator>
#include <memory>

CZoruWidgetInfo::CZoruWidgetInfo() {
  // Held by a smart pointer until the second allocation succeeds: if that one throws, the
  // destructor never runs and the defaults would leak.
  auto defaults = std::make_unique<CZoruWidgetDefaults>();
  m_pProperties = new CZoruWidgetProperties();
  m_pDefaults = defaults.release();
}

CZoruWidgetInfo::~CZoruWidgetInfo() {
  delete m_pDefaults;
  delete m_pProperties;
  m_pDefaults = nullptr;
  m_pProperties = nullptr;
}

LONG CZoruWidgetInfo::GetControlID() { return m_ControlID; }
LONG CZoruWidgetInfo::GetGroupID() { return m_GroupID; }
LONG CZoruWidgetInfo::GetFeatureID() { return m_FeatureID; }
LONG CZoruWidgetInfo::GetCtrlStringID() { return m_CtrlStringID; }
LONG CZoruWidgetInfo::GetBitmapID() { return m_BitmapID; }
LONG CZoruWidgetInfo::GetCtrlHelpID() { return m_CtrlHelpID; }
LONG CZoruWidgetInfo::GetCtrlType() { return m_CtrlType; }
LONG CZoruWidgetInfo::GetIconID() { return m_IconID; }
LONG CZoruWidgetInfo::GetLabelID() { return m_LabelID; }
LONG CZoruWidgetInfo::GetLevelID() { return m_LevelID; }
LONG CZoruWidgetInfo::GetEndControl() { return m_EndControl; }

LONG CZoruWidgetInfo::MapCtrlTypeCode(const LONG* code) {
  static constexpr LONG kFirstCode = 701;
  static constexpr LONG kTypes[] = {19, 7, 13, 2, 6, 5, 12, 21, 15, 29, 11, 30, 31, 22};
  // The null test must come before the dereference; the upper bound follows the table's length, so
  // 14 entries accept 701 to 714.
  if (code == nullptr || *code < kFirstCode || *code >= kFirstCode + static_cast<LONG>(std::size(kTypes))) {
    return UnknownCtrlType;
  }
  // Code 703 gives index 2, hence type 13.
  return kTypes[*code - kFirstCode];
}
