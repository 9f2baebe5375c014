#include "presentation/widgets/CZoruListBox.h"

#include <algorithm>
#include <vector>

#include "common/diagnostics/ZLog.h"
#include "common/ownership/ScopeExit.h"

namespace {

std::u16string UpperCased(std::u16string text) {
  CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

CZoruListBox::CZoruListBox(CZoruWidgetInfo& info) : CZoruWidget(info) {}

void CZoruListBox::AddItem(int optionId, LPCWSTR text) {
  if (text == nullptr || text[0] == 0) return;
  m_items.push_back(Item{optionId, text});
}

void CZoruListBox::UpdateValue() {
  HWND control = ControlWindow();
  if (control == nullptr) return;
  // The list filled again stays where the person scrolled it; a new list opens at its first line,
  // however far down its selection lies, and its bar shows what lies below.
  const LRESULT top = SendMessageW(control, LB_GETTOPINDEX, 0, 0);
  const ScopeExit keepTop([control, top] { SendMessageW(control, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0); });
  SendMessageW(control, LB_RESETCONTENT, 0, 0);
  // The option added last is listed first.
  for (auto item = m_items.rbegin(); item != m_items.rend(); ++item) {
    SendMessageW(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->text.c_str()));
  }
  // The line of the value's option; option ids need not run from 1 to the count, and a value of no
  // option selects nothing.
  auto shown = std::find_if(m_items.begin(), m_items.end(), [&](const Item& each) { return each.optionId == m_value; });
  if (shown == m_items.end()) {
    if (static_cast<unsigned>(m_value) > m_items.size()) {
      ZLogMessage(LogLevel::Error, u"CZoruListBox::UpdateValue", __LINE__,
                  u"m_iCurrentValue is greater than container size");
    }
    return;
  }
  const auto found = static_cast<int>(SendMessageW(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(shown->text.c_str())));
  SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(found != LB_ERR ? found : 0), 0);
}

void CZoruListBox::AttachWindow(HWND dialog) {
  CZoruWidget::AttachWindow(dialog);
  if (dialog != nullptr) UpdateValue();
}

int CZoruListBox::OnControlNotify(int controlId, HWND, int code, LONG_PTR) {
  HWND control = controlId == m_controlId ? ControlWindow() : nullptr;
  if (control == nullptr || code != LBN_SELCHANGE) return 0;
  std::u16string selected;
  const auto line = static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
  const auto length = line != LB_ERR ? static_cast<int>(SendMessageW(control, LB_GETTEXTLEN, line, 0)) : LB_ERR;
  if (length != LB_ERR) {
    // The whole line, however long.
    std::vector<WCHAR> text(static_cast<size_t>(length) + 1, 0);
    if (SendMessageW(control, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data())) != LB_ERR) {
      selected = text.data();
    }
  }
  selected = UpperCased(selected);
  auto chosen =
      std::find_if(m_items.begin(), m_items.end(), [&](const Item& each) { return UpperCased(each.text) == selected; });
  SetValue(chosen != m_items.end() ? chosen->optionId : 0, WidgetChange::Notify, 0);
  return 1;
}

void CZoruListBox::SetValueRefreshing(int value, DWORD flags, LONG_PTR extra) {
  if (value == m_value && (flags & WidgetChange::Force) == 0) {
    UpdateValue();
    return;
  }
  CZoruWidget::SetValue(value, flags, extra);
}

int CZoruListBox::AcceptNotification(int controlId) const {
  return controlId == m_controlId && ControlWindow() != nullptr ? 1 : 0;
}
