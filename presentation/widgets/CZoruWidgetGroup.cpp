/*
 * Ties a set of widgets to one dialog window and routes that window's messages to them by control
 * id. Widgets are added first; AttachWindow then binds the window, which commands, notifications
 * and context menus need to find their child controls. HandleMessage unpacks a message and hands
 * it to the helper that finds the widget concerned. The map, walked in ascending id order, serves
 * that dispatch and the revert, while the list keeps the order of adding. Titles, features and
 * help come through the owner, which may be null and is checked before use.
 */
#include "presentation/widgets/CZoruWidgetGroup.h"

#include <cstring>
#include <vector>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "common/ownership/LocalBlock.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/widgets/CZoruRadioButton.h"
#include "presentation/widgets/IZoruWidgetOwner.h"
#include "presentation/widgets/WidgetTypes.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"

namespace {

constexpr size_t kNameChars = 260;
constexpr DWORD kTitleChars = 256;
constexpr int kHelpFeature = 6057;
constexpr UINT kOwnerDrawnListItemHeight = 54;
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr int kCancelEnd = 2;

// HelpIdOfControl casts a widget to CZoruRadioButton on the strength of this test alone.
bool IsRadio(CZoruWidget* widget) { return widget->GetCtrlType() == WidgetType::RadioButton; }

}  // namespace

// The low three bits of the kind become the flags. Kind 2 gives ContextHelp alone, 7 (all three
// bits) and 11 (binary 1011, so 3) give SheetPage and ContextHelp, and 12 (binary 1100, so 4)
// gives neither.
CZoruWidgetGroup::CZoruWidgetGroup(int windowId, int windowHelp, int kind, int titleStringId, LPCWSTR name)
    : m_kindFlags(kind & 7), m_kind(kind), m_help(windowHelp), m_windowId(windowId), m_titleStringId(titleStringId) {
  if (name != nullptr) m_name.assign(name, std::char_traits<char16_t>::length(name));
  // Keeps at most 259 characters, which leaves room for a terminator in a buffer of 260.
  if (m_name.size() > kNameChars - 1) m_name.resize(kNameChars - 1);
}

// The widget gets the owner the group has at this moment. SetOwner only stores its pointer and
// does not reach widgets added before, so the owner has to be set first. The group keeps the bare
// pointer, so the widget must outlive its use here.
CZoruWidgetGroup* CZoruWidgetGroup::AddWidget(CZoruWidget* widget) {
  if (widget == nullptr) return this;
  m_widgets[widget->GetControlID()] = widget;
  // With a duplicate id the map entry is replaced but the list keeps both widgets. The earlier one
  // then gets no more commands, yet still counts in HideUnusedControls and still hears double
  // clicks.
  m_widgetList.push_back(widget);
  widget->SetNotifier(m_owner);
  widget->SetPageInfo(this);
  return this;
}

CZoruWidget* CZoruWidgetGroup::WidgetOf(int controlId) const {
  auto found = m_widgets.find(controlId);
  return found != m_widgets.end() ? found->second : nullptr;
}

void CZoruWidgetGroup::FillPropSheetPage(PROPSHEETPAGEW* page, HMODULE resources) {
  if (page == nullptr) return;
  std::memset(page, 0, sizeof(*page));
  page->dwSize = sizeof(*page);
  page->dwFlags = PSP_USETITLE;
  page->hInstance = reinterpret_cast<HINSTANCE>(resources);
  // A template given by number has to fit in 16 bits, so the higher bits of the window id are
  // dropped.
  page->pszTemplate = MAKEINTRESOURCEW(m_windowId & 0xFFFF);
  if (m_owner != nullptr) {
    // LPTR zeroes the block, so the text is terminated even when no title is loaded, and the copy
    // of at most 255 characters below leaves the last zero standing.
    LocalBlock title(LocalAlloc(LPTR, kTitleChars * sizeof(WCHAR)));
    if (!title) throw std::bad_alloc();
    auto* text = static_cast<WCHAR*>(title.get());
    CStringLocalize* localizer = m_owner->GetStringLocalizer();
    if (m_titleStringId != 0) {
      const DWORD id = static_cast<DWORD>(m_titleStringId);
      // A title not found leaves the page untitled.
      if (localizer != nullptr) static_cast<void>(localizer->LoadStringById(&id, text, kTitleChars, nullptr));
    } else {
      const size_t chars = std::min<size_t>(m_name.size(), kTitleChars - 1);
      std::memcpy(text, m_name.data(), chars * sizeof(WCHAR));
    }
    // Releasing gives the block up to the caller; until here the LocalBlock holds it, so an
    // exception would not leak it.
    page->pszTitle = static_cast<LPCWSTR>(title.release());
  }
  // Carries the group along with the page, so that whoever receives the record can get back to it.
  page->lParam = reinterpret_cast<LPARAM>(this);
}

