/*
 * Links a feature's value to an item of the Common Property Sheet UI tree, and also to an ordinary
 * combo box when the widget has a control window. The tree reports through OnCPSUICallback, which
 * remembers the item and turns its selection into an option id for SetValue; pushes go back
 * through UpdateValue and WriteSelection. Until the first callback there is no item, so those
 * pushes change only the stored value. The combo box has its own path through FillControl and
 * OnControlNotify, fed by the entries from AddItem.
 */
#include "presentation/widgets/CZoruCPSUITreeView.h"

#include <compstui.h>

#include <algorithm>
#include <vector>

#include "common/diagnostics/ZLog.h"
#include "presentation/widgets/IZoruWidgetOwner.h"
#include "presentation/widgets/TreeViewChoices.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "winuser_controls.h"

namespace {

constexpr DWORD kConstraintMarked = 4;
constexpr DWORD kMarkedQuestionable = 8;
// Without the terminator: GetSelectedText therefore reads at most 200 characters including it.
constexpr int kTypedTextChars = 199;
CZoruCPSUITreeView::AboutOpener g_aboutOpener = nullptr;

// Only ASCII letters are changed; other characters stay as they are and must match exactly when
// entries are compared.
std::u16string Upper(std::u16string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::toupper(static_cast<int>(c))) : c; });
  return text;
}

// The text of the combo box's chosen entry, read at its own length; the window text without one.
std::u16string ChosenText(HWND control) {
  const auto index = SendMessageW(control, CB_GETCURSEL, 0, 0);
  if (index >= 0) {
    const auto length = SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length >= 0) {
      // The reported length leaves out the terminating zero, hence the extra element.
      std::vector<WCHAR> buffer(static_cast<size_t>(length) + 1, 0);
      SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
      return std::u16string(buffer.data());
    }
  }
  const int length = GetWindowTextLengthW(control);
  std::vector<WCHAR> buffer(static_cast<size_t>(std::max(length, 0)) + 1, 0);
  GetWindowTextW(control, buffer.data(), static_cast<int>(buffer.size()));
  return std::u16string(buffer.data());
}

}  // namespace

CZoruCPSUITreeView::CZoruCPSUITreeView(CZoruWidgetInfo& info)
    : CZoruWidget(info), m_level(static_cast<int>(info.GetLevelID())) {}

CZoruCPSUITreeView::~CZoruCPSUITreeView() { m_item = nullptr; }

void CZoruCPSUITreeView::SetAboutOpener(AboutOpener opener) { g_aboutOpener = opener; }

// The value is stored before the push because the push comes back here: UpdateValue runs the
// selection callback, which calls SetValue with Notify. With a pushed 3 that inner call finds 3
// already held and returns, which ends the recursion.
void CZoruCPSUITreeView::SetValue(int value, DWORD flags, LONG_PTR) {
  if (value == m_value && (flags & WidgetChange::Force) == 0) return;
  m_value = value;
  // A tree item has no dialog window: the push reaches the item all the same.
  if ((flags & WidgetChange::Push) != 0) UpdateValue();
  ReportChange(flags);
}

// An up-down arrow item holds the number itself in Sel, while a combo box item holds the index of
// the entry, so the option id is translated first. Zero and negative values select 0 for either
// type.
void CZoruCPSUITreeView::WriteSelection(int value) {
  if (m_item == nullptr || m_item->pOptType == nullptr) return;
  if (value <= 0) {
    m_item->Sel = 0;
  } else if (m_item->pOptType->Type == TVOT_UDARROW) {
    m_item->Sel = value;
  } else if (m_item->pOptType->Type == TVOT_COMBOBOX) {
    m_item->Sel = treeviewchoices::SelectionOf(m_item->pOptType, value);
  }
}

void CZoruCPSUITreeView::UpdateValue() {
  if (m_item == nullptr || m_item->pOptType == nullptr) return;
  WriteSelection(m_value);
  // Goes through the same path as a user's choice, so the item is flagged as changed and a combo
  // box's option marks are renewed.
  if (m_value > 0) OnCPSUICallback(m_item, CPSUICB_REASON_SEL_CHANGED, nullptr);
}

