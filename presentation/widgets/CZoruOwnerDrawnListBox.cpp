/*
 * Paints list items as a filled background, up to three lines of text and a transparent bitmap.
 * AddItem stores records in m_list, UpdateValue shows them in the control, and DrawItem finds a
 * record by the item's index. DrawItem first settles the record's displayState, since ColoursOf
 * picks the colours from it, then calls DrawLines and DrawBitmap. The text colours of the item's
 * device context are put back once the text is drawn.
 */
#include "presentation/widgets/CZoruOwnerDrawnListBox.h"

#include <array>

#include "common/ownership/GdiObjects.h"
#include "presentation/widgets/ItemFont.h"
#include "presentation/widgets/TextWrap.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

namespace {

constexpr int kNormalItem = 2;
constexpr int kSelectedItem = 6;
constexpr int kFocusedItem = 7;
constexpr int kListTextOffset = 51;
constexpr int kListTextMargins = 76;
constexpr int kTwoLineSpread = 7;
constexpr int kThreeLineSpread = 14;
constexpr int kBitmapLeft = 2;
constexpr int kBitmapTop = 3;

struct ItemColours {
  COLORREF brush;
  COLORREF background;
  COLORREF text;
};

// The default case takes the brush from the context's current background colour, so this must run
// before DrawItem changes that colour.
ItemColours ColoursOf(int state, HDC dc) {
  switch (state) {
    case kFocusedItem:
      return {GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
    case kSelectedItem:
      return {GetSysColor(COLOR_INACTIVEBORDER), GetSysColor(COLOR_INACTIVEBORDER), GetSysColor(COLOR_GRAYTEXT)};
    default:
      return {GetBkColor(dc), GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
  }
}

}  // namespace

CZoruOwnerDrawnListBox::CZoruOwnerDrawnListBox(CZoruWidgetInfo& info)
    : CZoruListBox(info), m_listBitmapId(info.GetBitmapID()) {}

void CZoruOwnerDrawnListBox::AddItem(int optionId, LPCWSTR text, int bitmapId) {
  if (optionId == 0) return;
  auto record = std::make_unique<OwnerDrawnListItems::Record>();
  record->bitmapId = bitmapId;
  record->text = RecordText(text);
  record->displayState = kNormalItem;
  // Each option goes in front of the earlier ones: adding A, B and C lists them as C, B, A.
  m_list.PushFront(optionId, std::move(record));
}

void CZoruOwnerDrawnListBox::SetValue(int value, DWORD flags, LONG_PTR extra) {
  SetValueRefreshing(value, flags, extra);
}

void CZoruOwnerDrawnListBox::UpdateValue() {
  if (HWND control = ControlWindow()) m_list.Show(control, m_value);
}

int CZoruOwnerDrawnListBox::OnControlNotify(int controlId, HWND, int, LONG_PTR) {
  return AcceptNotification(controlId);
}

void CZoruOwnerDrawnListBox::DrawLines(HDC dc, const std::u16string& text, const RECT& area) {
  ItemFont font(dc, m_dialog);
  const int x = 2 * (LOWORD(GetDialogBaseUnits()) / 4) + kListTextOffset;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The top of the middle line: an area from 0 to 40 with 16-pixel text gives 12. Two lines then
  // start at 5 and 19, three at -2, 12 and 26, and ETO_CLIPPED cuts what leaves the area.
  const int y = (area.top + area.bottom - metrics.tmHeight) / 2;
  const int available = area.right - area.left - kListTextMargins;
  const auto put = [&](int lineY, const std::u16string& line) {
    ExtTextOutW(dc, x, lineY, ETO_CLIPPED, &area, line.c_str(), static_cast<UINT>(line.size()), nullptr);
  };
  LONG width = 0;
  // If the width cannot be measured, the text goes out as one clipped line.
  if (!TextWrap::Width(dc, text, &width) || width <= available) {
    put(y, text);
    return;
  }
  const size_t firstBreak = TextWrap::BreakIndex(dc, text, available);
  const std::u16string first = text.substr(0, firstBreak);
  const std::u16string rest = text.substr(firstBreak);
  LONG restWidth = 0;
  // A third line needs a remainder that has more characters than the first line and is also too
  // wide; otherwise it stays whole on the second line and is clipped. The third line is not split
  // again.
  if (rest.size() > first.size() && TextWrap::Width(dc, rest, &restWidth) && restWidth > available) {
    const size_t secondBreak = TextWrap::BreakIndex(dc, rest, available);
    put(y - kThreeLineSpread, first);
    put(y, rest.substr(0, secondBreak));
    put(y + kThreeLineSpread, rest.substr(secondBreak));
    return;
  }
  put(y - kTwoLineSpread, first);
  put(y + kTwoLineSpread, rest);
}

void CZoruOwnerDrawnListBox::DrawBitmap(HDC dc, int bitmapId, const RECT& area) {
  auto module = reinterpret_cast<HINSTANCE>(ResourceModule());
  if (module == nullptr || bitmapId == 0) return;
  GdiObject<HBITMAP> bitmap(LoadBitmapW(module, MAKEINTRESOURCEW(bitmapId)));
  BITMAP size{};
  if (!bitmap || GetObjectW(bitmap.get(), sizeof(size), &size) == 0) return;
  MemoryDC picture(CreateCompatibleDC(dc));
  // Locals are destroyed in reverse order, so the selection ends before the context and the bitmap
  // are released; GDI does not delete a bitmap that is still selected.
  SelectedObject selected(picture.get(), bitmap.get());
  // The colour of the top-left pixel is transparent.
  const COLORREF transparent = GetPixel(picture.get(), 0, 0);
  TransparentBlt(dc, area.left + kBitmapLeft, area.top + kBitmapTop, size.bmWidth, size.bmHeight, picture.get(), 0, 0,
                 size.bmWidth, size.bmHeight, transparent);
}

void CZoruOwnerDrawnListBox::DrawItem(const DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->itemID == static_cast<UINT>(-1)) return;
  OwnerDrawnListItems::Record* record = m_list.At(item->itemID);
  if (record == nullptr) return;
  if ((item->itemState & ODS_SELECTED) == 0) {
    record->displayState = kNormalItem;
  } else {
    // The loop resets this record too, so its own state must be set afterwards; then it is the
    // only one marked as selected.
    for (const OwnerDrawnListItems::Entry& entry : m_list.Entries()) entry.record->displayState = kNormalItem;
    record->displayState = (item->itemState & ODS_FOCUS) != 0 ? kFocusedItem : kSelectedItem;
  }
  const ItemColours colours = ColoursOf(record->displayState, item->hDC);
  GdiObject<HBRUSH> brush(CreateSolidBrush(colours.brush));
  FillRect(item->hDC, &item->rcItem, brush.get());
  m_previousBackground = SetBkColor(item->hDC, colours.background);
  m_previousText = SetTextColor(item->hDC, colours.text);
  DrawLines(item->hDC, record->text, item->rcItem);
  SetTextColor(item->hDC, m_previousText);
  SetBkColor(item->hDC, m_previousBackground);
  DrawBitmap(item->hDC, record->bitmapId, item->rcItem);
}
