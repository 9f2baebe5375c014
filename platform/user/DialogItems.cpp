// Shortcuts to a dialog's controls by id.
#include <winuser.h>

#include <string>

#include "WindowText.h"

extern "C" {

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  // The buffer is emptied first, so the caller finds an empty string in it even when there is no
  // such control.
  if (lpString != nullptr && cchMax > 0) lpString[0] = 0;
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  if (control == nullptr) return 0;
  return static_cast<UINT>(GetWindowTextW(control, lpString, cchMax));
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  return control != nullptr ? SetWindowTextW(control, lpString) : FALSE;
}

// Reads optional spaces, a minus sign if `bSigned`, digits and trailing spaces; anything else,
// such as "12a", fails. Failure also returns 0, so only `lpTranslated` tells it from a real 0, and
// it stays FALSE until every check has passed.
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  if (lpTranslated != nullptr) *lpTranslated = FALSE;
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  if (control == nullptr) return 0;
  WCHAR buffer[64];
  GetWindowTextW(control, buffer, 64);
  const char16_t* at = buffer;
  while (*at == u' ') ++at;
  const bool negative = bSigned && *at == u'-';
  if (negative) ++at;
  if (*at < u'0' || *at > u'9') return 0;
  unsigned long long value = 0;
  for (; *at >= u'0' && *at <= u'9'; ++at) {
    value = value * 10 + static_cast<unsigned>(*at - u'0');
    // Checking after each digit keeps the value small enough that the next multiplication by ten
    // cannot overflow 64 bits.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*at == u' ') ++at;
  if (*at != 0) return 0;
  // The negative side reaches one further: -2147483648 is accepted, but 2147483648 is not.
  if (bSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (lpTranslated != nullptr) *lpTranslated = TRUE;
  // Subtracting from 0u wraps round, so "-5" gives 0xFFFFFFFB, which the caller reads as -5 after
  // a cast to int.
  return negative ? static_cast<UINT>(0u - static_cast<UINT>(value)) : static_cast<UINT>(value);
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  // The same bits give "-1" or "4294967295" for 0xFFFFFFFF, depending on `bSigned`.
  const std::string digits = bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(uValue);
  return SetDlgItemTextW(hDlg, nIDDlgItem, std::u16string(digits.begin(), digits.end()).c_str());
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND button = GetDlgItem(hDlg, nIDButton);
  if (button == nullptr) return FALSE;
  SendMessageW(button, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND button = GetDlgItem(hDlg, nIDButton);
  return button != nullptr ? static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) : 0;
}

// Goes through every id from first to last and skips those without a control. If `nIDCheckButton`
// lies outside the range, all the buttons in it end up unchecked.
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  if (!IsWindow(hDlg)) return FALSE;
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    HWND button = GetDlgItem(hDlg, id);
    if (button != nullptr) SendMessageW(button, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  return control != nullptr ? SendMessageW(control, Msg, wParam, lParam) : 0;
}

}  // extern "C"
