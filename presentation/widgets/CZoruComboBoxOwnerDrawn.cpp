/*
 * Keeps its own list of options with state, bitmap and icon, fills the combo box from it and
 * paints the entries itself. AddItemEx marks the control for a refill, which the next UpdateValue
 * carries out. Picks and the loss of focus are traced back to an option by comparing upper-cased
 * texts. Painting starts in DrawItem: the item's stored state is updated first, then background,
 * text and image are drawn from it. The label is given the same state, window and owner as the
 * combo box.
 */
#include "presentation/widgets/CZoruComboBoxOwnerDrawn.h"

#include <algorithm>
#include <vector>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "presentation/widgets/CZoruWidgetGroup.h"
#include "presentation/widgets/IZoruWidgetOwner.h"
#include "presentation/widgets/ItemFont.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr size_t kItemTextChars = 259;
// List strings, text searches and painting all use this cut, so an option with 150 characters is
// found again by its first 100.
constexpr size_t kShownTextChars = 100;
constexpr int kMarkedOption = 4;
constexpr int kDrawnSelected = 6;
constexpr int kDrawnFocused = 7;
constexpr int kMarkedLikeConstraint = 8;
constexpr int kBitmapMargin = 3;
constexpr int kLeastImageColumn = 24;
constexpr int kNarrowTextOffset = 4;
constexpr int kNarrowTextWindows[] = {107, 167};
constexpr int kWarningIconSide = 32;
constexpr LPCWSTR kFindMethod = u"CZoruComboBoxOwnerDrawn::UIGetZoruOptionIDfromOptionIndex";

bool Marked(int state) { return state == kMarkedOption || state == kMarkedLikeConstraint; }

std::u16string ShownText(const std::u16string& text) { return text.substr(0, kShownTextChars); }

// The control's device context for a while.
class ControlDC {
 public:
  explicit ControlDC(HWND control) : m_control(control), m_dc(GetDC(control)) {}
  ~ControlDC() {
    if (m_dc != nullptr) ReleaseDC(m_control, m_dc);
  }
  ControlDC(const ControlDC&) = delete;
  ControlDC& operator=(const ControlDC&) = delete;
  HDC get() const { return m_dc; }

 private:
  HWND m_control;
  HDC m_dc;
};

}  // namespace

CZoruComboBoxOwnerDrawn::CZoruComboBoxOwnerDrawn(CZoruWidgetInfo& info) : CZoruComboBox(info), m_label(info) {}

// Stores the option and loads its bitmap only to measure it: a width of 16 plus the margin of 3
// asks for a column of 19. A hidden option is not stored, yet its bitmap still widens the column.
void CZoruComboBoxOwnerDrawn::AddItemEx(int optionId, LPCWSTR text, int bitmapId, int iconId, int optionState, int) {
  if (text == nullptr) return;
  if (optionState != OptionState::Hidden) {
    std::u16string kept(text);
    if (kept.size() > kItemTextChars) kept.resize(kItemTextChars);
    m_items.push_front(ImageItem{optionId, std::move(kept), optionState, bitmapId, iconId});
    m_reload = true;
  }
  HMODULE module = ResourceModule();
  if (bitmapId == 0 || module == nullptr) return;
  GdiObject<HBITMAP> bitmap(LoadBitmapW(reinterpret_cast<HINSTANCE>(module), MAKEINTRESOURCEW(bitmapId)));
  BITMAP size{};
  if (!bitmap || GetObjectW(bitmap.get(), sizeof(size), &size) == 0) return;
  m_imageColumnWidth = std::max(m_imageColumnWidth, static_cast<int>(size.bmWidth) + kBitmapMargin);
}

void CZoruComboBoxOwnerDrawn::ClearItems() { m_items.clear(); }

void CZoruComboBoxOwnerDrawn::SetValue(int value, DWORD flags, LONG_PTR extra) {
  if (value == m_value && (flags & WidgetChange::Force) == 0) {
    // The control is brought back to the value it shows.
    UpdateValue();
    return;
  }
  // Force lets an unchanged value through, which OnFocusLost relies on to report the entry already
  // shown.
  CZoruComboBox::SetValue(value, flags, extra);
}

void CZoruComboBoxOwnerDrawn::UpdateValue() {
  HWND control = ControlWindow();
  if (control == nullptr) return;
  if (m_reload) {
    SendMessageW(control, CB_RESETCONTENT, 0, 0);
    for (const ImageItem& item : m_items) {
      if (item.text.empty()) continue;
      const std::u16string shown = ShownText(item.text);
      SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    m_reload = false;
  }
  int shownOption = m_value;
  if (shownOption < 0) {
    // While text is typed the feature's default stands for the value.
    DWORD defaultOption = 0;
    IZoruSnapShot* snapshot = m_notifier != nullptr ? m_notifier->GetSnapShot() : nullptr;
    if (snapshot == nullptr || snapshot->GetDefaultOption(static_cast<DWORD>(m_featureId), &defaultOption) != 0) {
      defaultOption = 0;
    }
    shownOption = static_cast<int>(defaultOption);
  }
  auto item =
      std::find_if(m_items.begin(), m_items.end(), [&](const ImageItem& each) { return each.optionId == shownOption; });
  // A value without an entry leaves the selection and m_currentIndex as they were, unlike the base
  // class, which falls back to the first entry.
  if (item == m_items.end()) return;
  const std::u16string shown = ShownText(item->text);
  m_currentIndex = static_cast<int>(
      SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(shown.c_str())));
  if (m_currentIndex != CB_ERR) SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(m_currentIndex), 0);
}

