/*
 * Keeps the value, limits, text and display state of one dialog control and decides when a change
 * reaches the window and the owner. The setters store first, then push through UpdateValue if the
 * flags ask for it and a dialog is attached, and report to the notifier last. Before a dialog is
 * attached, changes just gather in the members, and AttachWindow then pushes the value and the
 * state together. Strings and plug-in callbacks are reached through the notifier, so without one
 * those lookups come back empty or null.
 */
#include "presentation/widgets/CZoruWidget.h"

#include <vector>

#include "common/strings/CStringLocalize.h"
#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

namespace {

constexpr size_t kTextChars = 260;
constexpr DWORD kLabelChars = 256;

}  // namespace

// Widget data without defaults starts in state 0, which is one of the hidden states.
CZoruWidget::CZoruWidget(CZoruWidgetInfo& info)
    : m_controlId(info.GetControlID()),
      m_groupId(info.GetGroupID()),
      m_stringId(info.GetCtrlStringID()),
      m_featureId(info.GetFeatureID()),
      m_helpId(info.GetCtrlHelpID()),
      m_state(info.m_pDefaults != nullptr ? info.m_pDefaults->m_CtrlState : 0),
      m_type(info.GetCtrlType()) {}

void CZoruWidget::ReportChange(DWORD flags) {
  if ((flags & WidgetChange::Notify) != 0 && m_notifier != nullptr) m_notifier->OnWidgetChanged(this, flags);
}

void CZoruWidget::PushAndReport(DWORD flags) {
  // The push comes before the report, so the owner is told after the control has been brought up
  // to date.
  if ((flags & WidgetChange::Push) != 0 && m_dialog != nullptr) UpdateValue();
  ReportChange(flags);
}

void CZoruWidget::SetText(LPCWSTR text, DWORD flags) {
  // Set even for a null text: from then on Text() returns an empty string where it returned null
  // before.
  m_hasText = true;
  std::u16string given = text != nullptr ? std::u16string(text) : std::u16string();
  // At most 259 characters are kept, and the comparison below uses the shortened text, so setting
  // the same overlong text twice counts as no change.
  if (given.size() > kTextChars - 1) given.resize(kTextChars - 1);
  if (given == m_text && (flags & (WidgetChange::Force | WidgetChange::FocusLost)) == 0) return;
  m_text = std::move(given);
  if ((flags & WidgetChange::Push) != 0 && m_dialog != nullptr) UpdateValue();
  // Losing the focus reports even without the Notify flag, and it also gets past the
  // unchanged-text check above.
  if ((flags & (WidgetChange::Notify | WidgetChange::FocusLost)) != 0 && m_notifier != nullptr) {
    m_notifier->OnWidgetChanged(this, flags);
  }
}

void CZoruWidget::SetValue(int value, DWORD flags, LONG_PTR) {
  // An unchanged value neither pushes nor reports unless forced, so a control echoing the value it
  // was just given goes no further.
  if (value == m_value && (flags & WidgetChange::Force) == 0) return;
  m_value = value;
  PushAndReport(flags);
}

void CZoruWidget::SetDynamicMax(int value, DWORD flags, LONG_PTR) {
  m_dynamicMax = value;
  PushAndReport(flags);
}

void CZoruWidget::SetLowerLimit(int value, DWORD flags, LONG_PTR) {
  m_lowerLimit = value;
  PushAndReport(flags);
}

void CZoruWidget::SetUpperLimit(int value, DWORD flags, LONG_PTR) {
  m_upperLimit = value;
  PushAndReport(flags);
}

void CZoruWidget::SetState(int state) {
  if (state == m_state) return;
  m_state = state;
  if (m_dialog == nullptr) return;
  UpdateState();
  UpdateValue();
}

void CZoruWidget::SetStringID(int id) {
  if (id > 0) m_stringId = id;
}

