/*
 * Keeps a list of option ids with their texts, copies the texts into a Windows combo box and turns
 * what the user picks or types back into a value. The control holds only texts, so the way from
 * option to control index and back goes by text. AttachWindow marks the control as unfilled and
 * the next UpdateValue fills it; entries added after that need RefreshList. m_currentIndex is -1
 * for typed text, which decides what GetSelectedText reads and whether OnFocusLost may report the
 * end of typing.
 */
#include "presentation/widgets/CZoruComboBox.h"
#include "uiplugin/model/ZoruModelIds.h"

#include <vector>

namespace {

constexpr WPARAM kTypedTextChars = 200;

}  // namespace

CZoruComboBox::CZoruComboBox(CZoruWidgetInfo& info) : CZoruWidget(info) {}

std::u16string CZoruComboBox::UpperCase(std::u16string text, DWORD* processed) {
  const DWORD mapped = CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  if (processed != nullptr) *processed = mapped;
  return text;
}

HWND CZoruComboBox::NotifiedControl(int controlId) const {
  return controlId == m_controlId ? ControlWindow() : nullptr;
}

void CZoruComboBox::SetLabelText(HWND dialog, LPCWSTR text) {
  if (dialog != nullptr && text != nullptr) SetDlgItemTextW(dialog, m_controlId, text);
}

void CZoruComboBox::AddItem(int optionId, LPCWSTR text, int optionState) {
  if (text == nullptr || text[0] == 0 || optionState == OptionState::Hidden) return;
  // Pushing to the front reverses the order of the calls: options added as 1, 2, 3 are listed as
  // 3, 2, 1.
  m_entries.push_front(Entry{optionId, text});
}

void CZoruComboBox::RefreshList() {
  HWND control = ControlWindow();
  if (control == nullptr) return;
  SendMessageW(control, CB_RESETCONTENT, 0, 0);
  for (const Entry& entry : m_entries) {
    SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
  }
  m_controlFilled = true;
}

void CZoruComboBox::ClearItems() {
  m_entries.clear();
  if (HWND control = ControlWindow()) SendMessageW(control, CB_RESETCONTENT, 0, 0);
}

void CZoruComboBox::AttachWindow(HWND dialog) {
  // A new window starts without the entries, so the next UpdateValue must fill it again.
  m_controlFilled = false;
  CZoruWidget::AttachWindow(dialog);
  if (HWND control = ControlWindow()) SendMessageW(control, CB_LIMITTEXT, kTypedTextChars, 0);
}

void CZoruComboBox::UpdateValue() {
  HWND control = ControlWindow();
  if (control == nullptr) return;
  if (!m_controlFilled) RefreshList();
  m_currentIndex = 0;
  for (const Entry& entry : m_entries) {
    if (entry.optionId != m_value) continue;
    // The index is asked of the control by text, since a sorting combo box orders its entries
    // differently from m_entries; -1 starts the search at the top.
    const auto found = static_cast<int>(SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(entry.text.c_str())));
    m_currentIndex = found != CB_ERR ? found : 0;
    break;
  }
  SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(m_currentIndex), 0);
}

std::u16string CZoruComboBox::GetSelectedText() {
  HWND control = ControlWindow();
  if (control == nullptr) return {};
  if (m_currentIndex == -1) {
    // The typed text, as long as the field lets it be.
    std::vector<WCHAR> typed(kTypedTextChars + 1, 0);
    GetWindowTextW(control, typed.data(), static_cast<int>(typed.size()));
    return std::u16string(typed.data());
  }
  const auto length = static_cast<int>(SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(m_currentIndex), 0));
  if (length == CB_ERR) return {};
  std::vector<WCHAR> text(static_cast<size_t>(length) + 1, 0);
  if (SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(m_currentIndex), reinterpret_cast<LPARAM>(text.data())) ==
      CB_ERR) {
    return {};
  }
  return std::u16string(text.data());
}

void CZoruComboBox::TakeSelection() {
  const std::u16string selected = UpperCase(GetSelectedText());
  // Of entries with one text, the last one listed wins.
  Entry* chosen = nullptr;
  for (Entry& entry : m_entries) {
    if (UpperCase(entry.text) == selected) chosen = &entry;
  }
  if (chosen == nullptr) return;
  // An id of 0 or below is stored in the entry as -1 and reported as such.
  if (chosen->optionId <= 0) chosen->optionId = -1;
  SetValue(chosen->optionId, WidgetChange::Notify, 0);
}

void CZoruComboBox::OnFocusGained(HWND control) {
  // The dialog may hand the focus straight back to its first control: that is not passed on again.
  if (m_state != ControlState::ShownDisabled || m_handingFocusOn) return;
  m_handingFocusOn = true;
  SetFocus(GetParent(control));
  m_handingFocusOn = false;
}

bool CZoruComboBox::Typeable(HWND control) {
  // CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3, so both bits must be compared: a plain
  // test for non-zero would take a box with an edit field for a list.
  return control != nullptr && (GetWindowLongW(control, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
}

void CZoruComboBox::OnFocusLost(HWND control) {
  // -2 tells that typing has ended; a list whose current option has no entry was only looked at.
  if (m_currentIndex == -1 && Typeable(control)) SetValue(-2, WidgetChange::Notify | WidgetChange::Force, 0);
}

int CZoruComboBox::OnControlNotify(int controlId, HWND, int code, LONG_PTR) {
  HWND control = NotifiedControl(controlId);
  if (control == nullptr) return 0;
  switch (code) {
    case CBN_SELCHANGE:
      // A selection change that arrives while one is being handled is dropped, so closing the list
      // or moving the focus below cannot start a second report.
      if (m_inSelectionChange) break;
      m_inSelectionChange = true;
      SendMessageW(control, CB_SHOWDROPDOWN, FALSE, 0);
      m_currentIndex = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
      TakeSelection();
      SetFocusToControl();
      m_inSelectionChange = false;
      break;
    case CBN_SETFOCUS:
      OnFocusGained(control);
      break;
    case CBN_KILLFOCUS:
      OnFocusLost(control);
      break;
    case CBN_EDITCHANGE:
      // Set before SetValue, so that GetSelectedText reads the typed text and not the old entry if
      // it is called during the report.
      m_currentIndex = -1;
      SetValue(-1, WidgetChange::Notify | WidgetChange::Force, 0);
      break;
    case CBN_DROPDOWN:
      OnDropDown(control);
      break;
    default:
      break;
  }
  return 1;
}
