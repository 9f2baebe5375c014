#include "presentation/widgets/CZoruIntEditBoxWithSpinControl.h"

#include "common/diagnostics/ZLog.h"

void CZoruIntEditBoxWithSpinControl::OnTextChanged(HWND control, const std::u16string& typed) {
  FilterInput(control);
  if (typed.empty()) return;
  const int value = ParseAndClamp(typed);
  if (m_state == ControlState::ShownDisabled) {
    if (HWND shown = ControlWindow()) {
      SetWindowTextW(shown, u"");
    } else {
      ZLogMessage(LogLevel::Warning, u"CZoruIntEditBoxWithSpinControl::updateValue", __LINE__,
                  u"window handle invalid for control id = %d", m_controlId);
    }
  }
  // The echo of the value written into the control is no change; nor is a number on its way up
  // to the lower limit (a first digit below it, a lone minus sign), which leaving the control
  // settles.
  if (Pushing()) return;
  const std::u16string filtered = FilteredText(typed);
  if (filtered.empty() || filtered == u"-" || IsBelowLowerBound(filtered)) return;
  SetValue(value, WidgetChange::Push | WidgetChange::Notify, 0);
}

void CZoruIntEditBoxWithSpinControl::OnFocusLost(const std::u16string& typed) {
  if (typed.empty()) {
    SetValue(ParseAndClamp(typed), WidgetChange::Push | WidgetChange::Notify | WidgetChange::Force, 0);
  } else if (typed != ValueText(m_value)) {
    TakeText(typed);
  }
}

int CZoruIntEditBoxWithSpinControl::OnControlNotify(int controlId, HWND control, int code, LONG_PTR) {
  if (controlId != m_controlId || control == nullptr || ControlWindow() == nullptr) return 0;
  const std::u16string typed = ReadText(control);
  if (code == EN_KILLFOCUS) {
    OnFocusLost(typed);
  } else if (code == EN_CHANGE) {
    OnTextChanged(control, typed);
  }
  return 1;
}
