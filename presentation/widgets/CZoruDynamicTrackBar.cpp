/*
 * Maps a track bar's values to whole steps counted from the minimum, then sends range, position
 * and ticks to the control.
 */
#include "presentation/widgets/CZoruDynamicTrackBar.h"

#include "commctrl.h"

void CZoruDynamicTrackBar::ApplyDynamicMax() {
  if (GetDynamicMax() != 0) m_maxValue = GetDynamicMax();
}

// Integer division drops a partial last step: 0 to 10 in steps of 3 ends at position 3, value 9.
int CZoruDynamicTrackBar::RangeEnd() const { return (m_maxValue - m_minValue) / Step(); }

// Steps from MinValue whatever its sign, so that the positions stay within the range.
int CZoruDynamicTrackBar::PositionOf(int value) const { return (value - m_minValue) / Step(); }

int CZoruDynamicTrackBar::ValueOf(int position) const { return m_minValue + position * Step(); }

void CZoruDynamicTrackBar::UpdateValue() {
  // Must come first, as RangeEnd reads m_maxValue.
  ApplyDynamicMax();
  HWND control = ControlWindow();
  if (control == nullptr) return;
  SendMessageW(control, TBM_SETRANGE, TRUE, MAKELONG(0, static_cast<WORD>(RangeEnd())));
  SendMessageW(control, TBM_SETPOS, TRUE, PositionOf(m_value));
  SendMessageW(control, TBM_SETTICFREQ, 1, 0);
}
