/*
 * Turns scroll messages into feature values and shows the result on the thumb. Attaching sets the
 * range before placing the thumb; a scroll then works out a new value from m_value, clamps it and
 * hands it to SetValue.
 */
#include "presentation/widgets/CZoruScrollBar.h"

#include <algorithm>

#include "uiplugin/contract/CZoruWidgetInfo.h"

CZoruScrollBar::CZoruScrollBar(CZoruWidgetInfo& info)
    : CZoruWidget(info),
      m_minValue(info.m_pProperties != nullptr ? info.m_pProperties->m_MinValue : 0),
      m_maxValue(info.m_pProperties != nullptr ? info.m_pProperties->m_MaxValue : 0),
      m_increment(info.m_pProperties != nullptr ? info.m_pProperties->m_IncrementFactor : 0) {}

void CZoruScrollBar::AttachWindow(HWND dialog) {
  CZoruWidget::AttachWindow(dialog);
  HWND control = ControlWindow();
  if (control == nullptr) return;
  SetScrollRange(control, SB_CTL, m_minValue, m_maxValue, FALSE);
  UpdateValue();
}

void CZoruScrollBar::UpdateValue() {
  HWND control = ControlWindow();
  // A disabled bar keeps its thumb where it was. A state that is neither enabled nor disabled
  // shows the initial value instead of m_value.
  if (control == nullptr || m_state == ControlState::ShownDisabled) return;
  SetScrollPos(control, SB_CTL, m_state == ControlState::ShownEnabled ? m_value : GetInitialValue(), TRUE);
}

int CZoruScrollBar::OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) {
  if (controlId != m_controlId || control == nullptr || ControlWindow() == nullptr) return 0;
  int value = m_value;
  // The scroll codes arrive negated.
  switch (-code) {
    case SB_LINEUP:
      value -= 1;
      break;
    case SB_LINEDOWN:
      value += 1;
      break;
    case SB_PAGEUP:
      value -= m_increment;
      break;
    case SB_PAGEDOWN:
      value += m_increment;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      value = static_cast<int>(extra);
      break;
    case SB_TOP:
      value = m_minValue;
      break;
    case SB_BOTTOM:
      value = m_maxValue;
      break;
    default:
      // The end of a scroll.
      if (m_state == ControlState::ShownDisabled) UpdateState();
      return 1;
  }
  // With 0 to 10 and an increment of 3, a page up from 1 gives -2 and is held at 0. The inner max
  // keeps the bounds in the order std::clamp requires.
  value = std::clamp(value, m_minValue, std::max(m_minValue, m_maxValue));
  SetValue(value, WidgetChange::Push | WidgetChange::Notify, 0);
  return 1;
}