// Binding again to the same window does nothing, while a different window replaces the old one and
// rebuilds the list of template controls.
void CZoruWidgetGroup::AttachWindow(HWND window) {
  if (window == nullptr || window == m_window) return;
  // Only a dialog that is not a sheet page gets the help button in its caption: flags 2 pass,
  // flags 3 and 7 do not.
  if ((m_kindFlags & GroupFlag::ContextHelp) != 0 && (m_kindFlags & GroupFlag::SheetPage) == 0) {
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
  }
  m_kindFlags |= GroupFlag::Bound;
  m_window = window;
  // The template's own controls, before the widgets add windows of their own.
  m_templateControls.clear();
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    m_templateControls.push_back(child);
  }
  for (auto& [id, widget] : m_widgets) {
    // The value is saved before the widget meets the window, so what is saved is the value it held
    // before binding. The label comes last, when the widget is already attached.
    widget->SaveValue();
    widget->AttachWindow(window);
    widget->SetLabelText(window, nullptr);
  }
}

void CZoruWidgetGroup::HideUnusedControls() {
  // The tree-view pages are the property sheet's; their controls are not the layout's.
  if (m_kind == GroupKind::DocumentTree || m_kind == GroupKind::DeviceTree) return;
  for (HWND control : m_templateControls) {
    // The handles were collected at binding, and a control may have been destroyed since.
    if (!IsWindow(control)) continue;
    const int controlId = GetDlgCtrlID(control);
    bool used = false;
    for (CZoruWidget* widget : m_widgetList) used = used || widget->UsesControl(controlId);
    // A control no layout row places would show the template's placeholder text.
    if (used) continue;
    // The focus moves to the dialog first, because a hidden or disabled control would otherwise
    // keep the keyboard.
    if (GetFocus() == control) SetFocus(m_window);
    ShowWindow(control, SW_HIDE);
    EnableWindow(control, FALSE);
  }
}

INT_PTR CZoruWidgetGroup::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, int, HWND dialog) {
  switch (message) {
    // Closing the window is treated as a click on the control IDCANCEL: the code 0 passed here
    // equals BN_CLICKED.
    case WM_CLOSE:
      // The window message is answered as handled whatever the widgets made of it.
      static_cast<void>(ProcessNotificationMessage(IDCANCEL, 0, 0));
      return 1;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Looked up, never inserted: an owner-drawn control without widget is left undrawn.
      if (item != nullptr && !m_widgets.empty() && item->CtlID != 0) {
        if (CZoruWidget* widget = WidgetOf(static_cast<int>(item->CtlID))) widget->DrawItem(item);
      }
      return 1;
    }
    case WM_MEASUREITEM:
      return MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_NOTIFY: {
      // The window message is answered as handled whatever the widgets made of it.
      static_cast<void>(OnNotify(LOWORD(wParam), reinterpret_cast<const NMHDR*>(lParam), 0));
      return 1;
    }
    case WM_HELP: {
      const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
      if (help == nullptr) return 0;
      HWND item = reinterpret_cast<HWND>(help->hItemHandle);
      return ShowHelpFor(item, GetDlgCtrlID(item));
    }
    case WM_CONTEXTMENU: {
      // Screen coordinates can be negative with several monitors, so the words are sign-extended:
      // 0xFFF6 has to become -10, not 65526.
      POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      ScreenToClient(m_window, &point);
      HWND child = RealChildWindowFromPoint(m_window, point);
      if (child == nullptr || child == m_window) return 0;
      // A window nested one level deeper is replaced by its parent, since widgets are registered
      // by the ids of the dialog's direct children.
      if (GetParent(child) != m_window) child = GetParent(child);
      return ShowHelpFor(child, GetDlgCtrlID(child));
    }
    case WM_COMMAND:
      // The window message is answered as handled whatever the widgets made of it.
      static_cast<void>(ProcessNotificationMessage(LOWORD(wParam), HIWORD(wParam), 0));
      return 1;
    case WM_TIMER:
      return 1;
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
      return 1;
    case WM_CTLCOLORLISTBOX:
      return OnListBoxColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORSTATIC: {
      CZoruWidget* widget = WidgetOf(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
      if (widget != nullptr && widget->GetCtrlType() == WidgetType::StaticOwnerDrawnControlWithHyperLink) {
        SetTextColor(reinterpret_cast<HDC>(wParam), kLinkColour);
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      // The high bit of the key state tells that Ctrl is held down; a plain double click is
      // answered but reaches no widget.
      if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) OnControlDoubleClick(lParam);
      return 1;
    default:
      (void)dialog;
      return 0;
  }
}

// Other owner-drawn types, such as combo boxes, keep the height they came with.
INT_PTR CZoruWidgetGroup::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item != nullptr && item->CtlType == ODT_LISTBOX) item->itemHeight = kOwnerDrawnListItemHeight;
  return 1;
}

