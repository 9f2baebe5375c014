/*
 * Carries out the notifying, painting and default message handling that the controls have in
 * common. Whatever the parent has a say in goes to it through SendMessageW, so its handler has
 * finished before the control goes on. The font lives in the window's entry in WindowRegistry:
 * ControlDefaults stores it there, and SelectControlFont later puts it into a DC. DrawListRow
 * passes a row to the parent or draws it here, and leaves rows with tab stops to DrawTabbedRow.
 */
#include "ControlSupport.h"

#include <algorithm>
#include <string>

namespace user {

namespace {

// A list box's tab stops lie every 32 dialog units: eight average characters.
constexpr int kCharactersPerTabStop = 8;

}  // namespace

// The id goes in the low word of wParam, the code in the high word, and the control's handle in
// lParam. The parent may do anything in its handler, even destroy the control, so a caller should
// check before using the control's state afterwards.
void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

// BeginPaint and EndPaint run even without a parent, because they mark the area as painted;
// without them WM_PAINT would keep coming. In the colour branch the parent's answer is not used.
void PaintControl(HWND control, bool ownerDrawn, UINT kind, UINT itemState, UINT colourMessage) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(control, &paint);
  HWND parent = GetParent(control);
  if (parent != nullptr) {
    if (ownerDrawn) {
      DRAWITEMSTRUCT item{};
      item.CtlType = kind;
      item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
      item.itemAction = ODA_DRAWENTIRE;
      item.itemState = itemState | (IsWindowEnabled(control) ? 0 : ODS_DISABLED);
      item.hwndItem = control;
      item.hDC = dc;
      GetClientRect(control, &item.rcItem);
      SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    } else {
      SendMessageW(parent, colourMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    }
  }
  EndPaint(control, &paint);
}

void DrawListRow(HWND control, HDC dc, UINT kind, bool ownerDrawn, int index, const ListItem* item, const RECT& row,
                 UINT state) {
  if (!IsWindowEnabled(control)) state |= ODS_DISABLED;
  if (ownerDrawn) {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = kind;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    // An index of -1, for a field without a selection, reaches the parent as the largest UINT.
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hwndItem = control;
    draw.hDC = dc;
    draw.rcItem = row;
    draw.itemData = item != nullptr ? item->data : 0;
    SendMessageW(GetParent(control), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  const bool selected = (state & ODS_SELECTED) != 0;
  // The highlight is filled before the check for an empty text, so a selected row without text
  // still shows as selected.
  if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
  if (item == nullptr || item->text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  // Disabled goes before selected: a selected row of a disabled control has grey text on the
  // highlight.
  SetTextColor(dc, (state & ODS_DISABLED) != 0 ? GetSysColor(COLOR_GRAYTEXT)
                                               : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT text{row.left + 2, row.top, row.right - 2, row.bottom};
  // The kind is checked first because the LBS_ bits have this meaning only in a list box's style;
  // in a combo box's style the same bit means something else.
  if (kind == ODT_LISTBOX && (GetWindowLongW(control, GWL_STYLE) & LBS_USETABSTOPS) != 0) {
    DrawTabbedRow(dc, item->text, text);
    return;
  }
  DrawTextW(dc, item->text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawTabbedRow(HDC dc, const std::u16string& line, const RECT& area) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The lower bound of 1 keeps the division below from dividing by zero when the metrics give no
  // width.
  const int stop = std::max(1, kCharactersPerTabStop * static_cast<int>(metrics.tmAveCharWidth));
  int x = area.left;
  for (size_t start = 0;;) {
    const size_t tab = line.find(u'\t', start);
    const std::u16string part = line.substr(start, tab == std::u16string::npos ? std::u16string::npos : tab - start);
    RECT place{x, area.top, area.right, area.bottom};
    DrawTextW(dc, part.c_str(), static_cast<int>(part.size()), &place,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (tab == std::u16string::npos) return;
    SIZE extent{};
    GetTextExtentPoint32W(dc, part.c_str(), static_cast<int>(part.size()), &extent);
    // Stops are counted from the left edge of the area, and a tab always moves on to a later one.
    // With stops 48 apart, text that ends at 50 continues at 96, and so does text that ends
    // exactly at 48.
    x = area.left + ((x - area.left + extent.cx) / stop + 1) * stop;
    start = tab + 1;
  }
}

void SelectControlFont(HWND control, HDC dc) {
  auto window = WindowRegistry::Instance().FindQuietly(control);
  if (window != nullptr && window->font != nullptr) SelectObject(dc, window->font);
}

// An answer of 0 means that the parent has no brush of its own to offer, and the system colour's
// brush is used.
HBRUSH ParentBrush(HWND control, HDC dc, UINT colourMessage, int systemColour) {
  HWND parent = GetParent(control);
  LRESULT answer = parent != nullptr ? SendMessageW(parent, colourMessage, reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(control))
                                     : 0;
  return answer != 0 ? reinterpret_cast<HBRUSH>(answer) : GetSysColorBrush(systemColour);
}

LRESULT ControlDefaults(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      if (auto window = WindowRegistry::Instance().FindQuietly(control)) window->font = reinterpret_cast<HFONT>(wParam);
      if (lParam != 0) InvalidateRect(control, nullptr, TRUE);
      return 0;
    case WM_GETFONT: {
      auto window = WindowRegistry::Instance().FindQuietly(control);
      return window != nullptr ? reinterpret_cast<LRESULT>(window->font) : 0;
    }
    case WM_SETTEXT:
      // DefWindowProcW stores the new text first, so the repaint asked for next shows it.
      DefWindowProcW(control, message, wParam, lParam);
      InvalidateRect(control, nullptr, TRUE);
      return TRUE;
    case WM_ENABLE:
      InvalidateRect(control, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProcW(control, message, wParam, lParam);
  }
}

bool OnControl(HWND control, LPARAM point) {
  RECT client;
  GetClientRect(control, &client);
  // The words are read as signed, because a captured mouse can be left of or above the control:
  // 0xFFFB is -5, not 65531.
  const POINT at{static_cast<SHORT>(LOWORD(point)), static_cast<SHORT>(HIWORD(point))};
  return IsRectEmpty(&client) || PtInRect(&client, at);
}

}  // namespace user
