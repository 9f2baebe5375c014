/*
 * Shows a feature's tree-view options as rows in a dialog's tree control and turns the selected
 * row back into an option id. Attaching a dialog or calling UpdateValue loads the options from the
 * snapshot into a map ordered by group, then adds one row per visible option and keeps its id and
 * text in a list. A notification matches the selected row's text against that list and stores the
 * id, and CommitSelection later writes the stored id to a separate UI feature and notifies the
 * owner's callbacks. The notifier must be set before a dialog is attached, since the options are
 * reached through it.
 */
#include "presentation/widgets/CZoruTreeViewCtrl.h"

#include "common/featureids/FeatureIds.h"
#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/model/IZoruSnapShot.h"

namespace {

constexpr int kLastOption = 19000;
constexpr int kFirstHeading = 19001;
constexpr DWORD kHiddenRow = 3;
constexpr DWORD kPaperSizeFeature = kFeaturePaperSize;
constexpr DWORD kMediaTypeFeature = kFeatureMediaType;
constexpr DWORD kPaperSizeTreeFeature = 6418;
constexpr DWORD kMediaTypeTreeFeature = 6419;
constexpr DWORD kPaperSizeTreeNotice = kFeaturePaperSizeTreeOK;
constexpr DWORD kMediaTypeTreeNotice = kFeatureMediaTypeTreeOK;
constexpr DWORD kNoticeOption = 2;
constexpr DWORD kNoticeReason = 1;
constexpr DWORD kNoticeKind = 1;
constexpr size_t kItemTextChars = 260;

std::u16string Upper(std::u16string text) {
  CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

CZoruTreeViewCtrl::CZoruTreeViewCtrl(CZoruWidgetInfo& info) : CZoruWidget(info) {}

CZoruTreeViewCtrl::~CZoruTreeViewCtrl() {
  m_entries.clear();
  m_options.clear();
}

HWND CZoruTreeViewCtrl::TreeControl() const {
  return m_treeDialog != nullptr ? GetDlgItem(m_treeDialog, m_controlId) : nullptr;
}

void CZoruTreeViewCtrl::AttachWindow(HWND dialog) {
  // The widget keeps its own dialog: the base's state and focus handling stay away from the tree.
  m_treeDialog = dialog;
  // Unlike the base, a second dialog replaces the first without a detach in between, and the rows
  // are filled at once.
  if (m_treeDialog != nullptr) UpdateValue();
}

void CZoruTreeViewCtrl::ClearItems() {
  if (m_treeDialog == nullptr) return;
  SendMessageW(TreeControl(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  // Deleting the root removed the rows these handles named, so none may serve as a parent or be
  // expanded afterwards.
  m_lastInserted = m_lastLevel1 = m_lastLevel2 = nullptr;
  m_lastHeading = m_heading19001 = nullptr;
}

// The parent is the latest row one level up. A level 2 row that comes before any level 1 row gets
// a null parent, which the tree control treats as the root.
HTREEITEM CZoruTreeViewCtrl::InsertTreeItem(HWND tree, LPCWSTR text, int level) {
  TVINSERTSTRUCTW insert{};
  if (level == 1) {
    insert.hParent = TVI_ROOT;
  } else if (level == 2) {
    insert.hParent = m_lastLevel1;
  } else {
    insert.hParent = m_lastLevel2 != nullptr ? m_lastLevel2 : TVI_ROOT;
  }
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = const_cast<LPWSTR>(text);
  // The level travels with the row, and OnControlNotify reads it back to tell headings from
  // options.
  insert.item.lParam = level;
  auto* item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  m_lastInserted = item;
  if (level == 1) m_lastLevel1 = item;
  if (level == 2) m_lastLevel2 = item;
  return item;
}

void CZoruTreeViewCtrl::AddItem(int optionId, LPCWSTR text, int level) {
  if (text == nullptr) return;
  HTREEITEM item = InsertTreeItem(TreeControl(), text, level);
  // The newest entry goes to the front, so when two rows share a text the search finds the later
  // one.
  if (optionId != 0) m_entries.push_front(Entry{optionId, text});
  if (optionId == kFirstHeading && level == 1) m_heading19001 = item;
  if (optionId > kLastOption) m_lastHeading = item;
}

void CZoruTreeViewCtrl::ExpandAndScroll() {
  HWND tree = TreeControl();
  if (tree == nullptr) return;
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(m_lastHeading));
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(m_heading19001));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(m_heading19001));
}

void CZoruTreeViewCtrl::LoadTreeViewOptions() {
  m_options.clear();
  IZoruSnapShot* snapshot = m_notifier != nullptr ? m_notifier->GetSnapShot() : nullptr;
  if (snapshot == nullptr) return;
  const auto featureId = static_cast<DWORD>(m_featureId);
  const DWORD count = snapshot->GetTreeViewOptionCount(featureId);
  // The index is tested before it is decremented, so a count of 3 visits 2, 1, 0 and a count of 0
  // visits nothing. The multimap keeps equal keys in insertion order, which is why a group's rows
  // come out in reverse position.
  for (DWORD position = count; position-- > 0;) {
    DWORD optionId = 0;
    if (snapshot->GetTreeViewOptionInfo(position, featureId, &optionId) != 0) continue;
    _TREEVIEW_FEATURE_INFO record{};
    if (snapshot->GetTreeViewOptionInfo(featureId, optionId, &record) != 0) continue;
    m_options.emplace(record.dwGroupID, record);
  }
}

void CZoruTreeViewCtrl::ShowOptions(bool focus) {
  HWND tree = TreeControl();
  for (const auto& [groupId, record] : m_options) {
    if (record.dwLevelCode == kHiddenRow) continue;
    const WCHAR* text = record.dwStringID != 0 ? record.wchDisplayName : record.wchOptionDefaultName;
    AddItem(static_cast<int>(record.dwOptionID), text, static_cast<int>(record.dwLevelID));
    // Must run inside the loop: the next heading replaces m_lastHeading, so one call at the end
    // would leave the headings in between closed.
    ExpandAndScroll();
    if (focus && tree != nullptr) SetFocus(tree);
  }
}

void CZoruTreeViewCtrl::UpdateValue() {
  LoadTreeViewOptions();
  // With nothing loaded the rows already on show are kept.
  if (m_options.empty()) return;
  ClearItems();
  ShowOptions(true);
}

int CZoruTreeViewCtrl::OnControlNotify(int, HWND, int, LONG_PTR) {
  // Cleared first, so every early return below leaves nothing chosen.
  m_selectedOption = 0;
  HWND tree = TreeControl();
  IZoruSnapShot* snapshot = m_notifier != nullptr ? m_notifier->GetSnapShot() : nullptr;
  if (snapshot == nullptr || tree == nullptr) return 1;
  auto* selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (selected == nullptr) return 1;
  WCHAR text[kItemTextChars] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_PARAM;
  item.hItem = selected;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(kItemTextChars);
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  text[kItemTextChars - 1] = 0;
  const std::u16string chosen = Upper(text);
  for (const Entry& entry : m_entries) {
    // A level 1 row matches no entry. A level 2 row reading "a0" matches the entry {25, "A0"} and
    // gives 25, while one whose entry has id 19005 ends the search with 0.
    if (Upper(entry.text) != chosen || item.lParam <= 1) continue;
    if (entry.id >= 1 && entry.id <= kLastOption) m_selectedOption = entry.id;
    break;
  }
  return 1;
}

int CZoruTreeViewCtrl::CommitSelection() {
  DWORD uiFeature = 0;
  DWORD notice = 0;
  if (m_featureId == static_cast<int>(kPaperSizeFeature)) {
    uiFeature = kPaperSizeTreeFeature;
    notice = kPaperSizeTreeNotice;
  } else if (m_featureId == static_cast<int>(kMediaTypeFeature)) {
    uiFeature = kMediaTypeTreeFeature;
    notice = kMediaTypeTreeNotice;
  }
  // No choice is written as the largest DWORD, not as 0.
  const DWORD option = m_selectedOption != 0 ? static_cast<DWORD>(m_selectedOption) : static_cast<DWORD>(-1);
  IZoruSnapShot* snapshot = m_notifier != nullptr ? m_notifier->GetSnapShot() : nullptr;
  // A refused option leaves the tree's feature as it was; the notice below still reaches the owner.
  if (snapshot != nullptr) static_cast<void>(snapshot->SetCurrentSelectedOption(&uiFeature, &option, 2, 1, 0, 1, 0));
  IZoruConfigUICallbacksIntf* callbacks = OwnerCallbacks();
  // The plug-in's answer changes nothing here: the message is handled either way.
  if (callbacks != nullptr)
    static_cast<void>(callbacks->AddNotification(notice, kNoticeOption, kNoticeReason, kNoticeKind));
  return 1;
}
