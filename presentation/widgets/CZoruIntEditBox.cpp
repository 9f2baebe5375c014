/*
 * Turns the text of an edit control into an integer within limits and writes the integer back as
 * text. On EN_CHANGE the text goes through the filter, which may rewrite the control but leaves
 * the value alone. On EN_KILLFOCUS or ApplyValue the text is read, parsed, clamped and handed to
 * SetValue. Both paths need an attached dialog: without a control window a notification is
 * answered with 0 and applying fails.
 */
#include "presentation/widgets/CZoruIntEditBox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/ScopeExit.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

namespace {

constexpr int kIntTextChars = 260;

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

std::u16string Decimal(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The number a text begins with (an optional minus sign, then digits); 0 when none. Saturates.
int64_t LeadingNumber(const std::u16string& text) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) at = 1;
  int64_t magnitude = 0;
  // 2^40 is far above any int limit, so a capped number still clamps to the upper limit, and ten
  // times it plus 9 still fits in 64 bits however many digits follow.
  constexpr int64_t kCeiling = int64_t{1} << 40;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    magnitude = std::min(magnitude * 10 + (text[at] - u'0'), kCeiling);
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

CZoruIntEditBox::CZoruIntEditBox(CZoruWidgetInfo& info)
    : CZoruWidget(info),
      m_maxValue(info.m_pProperties != nullptr ? info.m_pProperties->m_MaxValue : 0),
      m_minValue(info.m_pProperties != nullptr ? info.m_pProperties->m_MinValue : 0) {}

std::u16string CZoruIntEditBox::ReadText(HWND control) {
  WCHAR read[kReadChars] = {};
  GetWindowTextW(control, read, kReadChars);
  return std::u16string(read);
}

int CZoruIntEditBox::UpperBound() {
  const int upper = GetUpperLimit();
  // A limit of 0 or below counts as none: a feature limit of 60 replaces a record's 100, while 0
  // leaves the 100 in force.
  return upper < 1 ? m_maxValue : upper;
}

int CZoruIntEditBox::LowerBound() {
  const int lower = GetLowerLimit();
  return lower < 1 ? m_minValue : lower;
}

std::u16string CZoruIntEditBox::ValueText(int value) { return Decimal(value); }

double CZoruIntEditBox::ScaledNumber(const std::u16string& text) const {
  return std::round(static_cast<double>(LeadingNumber(text)) * static_cast<double>(m_scale));
}

bool CZoruIntEditBox::IsBelowLowerBound(const std::u16string& text) {
  return ScaledNumber(text) < static_cast<double>(LowerBound());
}

int CZoruIntEditBox::ParseAndClamp(const std::u16string& text) {
  const double scaled = ScaledNumber(text);
  double value = std::min(scaled, static_cast<double>(UpperBound()));
  // The lower bound is applied last and so wins when the limits cross: upper 10 and lower 20 give
  // 20. std::clamp would need them in order.
  value = std::max(value, static_cast<double>(LowerBound()));
  value = std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                     static_cast<double>(std::numeric_limits<int>::max()));
  return static_cast<int>(value);
}

void CZoruIntEditBox::SetLabelText(HWND dialog, LPCWSTR text) {
  if (dialog == nullptr || text == nullptr) return;
  HWND control = GetDlgItem(dialog, m_controlId);
  if (control == nullptr) return;
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  const auto end = static_cast<WPARAM>(std::char_traits<char16_t>::length(text));
  // Equal start and end select nothing and just move the caret, which WM_SETTEXT leaves at the
  // start.
  SendMessageW(control, EM_SETSEL, end, static_cast<LPARAM>(end));
}

void CZoruIntEditBox::UpdateValue() {
  if (ControlWindow() == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruIntEditBox::UpdateValue", __LINE__,
                u"window handle invalid for control id = %d", m_controlId);
    return;
  }
  WCHAR text[kIntTextChars] = {};
  if (_itow_s(m_value, text, kIntTextChars, 10) != 0) {
    ZLogMessage(LogLevel::Error, u"CZoruIntEditBox::UpdateValue", __LINE__,
                u"_itow_s Failure; Cannot Convert Integer to String ,Integer is %d ;", m_value);
    return;
  }
  // The edit control sends EN_CHANGE before WM_SETTEXT returns, so the flag must be up during the
  // call for a handler to recognise the echo.
  m_pushing = true;
  ScopeExit pushed([this] { m_pushing = false; });
  SetLabelText(m_dialog, text);
}

std::u16string CZoruIntEditBox::FilteredText(const std::u16string& text) const {
  if (text.empty()) return text;
  size_t at = 0;
  for (; at < text.size(); ++at) {
    const bool allowed = IsDigit(text[at]) || (text[at] == u'-' && at == 0 && m_minValue < 0);
    if (!allowed) break;
  }
  // Everything from the first refused character on is dropped, later digits too: "12a3" becomes
  // "12".
  if (at < text.size()) {
    if (at == 0) return u"";
    if (at == 1 && text[0] == u'-') return u"-";
    return Decimal(LeadingNumber(text.substr(0, at)));
  }
  if (text == u"00") return u"0";
  // Leading zeros go once a nonzero digit follows, so "007" becomes "7" while "000" stays.
  if (text[0] == u'0' && LeadingNumber(text) != 0) return Decimal(LeadingNumber(text));
  if (text == u"-0") return u"-";
  return text;
}

void CZoruIntEditBox::FilterInput(HWND control) {
  // Limits of -50 and 50 give 3 characters, since the minus sign counts.
  const auto longest = static_cast<int>(std::max(Decimal(m_maxValue).size(), Decimal(m_minValue).size()));
  WCHAR read[kIntTextChars] = {};
  GetWindowTextW(control, read, kIntTextChars);
  SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(longest), 0);
  const std::u16string text(read);
  const std::u16string filtered = FilteredText(text);
  // Writing the text raises EN_CHANGE again and re-enters this method; the nested call finds
  // nothing left to filter, which ends the recursion.
  if (filtered != text) SetWindowTextW(control, filtered.c_str());
  // A position past the end of a shorter text puts the caret at its end.
  SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(longest), longest);
}

void CZoruIntEditBox::TakeText(const std::u16string& text) {
  const int value = ParseAndClamp(text);
  const int held = m_value;
  SetValue(value, WidgetChange::Push | WidgetChange::Notify, 0);
  // An unchanged value is not pushed by SetValue: the control must still show it, not what was typed.
  if (value == held && m_dialog != nullptr && text != Decimal(value)) UpdateValue();
}

int CZoruIntEditBox::OnControlNotify(int controlId, HWND control, int code, LONG_PTR) {
  if (controlId != m_controlId || control == nullptr || ControlWindow() == nullptr) return 0;
  if (code == EN_KILLFOCUS) {
    TakeText(ReadText(control));
  } else if (code == EN_CHANGE) {
    FilterInput(control);
  }
  return 1;
}

int CZoruIntEditBox::ApplyValue() {
  HWND control = ControlWindow();
  if (control == nullptr) return static_cast<int>(ZORU_FAILURE);
  TakeText(ReadText(control));
  return 0;
}
