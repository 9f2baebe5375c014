/*
 * Paints option records as wrapped text with an optional icon and turns mouse presses back into
 * records. AddItem fills m_list, UpdateValue hands it to the list control, and DrawItem paints one
 * record at a time. DrawItem places an item where the previous one ended, not by its item
 * rectangle, and notes the tops in m_itemTops. SubclassProcedure catches presses and OnPress looks
 * them up in those tops, so a press finds an item only after drawing, and the items must be drawn
 * from index 0 upwards.
 */
#include "presentation/widgets/CZoruOwnerDrawnDynamicListBox.h"

#include <algorithm>
#include <string>

#include "common/diagnostics/ZLog.h"
#include "common/ownership/GdiObjects.h"
#include "presentation/widgets/ControlSubclass.h"
#include "presentation/widgets/TextWrap.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// One pointer serves all lists of this class: Attach receives its address, and SubclassProcedure
// passes other messages on through it.
WNDPROC g_dynamicListProcedure = nullptr;

constexpr size_t kDrawnTextChars = 200;
constexpr int kTextMargins = 12;
constexpr int kTextOffset = 9;
constexpr int kInfoIconSide = 16;
constexpr int kIconLeft = 1;
constexpr int kIconRight = 13;
constexpr DWORD kMessageCaption = 6005;
constexpr DWORD kMessageChars = 256;
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

CZoruOwnerDrawnDynamicListBox::CZoruOwnerDrawnDynamicListBox(CZoruWidgetInfo& info) : CZoruListBox(info) {}

void CZoruOwnerDrawnDynamicListBox::AddItem(int optionId, LPCWSTR text, int bitmapId, int iconId, int displayState,
                                            int messageStringId) {
  if (optionId == 0 || displayState == OptionState::Hidden) return;
  auto record = std::make_unique<OwnerDrawnListItems::Record>();
  record->bitmapId = bitmapId;
  record->messageStringId = messageStringId;
  record->text = RecordText(text);
  record->iconId = iconId;
  record->displayState = displayState;
  // Added at the end, so a record's place in m_list follows the order of the calls, and skipped
  // options take no place; DrawItem and OnPress both look records up by that place.
  m_list.PushBack(optionId, std::move(record));
}

void CZoruOwnerDrawnDynamicListBox::SetValue(int value, DWORD flags, LONG_PTR extra) {
  SetValueRefreshing(value, flags, extra);
}

void CZoruOwnerDrawnDynamicListBox::UpdateValue() {
  // The old tops belong to the previous contents and could send a press to the wrong record, so
  // they go before the list is shown again.
  m_itemTops.clear();
  if (HWND control = ControlWindow()) m_list.Show(control, m_value);
}

int CZoruOwnerDrawnDynamicListBox::OnControlNotify(int controlId, HWND, int, LONG_PTR) {
  return AcceptNotification(controlId);
}

void CZoruOwnerDrawnDynamicListBox::AttachWindow(HWND dialog) {
  CZoruWidget::AttachWindow(dialog);
  ControlSubclass::Attach(ControlWindow(), SubclassProcedure, &g_dynamicListProcedure, this);
  if (dialog != nullptr) UpdateValue();
}