INT_PTR CZoruWidgetGroup::OnListBoxColour(HDC dc, HWND listBox) {
  CZoruWidget* widget = WidgetOf(GetDlgCtrlID(listBox));
  if (widget == nullptr || widget->GetCtrlType() != WidgetType::OwnerDrawnDynamicListBox) return 0;
  const COLORREF colour = GetSysColor(COLOR_WINDOW);
  // The brush belongs to this scope and ends with it, so its handle must not be returned as the
  // answer to the message.
  GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  if (GetFocus() == listBox) {
    RECT client;
    GetClientRect(listBox, &client);
    FillRect(dc, &client, brush.get());
  } else {
    SetDCBrushColor(dc, colour);
  }
  SetTextColor(dc, RGB(0, 0, 0));
  return 0;
}

// The message carries client coordinates, but the widgets are given a screen point. All in the
// list get it, and each decides whether the point concerns it.
void CZoruWidgetGroup::OnControlDoubleClick(LPARAM clientPoint) {
  POINT point{static_cast<SHORT>(LOWORD(clientPoint)), static_cast<SHORT>(HIWORD(clientPoint))};
  ClientToScreen(m_window, &point);
  for (CZoruWidget* widget : m_widgetList) widget->OnControlDoubleClick(point);
}

// Walks the whole map rather than looking up one widget, because a command also concerns widgets
// other than its sender. A click on a radio option such as 1761 has no map entry of its own and is
// heard through its group's widget 1759. A command from an id that is no child of the window is
// refused with ERROR_INVALID_DATA.
BOOL CZoruWidgetGroup::ProcessNotificationMessage(int controlId, int code, int) {
  HWND child = m_window != nullptr ? GetDlgItem(m_window, controlId) : nullptr;
  if (child == nullptr) {
    Refuse(u"CZoruWidgetGroup::ProcessNotificationMessage", __LINE__, ERROR_INVALID_DATA, u"hwndChild is invalid");
    return FALSE;
  }
  CZoruWidget* commanded = WidgetOf(controlId);
  // Settled before the walk, because a tree with a lower id than the button is visited first and
  // must already know whether to commit.
  const bool cancelled = commanded != nullptr && commanded->GetEndControl() == kCancelEnd;
  for (auto& [id, widget] : m_widgets) {
    // AddWidget skips null and WidgetOf does not insert, so the map holds no null entries;
    // RevertAll and HelpIdOfControl rely on that without a check.
    if (widget == nullptr) {
      ZLogMessage(LogLevel::Warning, u"CZoruWidgetGroup::ProcessNotificationMessage", __LINE__,
                  u"pZoruWidget is invalid");
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    if (widget->GetControlID() == controlId) {
      widget->OnControlNotify(controlId, child, code, 0);
      if (m_owner != nullptr && m_owner->GetFeatureForControl(controlId) == kHelpFeature) {
        IZoruConfigUICallbacksIntf* callbacks = m_owner->GetOwnerCallbacks();
        DWORD helpId = 0;
        if (callbacks != nullptr) {
          if (callbacks->GetHelpID(kHelpFeature, &helpId, 0) == ZORU_SUCCESS) {
            // The plug-in's answer changes nothing here: the message is handled either way.
            static_cast<void>(callbacks->ShowHelp(child, helpId));
          }
        }
        // Help ends the command here, so widgets with higher ids do not hear of it; those with
        // lower ids already have.
        return TRUE;
      }
    }
    if (IsRadio(widget)) {
      // Every radio group hears every command and decides itself whether one of its buttons sent it.
      widget->OnControlNotify(controlId, child, code, 0);
    } else if (widget->GetCtrlType() == WidgetType::TreeViewCtrl && !cancelled) {
      widget->CommitSelection();
    }
  }
  return TRUE;
}

// Only tree views get notifications. The codes are unsigned forms of negative numbers, so the cast
// turns NM_CLICK back into -2. TRUE means that the control exists, not that a widget took the
// notification.
BOOL CZoruWidgetGroup::OnNotify(int controlId, const NMHDR* header, int) {
  HWND child = m_window != nullptr ? GetDlgItem(m_window, controlId) : nullptr;
  if (child == nullptr) return FALSE;
  for (auto& [id, widget] : m_widgets) {
    if (widget == nullptr) return FALSE;
    if (widget->GetCtrlType() == WidgetType::TreeViewCtrl && widget->GetControlID() == controlId) {
      widget->OnControlNotify(controlId, child, header != nullptr ? static_cast<int>(header->code) : 0, 0);
    }
  }
  return TRUE;
}

void CZoruWidgetGroup::OnScroll(HWND scrollBar, int request, int position) {
  if (m_widgets.empty()) return;
  const int controlId = GetDlgCtrlID(scrollBar);
  // The request goes out negated in the place of the notification code: SB_LINEDOWN (1) arrives as
  // -1, SB_THUMBTRACK (5) as -5. The position uses the last argument, which is 0 for commands.
  if (CZoruWidget* widget = WidgetOf(controlId)) widget->OnControlNotify(controlId, scrollBar, -request, position);
}

// A radio option answers with the help id of its own row, any other control with the one the
// plug-in gives for its feature. The radio test comes first because an option's id is not the id
// its widget is registered under. 0 stands for no help, also when the plug-in fails.
int CZoruWidgetGroup::HelpIdOfControl(int controlId) {
  for (auto& [id, widget] : m_widgets) {
    if (IsRadio(widget) && static_cast<CZoruRadioButton*>(widget)->FindButton(controlId, nullptr) != nullptr) {
      return widget->GetHelpID(controlId);
    }
    if (widget->GetControlID() == controlId) {
      IZoruConfigUICallbacksIntf* callbacks = m_owner != nullptr ? m_owner->GetOwnerCallbacks() : nullptr;
      if (callbacks == nullptr) return 0;
      DWORD helpId = 0;
      if (callbacks->GetHelpID(m_owner->GetFeatureForControl(controlId), &helpId, 0) != ZORU_SUCCESS) return 0;
      return static_cast<int>(helpId);
    }
  }
  return 0;
}

INT_PTR CZoruWidgetGroup::ShowHelpFor(HWND window, int controlId) {
  if (controlId == 0 || m_owner == nullptr) return 0;
  const int helpId = HelpIdOfControl(controlId);
  IZoruConfigUICallbacksIntf* callbacks = m_owner->GetOwnerCallbacks();
  if (helpId == 0 || callbacks == nullptr) return 0;
  // The plug-in's answer changes nothing here: the message is handled either way.
  static_cast<void>(callbacks->ShowHelp(window, static_cast<DWORD>(helpId)));
  return 1;
}

int CZoruWidgetGroup::GetHelpIDAtWindow(HWND window, const POINT* point) {
  // A point, when given, takes precedence over the window passed in.
  if (point != nullptr && m_window != nullptr) window = RealChildWindowFromPoint(m_window, *point);
  if (window == nullptr || window == m_window) return 0;
  if (GetParent(window) != m_window) window = GetParent(window);
  const int controlId = GetDlgCtrlID(window);
  return controlId != 0 ? HelpIdOfControl(controlId) : 0;
}

// Widgets that still have their initial value are not set again. The values go back through
// SetValue with Notify, so the owner hears of each change as if the user had made it.
int CZoruWidgetGroup::RevertAll() {
  for (auto& [id, widget] : m_widgets) {
    if (widget->GetInitialValue() != widget->GetValue()) {
      widget->SetValue(widget->GetInitialValue(), WidgetChange::Force | WidgetChange::Notify, 0);
    }
    IZoruConfigUICallbacksIntf* callbacks = m_owner != nullptr ? m_owner->GetOwnerCallbacks() : nullptr;
    // This happens within the same walk, so a cancel button with id 1210 notifies its feature
    // before widgets 1758 and 1759 are reverted.
    if (widget->GetEndControl() == kCancelEnd && widget->GetFeatureID() != 0 && callbacks != nullptr) {
      // The plug-in's answer changes nothing here: the message is handled either way.
      static_cast<void>(callbacks->OnFeatureNotify(static_cast<DWORD>(widget->GetFeatureID())));
    }
  }
  return 0;
}

int CZoruWidgetGroup::GetEndControlOf(WPARAM command) {
  for (auto& [id, widget] : m_widgets) {
    // The whole command word is compared, notification code included: id 1210 with code 1 is 66746
    // and matches nothing. Going through UINT keeps a negative id from being widened to 64 bits of
    // sign.
    if (static_cast<WPARAM>(static_cast<UINT>(widget->GetControlID())) == command) return widget->GetEndControl();
  }
  return 0;
}