void CZoruComboBoxOwnerDrawn::SetState(int state) {
  CZoruWidget::SetState(state);
  m_label.SetState(state);
}

void CZoruComboBoxOwnerDrawn::UpdateState() {
  CZoruComboBox::UpdateState();
  m_label.UpdateState();
}

void CZoruComboBoxOwnerDrawn::AttachWindow(HWND dialog) {
  CZoruComboBox::AttachWindow(dialog);
  m_label.AttachWindow(dialog);
}

void CZoruComboBoxOwnerDrawn::SetNotifier(IZoruWidgetOwner* notifier) {
  CZoruComboBox::SetNotifier(notifier);
  m_label.SetNotifier(notifier);
}

void CZoruComboBoxOwnerDrawn::SetLabelText(HWND dialog, LPCWSTR) { m_label.ShowText(dialog); }

// Goes by text and not by index, so of items with one text the first is returned, and null when
// none matches. The pointer leads into m_items and must not be used after ClearItems.
CZoruComboBoxOwnerDrawn::ImageItem* CZoruComboBoxOwnerDrawn::UIGetZoruOptionIDfromOptionIndex() {
  const auto upper = [](const std::u16string& text) {
    DWORD processed = 0;
    std::u16string mapped = UpperCase(text, &processed);
    // CharUpperBuffW returns how many characters it handled; a differing count is logged and the
    // text is compared as it came out.
    if (processed != text.size()) {
      ZLogMessage(LogLevel::Warning, kFindMethod, __LINE__, u"Failed to Convert String(%s) to Uppercase.",
                  text.c_str());
    }
    return mapped;
  };
  const std::u16string selected = upper(GetSelectedText());
  for (ImageItem& item : m_items) {
    if (upper(ShownText(item.text)) != selected) continue;
    // Negative ids are stored as -1; 0 stays 0 here, while the base class turns it into -1 too.
    if (item.optionId < 0) item.optionId = -1;
    return &item;
  }
  return nullptr;
}

void CZoruComboBoxOwnerDrawn::TakeSelection() {
  if (const ImageItem* item = UIGetZoruOptionIDfromOptionIndex()) SetValue(item->optionId, WidgetChange::Notify, 0);
}

void CZoruComboBoxOwnerDrawn::OnFocusLost(HWND control) {
  if (m_currentIndex == -1) {
    // Only typing ends in -2; a look at a list without an entry of the current option changes nothing.
    if (Typeable(control)) SetValue(-2, WidgetChange::Notify | WidgetChange::Force, 0);
    return;
  }
  // The index is read afresh, so that the entry reported is the one the control has selected at
  // this moment.
  m_currentIndex = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
  if (const ImageItem* item = UIGetZoruOptionIDfromOptionIndex()) {
    SetValue(item->optionId, WidgetChange::FocusLost | WidgetChange::Force | WidgetChange::Notify, 0);
  }
}