LRESULT CALLBACK CZoruOwnerDrawnDynamicListBox::SubclassProcedure(HWND control, UINT message, WPARAM wParam,
                                                                  LPARAM lParam) {
  if (message != WM_LBUTTONDOWN) return ControlSubclass::Pass(g_dynamicListProcedure, control, message, wParam, lParam);
  // Never passed on: the selection stays as it is.
  if (auto* widget = ControlSubclass::WidgetOf<CZoruOwnerDrawnDynamicListBox>(control)) {
    widget->OnPress(control, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
  }
  return 1;
}

void CZoruOwnerDrawnDynamicListBox::OnPress(HWND control, int x, int y) {
  if (x >= kIconLeft && x <= kIconRight) {
    // Both ends of the band count and the first match wins: with tops 0 and 16 and a line height
    // of 16, y = 16 hits the first item. Only an item's first line is tested, where its icon is
    // drawn.
    auto hit = std::find_if(m_itemTops.begin(), m_itemTops.end(),
                            [&](int top) { return top <= y && y <= top + m_lineHeight; });
    const OwnerDrawnListItems::Record* record =
        hit != m_itemTops.end() ? m_list.At(static_cast<size_t>(hit - m_itemTops.begin())) : nullptr;
    if (record != nullptr && record->iconId != 0 && record->messageStringId != 0) {
      const std::u16string caption = LocalizedText(static_cast<int>(kMessageCaption), kMessageChars);
      const std::u16string text = LocalizedText(record->messageStringId, kMessageChars);
      if (!caption.empty() && !text.empty()) {
        MessageBoxW(GetForegroundWindow(), text.c_str(), caption.c_str(), MB_ICONINFORMATION);
      }
    }
  }
  InvalidateRect(control, nullptr, TRUE);
}

void CZoruOwnerDrawnDynamicListBox::DrawItem(const DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->itemID == static_cast<UINT>(-1)) return;
  const OwnerDrawnListItems::Record* record = m_list.At(item->itemID);
  if (record == nullptr) return;
  HDC dc = item->hDC;
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, kBlack);
  if ((item->itemState & ODS_SELECTED) != 0) return;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  m_lineHeight = metrics.tmHeight;
  std::u16string lines[3] = {record->text.substr(0, kDrawnTextChars)};
  const int width = item->rcItem.right - item->rcItem.left - kTextMargins;
  bool wrapped = false;
  bool tooWide = false;
  if (TextWrap::WrapText(dc, &lines[0], width, &lines[1], &wrapped, &tooWide) != 0) {
    ZLogMessage(LogLevel::Error, u"CZoruOwnerDrawnDynamicListBox::DrawItem", __LINE__,
                u"WrapText Failed to Execute. Error=%d", static_cast<int>(GetLastError()));
  }
  if (tooWide) {
    // Copied first, because lines[1] is overwritten before the third line is cut from the same
    // text.
    const std::u16string rest = lines[1];
    const size_t split = TextWrap::BreakIndex(dc, rest, width);
    lines[1] = rest.substr(0, split);
    lines[2] = rest.substr(split);
  }
  // The items follow one another line by line.
  const int top = item->itemID == 0 ? 0 : m_lastLineY + m_lineHeight;
  // A repaint reaches the same tops again; adding each only once keeps an index in m_itemTops
  // equal to the record's index.
  if (std::find(m_itemTops.begin(), m_itemTops.end(), top) == m_itemTops.end()) m_itemTops.push_back(top);
  // The division comes first: a horizontal base unit of 8 gives 2 * 2 + 9 = 13.
  const int x = 2 * (LOWORD(GetDialogBaseUnits()) / 4) + kTextOffset;
  // The first line is the item's even when its text is empty: the next item starts below it.
  int y = top;
  // With a line height of 16, three lines at top 0 are written at 0, 16 and 32 and leave
  // m_lastLineY at 32, so the next item starts at 48.
  for (const std::u16string& line : lines) {
    if (line.empty() && y != top) break;
    TextOutW(dc, x, y, line.c_str(), static_cast<int>(line.size()));
    m_lastLineY = y;
    y += m_lineHeight;
  }
  if (record->iconId == 0) return;
  IconHandle icon(
      static_cast<HICON>(LoadImageW(reinterpret_cast<HINSTANCE>(ResourceModule()), MAKEINTRESOURCEW(record->iconId),
                                    IMAGE_ICON, kInfoIconSide, kInfoIconSide, 0)));
  if (icon) DrawIconEx(dc, item->rcItem.left, top, icon.get(), kInfoIconSide, kInfoIconSide, 0, nullptr, DI_NORMAL);
}
