// The common property sheet's tree-view page.
#include "standin/TreeViewPage.h"

#include <map>
#include <mutex>
#include <string>

#include "standin/Screen.h"

namespace standin {

namespace {

constexpr int kPageWidth = 400;
constexpr int kPageHeight = 360;
constexpr int kTreeHeight = 280;
constexpr int kRowHeight = 24;
constexpr int kNumberWidth = 120;
constexpr int kAboutWidth = 80;
// The tree's image of an item whose choice is marked with the warning overlay.
constexpr int kWarningImage = 1;
// The primary language is the low ten bits of a language id, so German as 0x0407 and its regional
// forms share 0x07.
constexpr WORD kPrimaryGerman = 0x07;

std::mutex g_pagesLock;
std::map<HWND, TreeViewPage*> g_pages;

// The lock covers the lookup alone. It is free again before the page runs, because handling one
// message can send another to the same window, and one thread can't lock a std::mutex twice.
TreeViewPage* PageOf(HWND window) {
  std::lock_guard<std::mutex> guard(g_pagesLock);
  auto found = g_pages.find(window);
  return found != g_pages.end() ? found->second : nullptr;
}

bool HasChoices(const OPTTYPE* type) {
  return type != nullptr && (type->Type == TVOT_COMBOBOX || type->Type == TVOT_LISTBOX) && type->pOptParam != nullptr;
}

// An up-down type carries two parameters: the first holds a unit text and the second the range,
// its lowest value in IconID and its highest in lParam. The Count check makes reading pOptParam[1]
// valid.
bool IsNumber(const OPTTYPE* type) {
  return type != nullptr && type->Type == TVOT_UDARROW && type->Count >= 2 && type->pOptParam != nullptr;
}

bool ChoiceMarked(const OPTITEM& item) {
  if (!HasChoices(item.pOptType) || item.Sel < 0 || item.Sel >= item.pOptType->Count) return false;
  return (item.pOptType->pOptParam[item.Sel].Flags & OPTPF_OVERLAY_WARNING_ICON) != 0;
}

// Takes edges, not sizes: {320, 288, 400, 312} becomes a child 80 wide and 24 high. For a child
// window the menu argument is the control's id, which comes back in WM_COMMAND.
HWND MakeChild(HWND page, LPCWSTR className, DWORD style, int id, RECT area) {
  return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, area.left, area.top,
                         area.right - area.left, area.bottom - area.top, page,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

}  // namespace

std::unique_ptr<TreeViewPage> TreeViewPage::Create(const COMPROPSHEETUI* description, HWND sheet) {
  if (description == nullptr || description->cbSize < sizeof(COMPROPSHEETUI)) return nullptr;
  if (description->pOptItem == nullptr && description->cOptItem != 0) return nullptr;
  std::unique_ptr<TreeViewPage> page(new TreeViewPage(*description));
  // Made whole, or let go by its destructor when making it fails on the way (its window with it).
  page->Build(sheet);
  if (page->m_window == nullptr || page->m_tree == nullptr) return nullptr;
  return page;
}

// The tab name wins over the caller's name as the title. The items stay the caller's: the page
// reads and writes them in place through pOptItem, so they must outlive it.
TreeViewPage::TreeViewPage(const COMPROPSHEETUI& description) : m_description(description) {
  if (description.pDlgPage != nullptr && description.pDlgPage->pTabName != nullptr) {
    m_title = description.pDlgPage->pTabName;
  } else if (description.pCallerName != nullptr) {
    m_title = description.pCallerName;
  }
}

void TreeViewPage::Build(HWND sheet) {
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  m_window = CreateHeadlessWindow(&PageProcedure, sheet);
  if (m_window == nullptr) return;
  {
    // The lock ends with this block because SetWindowPos sends messages to PageProcedure, which
    // takes the same lock in PageOf. The entry is made before the children so that their messages
    // reach this page.
    std::lock_guard<std::mutex> guard(g_pagesLock);
    g_pages[m_window] = this;
  }
  SetWindowPos(m_window, nullptr, 0, 0, kPageWidth, kPageHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  m_tree = MakeChild(m_window, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                     TreeId, RECT{0, 0, kPageWidth, kTreeHeight});
  const int below = kTreeHeight + 8;
  // The height of a drop-down box includes its open list, hence six rows. The number field lies at
  // the same place; ShowChoicesOf shows at most one of the two.
  m_choices = MakeChild(m_window, u"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, ChoicesId,
                        RECT{0, below, kPageWidth - kAboutWidth - 8, below + kRowHeight * 6});
  m_number = MakeChild(m_window, u"Edit", ES_NUMBER, NumberId, RECT{0, below, kNumberWidth, below + kRowHeight});
  m_about = MakeChild(m_window, u"Button", BS_PUSHBUTTON, AboutId,
                      RECT{kPageWidth - kAboutWidth, below, kPageWidth, below + kRowHeight});
  // The platform's own words are in the user's UI language.
  SetWindowTextW(m_about, PRIMARYLANGID(GetUserDefaultUILanguage()) == kPrimaryGerman ? u"Info..." : u"About...");
  if ((m_description.Flags & CPSUIF_ABOUT_CALLBACK) == 0) ShowWindow(m_about, SW_HIDE);
  ShowWindow(m_choices, SW_HIDE);
  ShowWindow(m_number, SW_HIDE);
  Reload();
}

TreeViewPage::~TreeViewPage() {
  if (m_window == nullptr) return;
  {
    std::lock_guard<std::mutex> guard(g_pagesLock);
    // Removed before the window is destroyed, so that messages sent during its end go to
    // DefWindowProcW and not to a page that is half gone.
    g_pages.erase(m_window);
  }
  DestroyHeadlessWindow(m_window);
}

OPTITEM* TreeViewPage::Item(int index) const {
  if (index < 0 || index >= m_description.cOptItem) return nullptr;
  return &m_description.pOptItem[index];
}

// Builds the text shown in the tree: "Paper: Letter" for a list, "Copies: 2" for a number, with
// the unit behind it if there is one. An item whose Sel is outside its list, or whose type is
// neither, shows its name alone.
std::u16string TreeViewPage::RowText(const OPTITEM& item) {
  std::u16string text = item.pName != nullptr ? item.pName : u"";
  const OPTTYPE* type = item.pOptType;
  if (HasChoices(type) && item.Sel >= 0 && item.Sel < type->Count && type->pOptParam[item.Sel].pData != nullptr) {
    text += u": ";
    text += type->pOptParam[item.Sel].pData;
  } else if (IsNumber(type)) {
    text += u": ";
    for (char c : std::to_string(item.Sel)) text += static_cast<char16_t>(c);
    if (type->pOptParam[0].pData != nullptr && type->pOptParam[0].pData[0] != 0) {
      text += u" ";
      text += type->pOptParam[0].pData;
    }
  }
  return text;
}

// Gives the shown rows, indented by two spaces a level. A parent's row comes before its children
// in m_rows, so its depth is known when a child looks for it: Fonts has depth 0, so Arial below it
// gets 1.
std::vector<std::u16string> TreeViewPage::Rows() const {
  std::vector<std::u16string> rows;
  std::vector<int> depth(m_rows.size(), 0);
  for (size_t index = 0; index < m_rows.size(); ++index) {
    if (m_rows[index] == nullptr) continue;
    auto parent = reinterpret_cast<HTREEITEM>(
        SendMessageW(m_tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(m_rows[index])));
    int level = 0;
    for (size_t before = 0; parent != nullptr && before < index; ++before) {
      if (m_rows[before] == parent) level = depth[before] + 1;
    }
    depth[index] = level;
    rows.push_back(std::u16string(static_cast<size_t>(level) * 2, u' ') + RowText(m_description.pOptItem[index]));
  }
  return rows;
}

void TreeViewPage::Reload() {
  // Deleting and inserting rows can change the tree's selection. While this is set, OnNotify
  // ignores that, so m_current survives the rebuild.
  m_loading = true;
  SendMessageW(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  m_rows.assign(m_description.cOptItem, nullptr);
  // The shown items of lower levels that later items hang under.
  std::vector<int> open;
  for (int index = 0; index < m_description.cOptItem; ++index) {
    const OPTITEM& item = m_description.pOptItem[index];
    if ((item.Flags & OPTIF_HIDE) != 0) continue;
    while (!open.empty() && m_description.pOptItem[open.back()].Level >= item.Level) open.pop_back();
    std::u16string text = RowText(item);
    TVINSERTSTRUCTW insert{};
    // With levels 1, 1, 2, 2, 1 the second item stays in open while both items of level 2 are
    // placed under it; the last one empties open and goes to the root.
    insert.hParent = open.empty() ? TVI_ROOT : m_rows[static_cast<size_t>(open.back())];
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = text.data();
    insert.item.lParam = index;
    insert.item.iImage = insert.item.iSelectedImage = ChoiceMarked(item) ? kWarningImage : 0;
    m_rows[static_cast<size_t>(index)] =
        reinterpret_cast<HTREEITEM>(SendMessageW(m_tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    open.push_back(index);
  }
  // Items open unless they ask to stay collapsed.
  for (int index = 0; index < m_description.cOptItem; ++index) {
    if (m_rows[static_cast<size_t>(index)] == nullptr) continue;
    if ((m_description.pOptItem[index].Flags & OPTIF_COLLAPSE) != 0) continue;
    // Done in a second pass because a row can be expanded only once its children exist.
    SendMessageW(m_tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(m_rows[static_cast<size_t>(index)]));
  }
  m_loading = false;
  const int kept = m_current;
  m_current = -1;
  if (kept >= 0 && kept < m_description.cOptItem && m_rows[static_cast<size_t>(kept)] != nullptr) {
    SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(m_rows[static_cast<size_t>(kept)]));
  }
  // Called directly as well, since no row is selected above when the kept item is gone or hidden;
  // -1 then hides both controls.
  ShowChoicesOf(kept >= 0 && kept < m_description.cOptItem && m_rows[static_cast<size_t>(kept)] != nullptr ? kept : -1);
}

void TreeViewPage::ShowChoicesOf(int index) {
  m_current = index;
  const OPTITEM* item = Item(index);
  const OPTTYPE* type = item != nullptr ? item->pOptType : nullptr;
  const bool enabled = item != nullptr && (item->Flags & OPTIF_DISABLED) == 0;
  // Setting the number's text makes the field send EN_CHANGE, which OnCommand would otherwise take
  // for the user's typing.
  m_loading = true;
  SendMessageW(m_choices, CB_RESETCONTENT, 0, 0);
  // m_listed turns a position in the box into a choice index. The two differ once a choice is
  // hidden: with choice 0 of three hidden it holds {1, 2}, and Sel 1 is selected at position 0.
  m_listed.clear();
  if (HasChoices(type)) {
    LRESULT selected = -1;
    for (WORD choice = 0; choice < type->Count; ++choice) {
      if ((type->pOptParam[choice].Flags & OPTPF_HIDE) != 0) continue;
      LPCWSTR text = type->pOptParam[choice].pData != nullptr ? type->pOptParam[choice].pData : u"";
      SendMessageW(m_choices, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      if (choice == item->Sel) selected = static_cast<LRESULT>(m_listed.size());
      m_listed.push_back(choice);
    }
    SendMessageW(m_choices, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
  if (IsNumber(type)) {
    std::u16string number;
    for (char c : std::to_string(item->Sel)) number += static_cast<char16_t>(c);
    SetWindowTextW(m_number, number.c_str());
  }
  m_loading = false;
  ShowWindow(m_choices, HasChoices(type) ? SW_SHOW : SW_HIDE);
  EnableWindow(m_choices, enabled ? TRUE : FALSE);
  ShowWindow(m_number, IsNumber(type) ? SW_SHOW : SW_HIDE);
  EnableWindow(m_number, enabled ? TRUE : FALSE);
}

LONG TreeViewPage::CallBack(WORD reason, int index, LONG oldSel) {
  if (m_description.pfnCallBack == nullptr) return CPSUICB_ACTION_NONE;
  CPSUICBPARAM parameters{};
  parameters.cbSize = sizeof(parameters);
  parameters.Reason = reason;
  parameters.hDlg = m_window;
  parameters.pOptItem = m_description.pOptItem;
  parameters.cOptItem = m_description.cOptItem;
  // Without a valid index, as when About is clicked with no row selected, the callback gets the
  // first item.
  parameters.pCurItem = Item(index) != nullptr ? Item(index) : m_description.pOptItem;
  parameters.OldSel = oldSel;
  parameters.UserData = m_description.UserData;
  // The callback may change the caller's items in place. Its answer tells whether the rows have to
  // be rebuilt, and OnNotify uses the same answer to decide on Apply.
  const LONG action = m_description.pfnCallBack(&parameters);
  if (action == CPSUICB_ACTION_OPTIF_CHANGED || action == CPSUICB_ACTION_REINIT_ITEMS) {
    // The rows are built again from the items; the changed marks are the page's to clear.
    for (int each = 0; each < m_description.cOptItem; ++each) m_description.pOptItem[each].Flags &= ~OPTIF_CHANGED;
    Reload();
  }
  return action;
}

void TreeViewPage::Choose(int index, LONG sel) {
  OPTITEM* item = Item(index);
  if (item == nullptr || (item->Flags & OPTIF_DISABLED) != 0 || item->Sel == sel) return;
  const LONG oldSel = item->Sel;
  // Stored before the callback runs, so the callback sees the new value in the item and the old
  // one in OldSel.
  item->Sel = sel;
  item->Flags |= OPTIF_CHANGEONCE;
  if ((item->Flags & OPTIF_CALLBACK) != 0) {
    // With a callback, its answer decides whether the rows are rebuilt; without one the page
    // rebuilds them itself.
    CallBack(CPSUICB_REASON_SEL_CHANGED, index, oldSel);
  } else {
    Reload();
  }
  SendMessageW(GetParent(m_window), PSM_CHANGED, reinterpret_cast<WPARAM>(m_window), 0);
}

void TreeViewPage::OnCommand(int id, int code) {
  if (m_loading) return;
  if (id == ChoicesId && code == CBN_SELCHANGE) {
    const auto listed = SendMessageW(m_choices, CB_GETCURSEL, 0, 0);
    if (listed >= 0 && static_cast<size_t>(listed) < m_listed.size()) Choose(m_current, m_listed[listed]);
  } else if (id == NumberId && code == EN_CHANGE) {
    const OPTITEM* item = Item(m_current);
    if (item == nullptr || !IsNumber(item->pOptType)) return;
    WCHAR text[32] = {};
    GetWindowTextW(m_number, text, 32);
    const LONG value = wcstol(text, nullptr, 10);
    const OPTPARAM& range = item->pOptType->pOptParam[1];
    const auto lowest = static_cast<LONG>(static_cast<SHORT>(range.IconID));
    const auto highest = static_cast<LONG>(static_cast<SHORT>(range.lParam));
    // wcstol gives 0 for an empty field, so the text is checked too. A number outside the range is
    // not stored: with 1 to 99, typing 120 stores 1, then 12, and stops there.
    if (text[0] != 0 && value >= lowest && value <= highest) Choose(m_current, value);
  } else if (id == AboutId && code == BN_CLICKED) {
    CallBack(CPSUICB_REASON_ABOUT, m_current, 0);
  }
}

LRESULT TreeViewPage::OnNotify(const NMHDR* header) {
  if (header == nullptr) return 0;
  if (header->hwndFrom == m_tree) {
    if (header->code == TVN_SELCHANGEDW && !m_loading) {
      const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
      ShowChoicesOf(static_cast<int>(change->itemNew.lParam));
    }
    return 0;
  }
  switch (header->code) {
    case PSN_SETACTIVE:
      CallBack(CPSUICB_REASON_SETACTIVE, 0, 0);
      return 0;
    case PSN_APPLY:
      // This window is not a dialog, so the answer is the return value itself and not
      // DWLP_MSGRESULT. Just CPSUICB_ACTION_NO_APPLY_EXIT stops Apply.
      return CallBack(CPSUICB_REASON_APPLYNOW, m_current, 0) == CPSUICB_ACTION_NO_APPLY_EXIT ? PSNRET_INVALID
                                                                                             : PSNRET_NOERROR;
    default:
      return 0;
  }
}

LRESULT TreeViewPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    default:
      return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

LRESULT CALLBACK TreeViewPage::PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TreeViewPage* page = PageOf(window);
  return page != nullptr ? page->OnMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace standin
