/*
 * Makes one value out of several radio controls. The option buttons are kept newest first, so each
 * method turns a list position back into the creation index with m_count - position - 1. Values
 * travel both ways: SetValue checks the matching radio through UpdateValue, and a click reaches
 * SetValue through OnControlNotify. UpdateState combines the group's state with that of each
 * option in the snapshot.
 */
#include "presentation/widgets/CZoruRadioButton.h"

#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {
constexpr DWORD kCaptionChars = 256;
}  // namespace

CZoruRadioButton::CZoruRadioButton(CZoruWidgetInfo& info) : CZoruWidget(info), m_captionStringId(info.GetLabelID()) {
  m_controlId = info.GetGroupID();
  m_groupId = info.GetGroupID();
}

CZoruRadioButton::~CZoruRadioButton() = default;

// The button receives the notifier and page held at this moment, and a later SetPageInfo does not
// reach it, so both must be set before buttons are added.
void CZoruRadioButton::AddButton(std::unique_ptr<CZoruButton> button) {
  if (button == nullptr) return;
  button->SetNotifier(m_notifier);
  button->SetPageInfo(m_radioPage);
  m_children.push_front(std::move(button));
  ++m_count;
}

CZoruButton* CZoruRadioButton::FindButton(int controlId, int* index) const {
  int position = 0;
  for (const auto& child : m_children) {
    if (child->GetControlID() == controlId) {
      // With three buttons the list holds records 3, 2, 1: position 0 gives 3 - 0 - 1 = 2, the
      // index of the last record.
      if (index != nullptr) *index = m_count - position - 1;
      return child.get();
    }
    ++position;
  }
  if (index != nullptr) *index = -1;
  return nullptr;
}

void CZoruRadioButton::SetValue(int value, DWORD flags, LONG_PTR) {
  m_value = value;
  if ((flags & WidgetChange::Push) != 0 && m_dialog != nullptr) {
    UpdateValue();
    UpdateState();
  }
  ReportChange(flags);
}

void CZoruRadioButton::SetPageInfo(CZoruWidgetGroup* page) { m_radioPage = page; }

void CZoruRadioButton::SetLabelText(HWND dialog, LPCWSTR) {
  for (const auto& child : m_children) child->SetLabelText(dialog, nullptr);
  // The group's caption names the feature; each radio names its option.
  const std::u16string caption = LocalizedText(m_captionStringId, kCaptionChars);
  if (dialog != nullptr && !caption.empty()) SetDlgItemTextW(dialog, m_groupId, caption.c_str());
}

// A value that matches no index, such as -1, or 3 with three radios, unchecks them all.
void CZoruRadioButton::UpdateValue() {
  if (m_dialog == nullptr) return;
  int position = 0;
  for (const auto& child : m_children) {
    const int index = m_count - position - 1;
    SendDlgItemMessageW(m_dialog, child->GetControlID(), BM_SETCHECK, index == m_value ? BST_CHECKED : BST_UNCHECKED,
                        0);
    ++position;
  }
}

void CZoruRadioButton::UpdateState() {
  CZoruWidget::UpdateState();
  if (m_dialog == nullptr) return;
  IZoruSnapShot* snapshot = m_notifier != nullptr ? m_notifier->GetSnapShot() : nullptr;
  const bool groupShown = !ControlState::IsInvisible(m_state);
  int position = 0;
  for (const auto& child : m_children) {
    // Each radio shows the state of its own option: the option whose id is its index + 1, as the
    // value maps to the option.
    const int index = m_count - position - 1;
    ++position;
    DWORD optionState = OptionState::Enabled;
    if (snapshot == nullptr || snapshot->GetOptionStateFromOptionID(static_cast<DWORD>(m_featureId),
                                                                    static_cast<DWORD>(index + 1), &optionState) != 0) {
      optionState = OptionState::Enabled;
    }
    HWND control = GetDlgItem(m_dialog, child->GetControlID());
    if (control == nullptr) continue;
    // An option can only take a radio away: a hidden group hides all its radios and a disabled
    // one disables them, so that no click changes a feature the group does not offer.
    const bool shown = groupShown && optionState != OptionState::Hidden;
    const bool enabled = shown && m_state != ControlState::ShownDisabled && optionState != OptionState::Disabled;
    // The focus is moved before the radio is hidden or disabled, since a disabled window holding
    // it would leave the keyboard without effect.
    if ((m_state != ControlState::ShownEnabled || child->GetState() != ControlState::ShownEnabled || !enabled) &&
        GetFocus() == control) {
      SetFocus(m_dialog);
    }
    ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
    EnableWindow(control, enabled ? TRUE : FALSE);
  }
}

int CZoruRadioButton::GetHelpID(int controlId) {
  if (CZoruButton* child = FindButton(controlId, nullptr)) return child->GetHelpID(controlId);
  return controlId == m_controlId || controlId == m_groupId ? m_helpId : 0;
}

bool CZoruRadioButton::UsesControl(int controlId) {
  return CZoruWidget::UsesControl(controlId) || FindButton(controlId, nullptr) != nullptr;
}

int CZoruRadioButton::OnControlNotify(int controlId, HWND control, int code, LONG_PTR) {
  int index = -1;
  // A click on the radio that is already the value is answered with 0, just like a control that is
  // not in the group.
  if (FindButton(controlId, &index) == nullptr || index == m_value) return 0;
  // The click counts only if it left the radio checked. Push is not passed to SetValue, because
  // the control already shows the new choice.
  if (code == BN_CLICKED && m_dialog != nullptr &&
      SendDlgItemMessageW(GetParent(control), controlId, BM_GETCHECK, 0, 0) == BST_CHECKED) {
    SetValue(index, WidgetChange::Notify, 0);
  }
  return 1;
}
