/*
 * Translates between feature values and thumb positions, which start at 0 whatever MinValue is.
 * Attaching sends the range to the control and places the thumb; a notification works out a value,
 * holds it within the limits and passes it to SetValue. RangeEnd, PositionOf and ValueOf must
 * agree on one scale, so a change to one of them needs the same change in the others.
 */
#include "presentation/widgets/CZoruTrackBar.h"

#include <algorithm>

#include "commctrl.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

namespace {

constexpr int kWideRange = 100;

}  // namespace

CZoruTrackBar::CZoruTrackBar(CZoruWidgetInfo& info)
    : CZoruWidget(info),
      m_minValue(info.m_pProperties != nullptr ? info.m_pProperties->m_MinValue : 0),
      m_maxValue(info.m_pProperties != nullptr ? info.m_pProperties->m_MaxValue : 0),
      m_increment(info.m_pProperties != nullptr ? info.m_pProperties->m_IncrementFactor : 0) {}

// Only a positive MinValue counts positions in steps: 10 to 50 by 5 ends at 40 / 5 = 8, while 0 to
// 100 by 10 ends at 100 and -100 to 50 ends at 150.
int CZoruTrackBar::RangeEnd() const {
  if (m_minValue > 0) return (m_maxValue - m_minValue) / Step();
  if (m_minValue == 0) return m_maxValue;
  return -m_minValue + m_maxValue;
}

int CZoruTrackBar::PositionOf(int value) const {
  // The division drops a remainder: with 10 to 50 by 5, both 25 and 27 stand at position 3.
  if (m_minValue > 0) return (value - m_minValue) / Step();
  if (m_minValue == 0) return value;
  // Counted from MinValue, so that a range not centred on 0 (-100 .. 50) is reached whole.
  return value - m_minValue;
}

int CZoruTrackBar::ValueOf(int position) const {
  if (m_minValue < 0) return position + m_minValue;
  // Each position above the first is one step above MinValue.
  return m_minValue > 0 ? m_minValue + position * Step() : position;
}

void CZoruTrackBar::AttachWindow(HWND dialog) {
  CZoruWidget::AttachWindow(dialog);
  HWND control = ControlWindow();
  if (control == nullptr) return;
  // The low word is the first position and the high word the last, so the range end has to fit in
  // 16 bits.
  SendMessageW(control, TBM_SETRANGE, TRUE, MAKELONG(0, static_cast<WORD>(RangeEnd())));
  SendMessageW(control, TBM_SETPAGESIZE, 0, m_increment);
  SendMessageW(control, TBM_SETTICFREQ, 1, 0);
  UpdateValue();
}

void CZoruTrackBar::UpdateValue() {
  HWND control = ControlWindow();
  if (control == nullptr) return;
  SendMessageW(control, TBM_SETPOS, TRUE, PositionOf(m_value));
  // Wide ranges replace the tick at every position set on attaching: -100 to 50 spans 150 and gets
  // one per m_increment, while 10 to 50 keeps its own.
  if (m_maxValue - m_minValue >= kWideRange) SendMessageW(control, TBM_SETTICFREQ, static_cast<WPARAM>(m_increment), 0);
}

int CZoruTrackBar::OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) {
  if (controlId != m_controlId || control == nullptr || ControlWindow() == nullptr) return 0;
  // Runs before m_maxValue is read, so that TB_BOTTOM and the clamp below use the replaced
  // maximum.
  ApplyDynamicMax();
  int value = m_value;
  switch (-code) {
    case TB_LINEUP:
    case TB_PAGEUP:
      value -= Step();
      break;
    case TB_LINEDOWN:
    case TB_PAGEDOWN:
      value += Step();
      break;
    case TB_TOP:
      value = m_minValue;
      break;
    case TB_BOTTOM:
      value = m_maxValue;
      break;
    case TB_THUMBPOSITION:
    case TB_THUMBTRACK:
      value = ValueOf(static_cast<int>(extra));
      break;
    default:
      return 1;
  }
  // An upper limit below 1 counts as none, and the lower limit is then ignored too.
  if (GetUpperLimit() < 1) {
    value = std::clamp(value, m_minValue, std::max(m_minValue, m_maxValue));
  } else {
    value = std::clamp(value, GetLowerLimit(), std::max(GetLowerLimit(), GetUpperLimit()));
    // The thumb goes back within the limits, at the position of the value it stands for.
    SendMessageW(control, TBM_SETPOS, TRUE, PositionOf(value));
  }
  SetValue(value, WidgetChange::Push | WidgetChange::Notify, 0);
  return 1;
}