std::u16string CZoruWidget::LocalizedText(int stringId, DWORD maxChars) const {
  CStringLocalize* localizer = m_notifier != nullptr ? m_notifier->GetStringLocalizer() : nullptr;
  if (localizer == nullptr || stringId == 0) return {};
  const DWORD id = static_cast<DWORD>(stringId);
  DWORD needed = 0;
  // The size query answers through needed; the read below is the one looked at.
  static_cast<void>(localizer->LoadStringById(&id, nullptr, 0, &needed));
  // One character more than the reported size leaves room for the terminator. With needed at 10
  // and maxChars at 256, 11 characters are requested; a smaller maxChars shortens the read and the
  // zeroed rest of the buffer still ends the text.
  std::vector<WCHAR> buffer(static_cast<size_t>(needed) + 1, 0);
  const DWORD chars = std::min<DWORD>(static_cast<DWORD>(buffer.size()), maxChars);
  if (localizer->LoadStringById(&id, buffer.data(), chars, nullptr) != 0) return {};
  return std::u16string(buffer.data());
}

void CZoruWidget::SetLabelText(HWND dialog, LPCWSTR text) {
  if (dialog == nullptr) return;
  if (text != nullptr) {
    SetDlgItemTextW(dialog, m_controlId, text);
    return;
  }
  const std::u16string label = LocalizedText(GetStringID(), kLabelChars);
  // A string id without text leaves the control's text as it was.
  if (!label.empty()) SetDlgItemTextW(dialog, m_controlId, label.c_str());
}

void CZoruWidget::SetRange(int count, float low, float high) {
  m_rangeCount = count;
  m_rangeLow = low;
  m_rangeHigh = high;
}

int CZoruWidget::SetFocusToControl() {
  SetFocus(m_dialog != nullptr ? GetDlgItem(m_dialog, m_controlId) : nullptr);
  return 0;
}

IZoruConfigUICallbacksIntf* CZoruWidget::OwnerCallbacks() const {
  return m_notifier != nullptr ? m_notifier->GetOwnerCallbacks() : nullptr;
}

HMODULE CZoruWidget::ResourceModule() const {
  IZoruConfigUICallbacksIntf* callbacks = OwnerCallbacks();
  return callbacks != nullptr ? callbacks->GetResourceInstance() : nullptr;
}

HWND CZoruWidget::ControlWindow() const { return m_dialog != nullptr ? GetDlgItem(m_dialog, m_controlId) : nullptr; }

void CZoruWidget::ApplyDisplayState(HWND window, int state) {
  if (ControlState::IsInvisible(state)) {
    ShowWindow(window, SW_HIDE);
    EnableWindow(window, FALSE);
    return;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  EnableWindow(window, TRUE);
  if (state == ControlState::ShownDisabled) EnableWindow(window, FALSE);
}

void CZoruWidget::UpdateState() {
  if (m_dialog == nullptr) return;
  if (HWND companion = GetDlgItem(m_dialog, m_groupId)) ApplyDisplayState(companion, m_state);
  HWND control = GetDlgItem(m_dialog, m_controlId);
  if (control == nullptr) return;
  // Hidden states disable the control too: the focus must not stay where no key can be taken.
  const bool disabling = ControlState::IsInvisible(m_state) || m_state == ControlState::ShownDisabled;
  // Has to happen before the state is applied, while the control can still be seen to hold the
  // focus.
  if (GetFocus() == control && disabling) SetFocus(m_dialog);
  ApplyDisplayState(control, m_state);
}

// Goes through SetValue, so a value that already equals the saved one does nothing unless the
// flags force it.
void CZoruWidget::RestoreValue(DWORD flags, LONG_PTR extra) { SetValue(m_savedValue, flags, extra); }

int CZoruWidget::SaveValue() {
  m_savedValue = m_value;
  return m_savedValue;
}

int CZoruWidget::GetHelpID(int controlId) { return controlId == m_controlId || controlId == m_groupId ? m_helpId : 0; }

void CZoruWidget::AttachWindow(HWND dialog) {
  // A second dialog is ignored while one is attached; passing null detaches and makes room for the
  // next.
  if (dialog != nullptr && m_dialog != nullptr) return;
  m_dialog = dialog;
  if (m_dialog == nullptr) return;
  UpdateValue();
  UpdateState();
}

void CZoruWidget::SetNotifier(IZoruWidgetOwner* notifier) {
  // Null is ignored, so a notifier once set can be replaced but not removed.
  if (notifier != nullptr) m_notifier = notifier;
}

void CZoruWidget::SetPageInfo(CZoruWidgetGroup* page) {
  if (page != nullptr) m_page = page;
}