void CZoruCPSUITreeView::MarkConstrainedOptions() {
  IZoruSnapShot* snapshot = m_notifier != nullptr ? m_notifier->GetSnapShot() : nullptr;
  if (m_item == nullptr || m_item->pOptType == nullptr || snapshot == nullptr) return;
  OPTTYPE* type = m_item->pOptType;
  if (type->pOptParam == nullptr) return;
  const auto featureId = static_cast<DWORD>(m_featureId);
  const bool fullList = HasFullList(featureId);
  for (WORD j = 0; j < type->Count; ++j) {
    OPTPARAM& option = type->pOptParam[j];
    // Marks from an earlier pass are removed first, because an option may have become available
    // since.
    option.Flags &= static_cast<BYTE>(~(OPTPF_OVERLAY_WARNING_ICON | OPTPF_HIDE));
    DWORD state = 0;
    const auto optionId = static_cast<DWORD>(treeviewchoices::OptionIdAt(type, j));
    // An option whose state cannot be read stays visible and unmarked.
    if (snapshot->GetOptionStateFromOptionID(featureId, optionId, &state) != 0) continue;
    // A questionable option is marked as a constrained one, as the combo boxes draw both.
    if (state == kConstraintMarked || state == kMarkedQuestionable) option.Flags |= OPTPF_OVERLAY_WARNING_ICON;
    // The current choice is exempt from this test. Other unavailable options are hidden, except
    // for paper size and media type, where they stay listed unless the paper is an oversize one.
    if (static_cast<int>(optionId) != m_value && OptionState::IsUnavailable(state) &&
        (!fullList || IsOversizeTwin(*snapshot, featureId, optionId))) {
      option.Flags |= OPTPF_HIDE;
    }
    // The entry that opens the page's full list stands for no choice: the tree is that list.
    DWORD opensFullList = 0;
    if (snapshot->IsSupportOption(featureId, optionId, &opensFullList) == 0 && opensFullList != 0) {
      option.Flags |= OPTPF_HIDE;
    }
  }
}

bool CZoruCPSUITreeView::HasFullList(DWORD featureId) {
  return featureId == TARNU_FEATURE_PAPERSIZE || featureId == TARNU_FEATURE_MEDIATYPE;
}

// A category that cannot be read counts as not oversize, which leaves the paper in the list.
bool CZoruCPSUITreeView::IsOversizeTwin(IZoruSnapShot& snapshot, DWORD featureId, DWORD optionId) {
  DWORD category = 0;
  return featureId == TARNU_FEATURE_PAPERSIZE &&
         snapshot.GetOptionCategoryForOptionID(featureId, optionId, &category) == 0 &&
         papercategory::IsOversize(category);
}