void CZoruComboBoxOwnerDrawn::OnDropDown(HWND control) {
  ControlDC dc(control);
  if (dc.get() == nullptr) return;
  LONG widest = 0;
  const auto count = static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const auto length = static_cast<int>(SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
    if (length == CB_ERR) continue;
    std::vector<WCHAR> text(static_cast<size_t>(length) + 1, 0);
    SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    SIZE extent{};
    if (GetTextExtentPoint32W(dc.get(), text.data(), length, &extent)) widest = std::max(widest, extent.cx);
  }
  // A widest text of 200 pixels, edges of 2 and a scroll bar of 17 give 200 + 4 + 17 = 221.
  const LONG width = widest + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
  SendMessageW(control, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

// The result is stored in the item and so affects later draws. State 2 drawn with focus and
// selection is first set to 7, then to 6, so the selection wins. A disabled item also becomes 6
// once drawn selected, while the marked states 4 and 8 stay.
int CZoruComboBoxOwnerDrawn::StateWhenDrawn(ImageItem& item, UINT itemState) {
  // Both rules look at the state the item had before this draw.
  const int before = item.state;
  if ((itemState & ODS_FOCUS) != 0 && !Marked(before)) item.state = kDrawnFocused;
  if ((itemState & ODS_SELECTED) != 0 && before != OptionState::Hidden && !Marked(before)) {
    item.state = kDrawnSelected;
  }
  return item.state;
}

// Highlights a marked or drawn-selected item only while this draw has it selected, and a
// drawn-focused one only while it has the focus: state 6 without ODS_SELECTED gets the normal
// background.
void CZoruComboBoxOwnerDrawn::DrawItemBackground(HDC dc, const RECT& area, int state, UINT itemState,
                                                 bool* highlighted) {
  const bool selected = (itemState & ODS_SELECTED) != 0;
  *highlighted = ((Marked(state) || state == kDrawnSelected) && selected) ||
                 (state == kDrawnFocused && (itemState & ODS_FOCUS) != 0);
  // Without a highlight the brush takes the DC's present background colour, so it must be made
  // before SetBkColor changes that.
  GdiObject<HBRUSH> brush(CreateSolidBrush(*highlighted ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(dc)));
  const COLORREF text = SetTextColor(dc, GetSysColor(*highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const COLORREF background = SetBkColor(dc, GetSysColor(*highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(dc, &area, brush.get());
  // The setters return the former colour, or CLR_INVALID on failure, which must not be kept for
  // DrawItemText.
  if (text != CLR_INVALID) m_savedText = text;
  if (background != CLR_INVALID) m_savedBackground = background;
}

int CZoruComboBoxOwnerDrawn::DrawItemText(HDC dc, const ImageItem& item, bool highlighted, bool disabled,
                                          const RECT& area) {
  const std::u16string text = ShownText(item.text);
  if (highlighted && !disabled) {
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  } else {
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  }
  int result = 0;
  {
    ItemFont font(dc, m_dialog);
    // A bitmap 16 pixels wide asked for 19, which is raised to 24 here.
    m_imageColumnWidth = std::max(m_imageColumnWidth, kLeastImageColumn);
    const int baseX = LOWORD(GetDialogBaseUnits()) / 4;
    const int windowId = m_page != nullptr ? m_page->WindowID() : 0;
    const bool narrow = std::find(std::begin(kNarrowTextWindows), std::end(kNarrowTextWindows), windowId) !=
                        std::end(kNarrowTextWindows);
    // With a base unit of 8 pixels baseX is 2, so the text starts at 26 beside a column of 24, or
    // at 6 on the narrow windows.
    const int x = baseX + (narrow ? kNarrowTextOffset : m_imageColumnWidth);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // Centres the text: a row from 0 to 120 and a text height of 16 give (120 - 16) / 2 = 52.
    const int y = (area.top + area.bottom - metrics.tmHeight) / 2;
    if (!ExtTextOutW(dc, x, y, ETO_CLIPPED, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr)) {
      result = static_cast<int>(ZORU_FAILURE);
    }
  }
  if (m_savedText != 0) SetTextColor(dc, m_savedText);
  if (m_savedBackground != 0) SetBkColor(dc, m_savedBackground);
  return result;
}

void CZoruComboBoxOwnerDrawn::DrawItemImage(HDC dc, const ImageItem& item, const RECT& area) {
  auto module = reinterpret_cast<HINSTANCE>(ResourceModule());
  if (module == nullptr) return;
  if (item.bitmapId != 0) {
    GdiObject<HBITMAP> bitmap(LoadBitmapW(module, MAKEINTRESOURCEW(item.bitmapId)));
    BITMAP size{};
    if (bitmap && GetObjectW(bitmap.get(), sizeof(size), &size) != 0) {
      const int height = area.bottom - area.top;
      const int y = area.top + (height / 2 - size.bmHeight / 2);
      // The state is the one StateWhenDrawn has stored, so the bitmap of an entry once drawn
      // selected no longer gets the disabled look.
      DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap.get()), 0, area.left, y, size.bmWidth,
                 size.bmHeight, DST_BITMAP | (item.state == OptionState::Disabled ? DSS_DISABLED : DSS_NORMAL));
    }
  }
  if (!Marked(item.state)) return;
  IconHandle icon(static_cast<HICON>(
      LoadImageW(module, MAKEINTRESOURCEW(item.iconId), IMAGE_ICON, kWarningIconSide, kWarningIconSide, 0)));
  if (icon) {
    DrawIconEx(dc, area.left, area.top, icon.get(), kWarningIconSide, kWarningIconSide, 0, nullptr, DI_NORMAL);
  }
}

void CZoruComboBoxOwnerDrawn::DrawItem(const DRAWITEMSTRUCT* item) {
  // Windows sends an itemID of -1 for a box without a current entry. The index serves directly as
  // a place in m_items, so control and list must be in the same order.
  if (item == nullptr || item->itemID == static_cast<UINT>(-1) || item->itemID >= m_items.size()) return;
  ImageItem& drawn = m_items[item->itemID];
  const int state = StateWhenDrawn(drawn, item->itemState);
  bool highlighted = false;
  // The background fills the whole row, so it must be painted before text and image.
  DrawItemBackground(item->hDC, item->rcItem, state, item->itemState, &highlighted);
  DrawItemText(item->hDC, drawn, highlighted, state == OptionState::Disabled, item->rcItem);
  DrawItemImage(item->hDC, drawn, item->rcItem);
}
