/*
 * Fills a second widget record from the combo box's and builds from it the static control that
 * does the label's later work.
 */
#include "presentation/widgets/ComboBoxLabel.h"

#include "presentation/widgets/WidgetTypes.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

ComboBoxLabel::ComboBoxLabel(CZoruWidgetInfo& info) {
  CZoruWidgetInfo label;
  label.m_ControlID = info.GetLabelID();
  label.m_GroupID = 0;
  label.m_CtrlStringID = info.GetCtrlStringID();
  label.m_FeatureID = info.GetFeatureID();
  label.m_CtrlHelpID = info.GetCtrlHelpID();
  label.m_CtrlType = WidgetType::StaticControl;
  // Written only when the new record has defaults; a combo box without any gives state 0.
  if (label.m_pDefaults != nullptr) {
    label.m_pDefaults->m_CtrlState = info.m_pDefaults != nullptr ? info.m_pDefaults->m_CtrlState : 0;
  }
  m_label = std::make_unique<CZoruStaticControl>(label);
}