int CZoruCPSUITreeView::OnCPSUICallback(_OPTITEM* item, WORD reason, _CPSUICBPARAM* parameters) {
  if (item == nullptr) return CPSUICB_ACTION_NONE;
  // Taken before the reason is looked at, since the methods called below work on m_item.
  m_item = item;
  switch (reason) {
    case CPSUICB_REASON_SEL_CHANGED:
      if (item->pOptType != nullptr && item->pOptType->Type == TVOT_UDARROW) {
        SetValue(item->Sel, WidgetChange::Notify, 0);
      } else if (item->pOptType != nullptr && item->pOptType->Type == TVOT_COMBOBOX) {
        SetValue(treeviewchoices::OptionIdAt(item->pOptType, item->Sel), WidgetChange::Notify, 0);
        // Comes after SetValue because the marks depend on m_value and on the snapshot's state
        // after the change. It runs even when the value was the same.
        MarkConstrainedOptions();
      }
      item->Flags |= OPTIF_CHANGED;
      return CPSUICB_ACTION_OPTIF_CHANGED;
    case CPSUICB_REASON_ABOUT: {
      if (m_notifier == nullptr || parameters == nullptr) return CPSUICB_ACTION_NONE;
      if (ResourceModule() == nullptr) return CPSUICB_ACTION_NONE;
      if (g_aboutOpener == nullptr) {
        ZLogMessage(LogLevel::Error, u"CZoruCPSUITreeView::OnCPSUICallback", __LINE__, u"No About dialog to open");
        return CPSUICB_ACTION_NONE;
      }
      g_aboutOpener(parameters->hDlg, this);
      return CPSUICB_ACTION_NONE;
    }
    case CPSUICB_REASON_SETACTIVE: {
      IZoruSnapShot* snapshot = m_notifier != nullptr ? m_notifier->GetSnapShot() : nullptr;
      DWORD option = 0;
      DWORD userValue = 0;
      if (snapshot != nullptr &&
          snapshot->GetCurrentSelectedOption(static_cast<DWORD>(m_featureId), &option, &userValue) == 0) {
        SetValue(static_cast<int>(option), WidgetChange::Push, 0);
      }
      if (item->pOptType != nullptr) {
        // SetValue returns early when the snapshot's option is the one already held, and the item
        // would then keep whatever selection it had; writing it here covers that case.
        WriteSelection(m_value);
        if (m_value > 0 && item->pOptType->Type == TVOT_COMBOBOX) MarkConstrainedOptions();
      } else if (m_value <= 0) {
        item->Sel = 0;
      }
      item->Flags |= OPTIF_CHANGED;
      item->Level = 0;
      if (m_state == ControlState::ShownDisabled) item->Flags |= OPTIF_DISABLED;
      // Asks the property sheet to take up the selection, flags and level written above.
      return CPSUICB_ACTION_REINIT_ITEMS;
    }
    default:
      return CPSUICB_ACTION_NONE;
  }
}

void CZoruCPSUITreeView::AddItem(int optionId, LPCWSTR text) {
  if (text == nullptr) return;
  // Entries go in front, so the list runs from the last added to the first; m_listIndex counts in
  // that order.
  m_options.push_front(Entry{optionId, text});
}

void CZoruCPSUITreeView::ClearItems() { m_options.clear(); }

void CZoruCPSUITreeView::FillControl() {
  HWND control = ControlWindow();
  if (control == nullptr) return;
  SendMessageW(control, CB_RESETCONTENT, 0, 0);
  // Stays -1 when no entry has the current value, and CB_SETCURSEL with -1 clears the selection.
  int chosen = -1;
  for (const Entry& entry : m_options) {
    const auto index = SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
    if (entry.id == m_value) chosen = static_cast<int>(index);
  }
  SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void CZoruCPSUITreeView::AttachWindow(HWND dialog) {
  CZoruWidget::AttachWindow(dialog);
  HWND control = ControlWindow();
  if (control == nullptr) return;
  SendMessageW(control, CB_LIMITTEXT, kTypedTextChars, 0);
  FillControl();
}

int CZoruCPSUITreeView::GetSelectedText(LPWSTR buffer, int chars) {
  if (buffer == nullptr || chars <= 0) return 0;
  buffer[0] = 0;
  HWND control = ControlWindow();
  if (control == nullptr) return 0;
  return GetWindowTextW(control, buffer, std::min(chars, kTypedTextChars + 1));
}

// The flag keeps a selection change that arrives while the owner is still being told from being
// handled a second time. The entry is found by its text without regard to ASCII case, and the
// first match wins: "a4" finds an entry "A4" with id 5 and reports 5. Without a match both the
// value and m_listIndex are -1; a match whose id is not positive also reports -1 but keeps its
// index.
int CZoruCPSUITreeView::OnControlNotify(int controlId, HWND control, int code, LONG_PTR) {
  if (controlId != m_controlId || control == nullptr || code != CBN_SELCHANGE || m_selectionChanging != 0) return 0;
  m_selectionChanging = 1;
  const std::u16string chosen = Upper(ChosenText(control));
  int value = -1;
  m_listIndex = -1;
  int index = 0;
  for (const Entry& entry : m_options) {
    if (Upper(entry.text) == chosen) {
      value = entry.id > 0 ? entry.id : -1;
      m_listIndex = index;
      break;
    }
    ++index;
  }
  SetValue(value, WidgetChange::Notify, 0);
  m_selectionChanging = 0;
  return 1;
}
